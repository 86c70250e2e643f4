#pragma once
// A GSI-16 file written from true coordinates, and the solved points read back, for the tests
// that import observations and solve them.

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "jobs/test_workspace.h"

namespace zenko::instruments::synthetic {

struct Pt {
  std::string name;
  double x, y, z;
};

inline const double kGon = M_PI / 200;

inline double azimuth(const Pt& a, const Pt& b) {
  double t = std::atan2(b.x - a.x, b.y - a.y) / kGon;
  return t < 0 ? t + 400 : t;
}

inline double wrap(double a) {
  a = std::fmod(a, 400);
  return a < 0 ? a + 400 : a;
}

struct Aim {
  Pt to;
  double th = 1.5;
  bool distance = true;
  bool bothFaces = true;
};

struct Station {
  Pt at;
  double ih;
  double circle;  // the reading of the circle where the azimuth is 0
  bool coordinates;
  std::vector<Aim> aims;
};

// GSI-16 words: a point name, or a value with 5 decimals (grads, unit 2; metres, unit 8).
inline std::string nameWord(const std::string& n) {
  return "*110001+" + std::string(16 - n.size(), '0') + n + " ";
}
inline std::string valueWord(int wi, const char* info, double v) {
  char b[64];
  long long k = std::llround(v * 1e5);
  std::snprintf(b, sizeof b, "%02d%s%c%016lld ", wi, info, k < 0 ? '-' : '+', std::llabs(k));
  return b;
}

// Where both faces are read, collimation +0.002 and index +0.003 grads: the faces disagree,
// their mean is true. A single face reads true.
inline std::string gsiFile(const std::vector<Station>& setups, const std::vector<Pt>& known) {
  std::string f;
  for (const Pt& k : known)
    f += nameWord(k.name) + valueWord(81, "..08", k.x) + valueWord(82, "..08", k.y) +
         valueWord(83, "..08", k.z) + "\r\n";
  for (const Station& s : setups) {
    f += nameWord(s.at.name);
    if (s.coordinates)
      f += valueWord(84, "..08", s.at.x) + valueWord(85, "..08", s.at.y) +
           valueWord(86, "..08", s.at.z);
    f += valueWord(88, "..08", s.ih) + "\r\n";
    for (const Aim& a : s.aims) {
      const double hz = wrap(azimuth(s.at, a.to) + s.circle);
      const double hd = std::hypot(a.to.x - s.at.x, a.to.y - s.at.y);
      const double dz = a.to.z + a.th - s.at.z - s.ih;
      const double z = std::atan2(hd, dz) / kGon, sd = std::hypot(hd, dz);
      for (int face = 1; face <= (a.bothFaces ? 2 : 1); ++face) {
        const double c = a.bothFaces ? 0.002 : 0, i = a.bothFaces ? 0.003 : 0;
        const double h = face == 1 ? wrap(hz + c) : wrap(hz + 200 - c);
        const double v = face == 1 ? z + i : 400 - z + i;
        f += nameWord(a.to.name) + valueWord(21, ".322", h) + valueWord(22, ".322", v);
        if (a.distance) f += valueWord(31, "..08", sd);
        f += valueWord(87, "..08", a.th) + "\r\n";
      }
    }
  }
  return f;
}

// The points as the solve wrote them, by number: X, Y, Z.
inline std::vector<std::array<double, 3>> solvedPoints(const zenko::testing::CliRun& r) {
  std::vector<std::array<double, 3>> out;
  std::stringstream ss(r.out);
  std::string line;
  std::getline(ss, line);
  while (std::getline(ss, line)) {
    std::stringstream ls(line);
    std::string f;
    std::vector<double> v;
    while (std::getline(ls, f, ',')) v.push_back(f.empty() ? 0 : std::atof(f.c_str()));
    if (v.size() >= 4) out.push_back({v[1], v[2], v[3]});
  }
  return out;
}

}  // namespace zenko::instruments::synthetic
