#pragma once
// One reduction of the observations before they are mapped onto a job: the set-ups in file
// order, and for each the targets it sighted, the two faces and the repeats of a target
// averaged into one sight on face I.

#include <optional>
#include <string>
#include <vector>

#include "instruments/records.h"

namespace zenko::instruments {

// Collimation and index differences above this many grads are reported.
inline constexpr double kDefaultFaceTolerance = 0.01;

// A target as seen from one set-up: every observation of it, both faces, averaged.
struct Sight {
  std::string point, code;
  std::vector<int> lines;            // every record taken into it
  std::optional<double> hz;          // face I reading, grads
  std::optional<double> hd, dh, th;  // mean horizontal distance and height difference
  bool backsight = false;
  std::optional<double> azimuth;
  bool operator==(const Sight&) const = default;
};

struct Setup {
  std::string point, code;
  int line = 0;
  std::optional<double> x, y, z, ih;
  std::vector<Sight> sights;  // targets in the order first sighted
  bool operator==(const Setup&) const = default;
};

struct Reduction {
  std::vector<Setup> setups;
  std::vector<Warning> warnings;  // faces that disagree beyond the tolerance
};

// Face II is a zenith above 200 grads, or the file's face 2 where it gives no zenith; with
// neither, a reading half a circle from the target's first one is the other face. Its
// reading is turned by 200 grads and its zenith taken as 400 less it; the faces' differences
// are warned of above `faceTolerance`, never refused. Unnamed targets are never merged.
Reduction reduceObservations(const std::vector<Record>& records,
                             double faceTolerance = kDefaultFaceTolerance);

// a - b brought into (-200, 200].
double angleDifference(double a, double b);

}  // namespace zenko::instruments
