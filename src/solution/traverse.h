#pragma once
// The traverse: azimuths, the traverse routine with its closures, and the setup of the seven
// traverse kinds of the general data.

#include <array>
#include <vector>

#include "jobs/sections.h"
#include "text/result.h"

namespace zenko::solution {

// Stored jobs were computed with this value of pi; keep it for every grad conversion.
inline constexpr double kPi = 3.141592654;
inline constexpr int kMaxVertex = 2000;  // traverse stations and branch vertices

inline constexpr const char* kMsgTraverse = "ΛΑΘΟΣ ΔΕΔΟΜΕΝΑ ΟΔΕΥΣΗΣ";

// Traverse kinds: the option index of the general data that selects each.
enum class TraverseKind {
  OpenFree = 9,
  OpenTiedNoOrientation = 10,
  OpenTiedWithOrientation = 11,
  OpenTiedAtIJ = 12,
  ClosedFree = 13,
  ClosedTied = 14,
  OpenTiedAtStart = 17,
};

double toRadians(double grads);
// Subtracts 400 while the value is 400 or more; a negative azimuth stays as it is.
double reduceAzimuth(double t);

// Azimuth in grads of the direction from A = (XA, YA) to T = (XT, YT); 0 for one point.
double GVNIAT(double XA, double XT, double YA, double YT);

// A vertex height: nothing written, the no-height text "OXI", or a number.
struct Height {
  enum class Kind : unsigned char { Empty, None, Value };
  Kind kind = Kind::Empty;
  double value = 0;

  static Height none() { return {Kind::None, 0}; }
  static Height of(double v) { return {Kind::Value, v}; }
  bool isNone() const { return kind == Kind::None; }
  // An empty height counts as 0 in arithmetic.
  double num() const { return kind == Kind::Value ? value : 0.0; }
};

// XSTA, YSTA, ZSTA: position k holds vertex k (0 to 200; 0 is the origin and never written).
struct VertexTable {
  std::array<double, kMaxVertex + 1> X{};
  std::array<double, kMaxVertex + 1> Y{};
  std::array<Height, kMaxVertex + 1> Z{};
};

// The six columns of the traverse observations, by station 1 to 200, converted with the
// program-wide number rule; stations without a record read 0.
struct ObservationLists {
  std::array<double, kMaxVertex + 1> YORG{}, HZPR{}, HZEP{}, LEPO{}, DHEPO{}, HSTOX{};

  static ObservationLists fromRecords(const std::vector<jobs::TraverseRecord>& records);
  // The clockwise angle at station k from the previous station to the next.
  double angle(int k) const;
};

struct TraverseInput {
  int SARXH = 1, STELOS = 2;
  double XK1 = 0, YK1 = 0, ZK1 = 0;
  double XKN = 0, YKN = 0, ZKN = 0;
  double TA = 0, TT = 0, BA = 0, BT = 0;
  int KODG = 0, KODXY = 0, KODZ = 0, ZKOD = 0;
};

// Known value minus computed value: FB in grads, the others in metres.
struct ClosureErrors {
  double FB = 0, FX = 0, FY = 0, FZ = 0;
  // The legs the closure runs over (stations SARXH to STELOS); 0 when no traverse was solved.
  double L = 0;
  // FX and FY were computed: the kind closes on a known station.
  bool linear = false;
};

// Solves stations SARXH to STELOS into the table. A failure gives kMsgTraverse; the entries
// computed before it stay and the others keep what they held.
Result<ClosureErrors> EPILYSHODEYSEVN(const TraverseInput& in, const ObservationLists& obs,
                                      VertexTable& v);

// BA of kinds 10 and 12: turns the provisional traverse a..b so that its chord lies on the
// known one.
double provisionalBA(const ObservationLists& obs, int a, int b);

// Kind 12: carries the solved stretch i..j out to stations 1 and S, unadjusted.
void extendTiedAtIJ(const ObservationLists& obs, int i, int j, int S, int ZKOD, VertexTable& v);

// The traverse kind set in the general data; none set is wrong traverse data.
Result<TraverseKind> traverseKind(const jobs::GeneralData& g);

// The routine's inputs for the job's kind, S traverse stations.
Result<TraverseInput> setupTraverse(TraverseKind kind, const jobs::GeneralData& g,
                                    const ObservationLists& obs, int S);

// Setup, routine and, for kind 12, the extension: stations 1 to S of the table.
Result<ClosureErrors> solveTraverse(const jobs::GeneralData& g, const ObservationLists& obs,
                                    int S, VertexTable& v);

}  // namespace zenko::solution
