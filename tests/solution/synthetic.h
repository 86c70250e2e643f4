#pragma once
// Synthetic jobs: true coordinates for every traverse kind, with exact observations derived
// from them, so that a solution must give the coordinates back.

#include <random>

#include "solution_fixture.h"

namespace zenko::solution::testing {

struct Scenario {
  const char* name;
  int kind;  // option of the traverse kind
  int S;
  bool heights;   // option 5, else 4
  bool vertical;  // option 16, else 15
  int B = 0;
  std::vector<int> perVertex = {};  // tacheometric points of vertices 1, 2, ...
  int i = 0, j = 0;                 // kind 12
  unsigned seed = 1;
};

// What the drawing must hold, in drawing order. Heights are only checked where `hasZ`.
struct Expected {
  struct Pt {
    double x, y;
    enum class Z { Value, None, Empty } zKind;
    double z;
  };
  std::vector<Pt> points;
};

struct Synthetic {
  JobData data;
  Expected expected;
};

inline bool isClosed(int kind) { return kind == 13 || kind == 14; }
inline bool isFree(int kind) { return kind == 9 || kind == 13; }

inline Synthetic makeSynthetic(const Scenario& sc) {
  std::mt19937 rng(sc.seed);
  auto U = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
  const int S = sc.S, B = sc.B;
  const bool closed = isClosed(sc.kind);

  // Stations: a jittered circle for closed traverses, a meandering walk for open ones.
  std::vector<P3> v(static_cast<size_t>(S + B + 1));
  if (closed) {
    double R = 60.0 * S / (2 * std::numbers::pi);
    for (int k = 1; k <= S; ++k) {
      double a = 2 * std::numbers::pi * (k - 1) / S + U(-0.2, 0.2) / S;
      double r = R * U(0.9, 1.1);
      v[k] = {25000 + r * std::cos(a), 41000 + r * std::sin(a), 0};
    }
  } else {
    double h = U(0, 2 * std::numbers::pi);
    v[1] = {25000, 41000, 0};
    for (int k = 2; k <= S; ++k) {
      double d = U(30, 80);
      h += U(-0.6, 0.6);
      v[k] = {v[k - 1].x + d * std::cos(h), v[k - 1].y + d * std::sin(h), 0};
    }
  }
  if (isFree(sc.kind)) {
    // Free kinds put station 1 at the origin and station 2 on the +X axis.
    P3 o = v[1];
    double th = std::atan2(v[2].y - o.y, v[2].x - o.x);
    double c = std::cos(th), s = std::sin(th);
    for (int k = 1; k <= S; ++k) {
      double x = v[k].x - o.x, y = v[k].y - o.y;
      v[k] = {c * x + s * y, -s * x + c * y, 0};
    }
    v[1] = {0, 0, 0};
    v[2].y = 0;
  }
  for (int k = 1; k <= S; ++k) v[k].z = 100 + U(-5, 5);

  Synthetic out;
  JobData& d = out.data;
  d.set({0, sc.heights ? 5 : 4, 7, sc.kind, sc.vertical ? 16 : 15});
  d.field(1, S);
  d.field(2, B);

  // Traverse observations: row k at station k towards k + 1 (station 1 after S if closed).
  const int rows = closed ? S : S - 1;
  auto at = [&](int k) -> const P3& { return v[static_cast<size_t>(k > S ? 1 : k)]; };
  for (int k = 1; k <= rows; ++k) {
    jobs::TraverseRecord r;
    double yorg = U(1.3, 1.7), hst = U(1.2, 1.9);
    const P3 &here = at(k), &next = at(k + 1);
    r[0] = num(yorg);
    if (k > 1) {
      double turn = U(0, 400);  // the circle's zero is anywhere
      r[1] = num(mod400(trueAzimuth(here, at(k - 1)) - turn));
      r[2] = num(mod400(trueAzimuth(here, next) - turn));
    } else {
      r[1] = r[2] = Field::text("");
    }
    r[3] = num(dist(here, next));
    r[4] = num(next.z - here.z - yorg + hst);
    r[5] = num(hst);
    d.traverse.push_back(r);
  }

  const P3 ka{v[1].x - 140, v[1].y + 95, 0};
  const P3 kt{v[S].x + 70, v[S].y - 210, 0};
  auto put = [&](int f, const P3& p, bool z) {
    d.field(f, p.x);
    d.field(f + 1, p.y);
    if (z) d.field(f + 2, p.z);
  };
  switch (sc.kind) {
    case 11:
      put(3, ka, false);
      put(5, v[1], true);
      put(8, v[S], true);
      put(11, kt, false);
      d.field(13, trueAngle(ka, v[1], v[2]));
      d.field(14, trueAngle(v[S - 1], v[S], kt));
      break;
    case 17:
      put(3, ka, false);
      put(5, v[1], true);
      d.field(13, trueAngle(ka, v[1], v[2]));
      break;
    case 10:
      put(5, v[1], true);
      put(8, v[S], true);
      break;
    case 12:
      d.field(15, sc.i);
      d.field(16, sc.j);
      put(17, v[sc.i], true);
      put(20, v[sc.j], true);
      break;
    case 13:
      d.field(13, trueAngle(v[S], v[1], v[2]));
      break;
    case 14:
      put(3, ka, false);
      put(5, v[1], true);
      d.field(13, trueAngle(ka, v[1], v[2]));
      d.field(14, trueAngle(v[S], v[1], ka));
      break;
  }

  // Branch vertices: each from an earlier vertex; the second one from the first.
  for (int b = 1; b <= B; ++b) {
    const int last = S + b - 1;
    int st = b == 2 ? S + 1 : 1 + (b * 37) % last;
    int ori = st == 1 ? 2 : st - 1;
    double a = U(0, 2 * std::numbers::pi), len = U(20, 60);
    P3& nv = v[static_cast<size_t>(S + b)];
    nv = {v[st].x + len * std::sin(a), v[st].y + len * std::cos(a), v[st].z + U(-2, 2)};
    double hi = U(1.3, 1.7), t = U(1.2, 2), aor = U(0, 400);
    jobs::BranchRecord r;
    r[0] = num(st);
    r[1] = num(hi);
    r[2] = num(ori);
    r[3] = num(aor);
    r[4] = num(mod400(trueAzimuth(v[st], nv) - trueAzimuth(v[st], v[ori]) + aor));
    r[5] = num(dist(v[st], nv));
    r[6] = num(nv.z - v[st].z - hi + t);
    r[7] = num(t);
    d.branch.push_back(r);
  }

  // Heights: the routine starts from ZK1, which the height rule may set to 0.
  const int start = sc.kind == 12 ? sc.i : 1;
  const bool tiedHeight = sc.vertical && !isFree(sc.kind);
  const double shift = tiedHeight ? 0 : v[start].z;
  const int V = S + B;
  auto vertexZ = [&](int k) {
    if (sc.heights) return Expected::Pt::Z::Value;
    bool routine = sc.kind == 12 ? (k >= sc.i && k <= sc.j) : k <= S;
    return routine ? Expected::Pt::Z::Empty : Expected::Pt::Z::None;
  };
  for (int k = 1; k <= V; ++k) out.expected.points.push_back({v[k].x, v[k].y, vertexZ(k), v[k].z - shift});

  // Tacheometric points of every vertex with a block (stations 1 to 100 hold blocks).
  for (int s = 1; s <= V && s <= static_cast<int>(sc.perVertex.size()); ++s) {
    int n = sc.perVertex[static_cast<size_t>(s - 1)];
    if (n == 0) continue;
    int o = s == 1 ? 2 : s - 1;
    double ao = U(0, 400), hi = U(1.3, 1.7);
    jobs::StationBlock blk;
    blk.header = {num(o), num(ao), num(hi), num(n)};
    for (int p = 0; p < n; ++p) {
      double a = U(0, 2 * std::numbers::pi), len = U(5, 60);
      P3 q{v[s].x + len * std::sin(a), v[s].y + len * std::cos(a), v[s].z + U(-3, 3)};
      double t = U(0, 2);
      blk.points.push_back({num(mod400(trueAzimuth(v[s], q) - trueAzimuth(v[s], v[o]) + ao)),
                            num(dist(v[s], q)), num(q.z - v[s].z - hi + t), num(t)});
      out.expected.points.push_back(
          {q.x, q.y, sc.heights ? Expected::Pt::Z::Value : Expected::Pt::Z::None, q.z - shift});
    }
    d.blocks[s] = blk;
  }
  return out;
}

}  // namespace zenko::solution::testing
