// One-step undo and the renumbering of the points.
#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <type_traits>
#include <utility>

#include "drawing/command_support.h"
#include "drawing/commands.h"
#include "drawing/shared_tables.h"
#include "drawing/undo.h"

namespace zenko::drawing {

using platform::num;

namespace {
constexpr char kMsgUndoElsewhere[] =
    "Η ΑΝΑΙΡΕΣΗ ΔΕΝ ΕΓΙΝΕ: ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΕΙΝΑΙ ΑΥΤΟ ΣΤΟ ΟΠΟΙΟ ΕΓΙΝΕ Η ΤΕΛΕΥΤΑΙΑ ΕΝΤΟΛΗ";
}  // namespace

void PlanePoints::move(int k, double X, double Y) {
  jobs::PointRecord& r = points[k];
  jobs::PointValues& v = values.points[static_cast<size_t>(k)];
  r.X = jobs::Field::number(X);
  r.Y = jobs::Field::number(Y);
  // A finite number's field reads back as that number; anything else as its text reads.
  v.X = std::isfinite(X) ? X : r.X.num();
  v.Y = std::isfinite(Y) ? Y : r.Y.num();
}

bool fitTwoPoints(PlanePoints p, int A, double XA, double YA, int B, double XB, double YB) {
  if (A < 1 || A > p.N() || B < 1 || B > p.N() || A == B) return false;
  const double xa = p.X(A), ya = p.Y(A);
  const double D = std::hypot(p.X(B) - xa, p.Y(B) - ya);
  const double Dt = std::hypot(XB - XA, YB - YA);
  if (!(D > 0) || !(Dt > 0)) return false;
  // The targets made as long as the pair, half the misfit at each end.
  const double e = D - Dt, ux = (XB - XA) / Dt, uy = (YB - YA) / Dt;
  XA -= ux * e / 2;
  YA -= uy * e / 2;
  XB += ux * e / 2;
  YB += uy * e / 2;
  const double c = (p.X(B) - xa) / D, s = (p.Y(B) - ya) / D;
  const double ax = c * xa + s * ya, ay = -s * xa + c * ya;
  const double c2 = (XB - XA) / D, s2 = (YB - YA) / D;
  p.moveAll([&](double X, double Y) {
    const double x = c * X + s * Y - ax, y = -s * X + c * Y - ay;
    return std::pair{c2 * x - s2 * y + XA, s2 * x + c2 * y + YA};
  });
  return true;
}

bool writePlaneUndo(platform::UndoRecord& u, const jobs::DrawingValues& v) {
  if (v.N() < 2) return false;
  auto X = [&](int k) { return v.points[static_cast<size_t>(k)].X; };
  auto Y = [&](int k) { return v.points[static_cast<size_t>(k)].Y; };
  const double x1 = X(1), y1 = Y(1);
  int far = 2;
  double farD = 0;
  for (int k = 2; k <= v.N(); ++k) {
    double d = std::hypot(X(k) - x1, Y(k) - y1);
    if (d > farD) {
      farD = d;
      far = k;
    }
  }
  u.ARSPR = v.N();
  u.AREPR = v.M();
  u.ASHM = 1;
  u.XASHM = x1;
  u.YASHM = y1;
  u.BSHM = far;
  u.XBSHM = X(far);
  u.YBSHM = Y(far);
  return true;
}

namespace {

// FNV-1a, over the kind and text of each field with a separator after each.
struct Fnv {
  std::uint64_t h = 14695981039346656037ull;
  void byte(unsigned char b) {
    h ^= b;
    h *= 1099511628211ull;
  }
  void field(const jobs::Field& f) {
    byte(static_cast<unsigned char>(f.kind()));
    for (char ch : f.raw()) byte(static_cast<unsigned char>(ch));
    byte(0);
  }
  void word(std::uint64_t w) {
    for (int i = 0; i < 8; ++i) byte(static_cast<unsigned char>(w >> (8 * i)));
  }
  void count(int n) {
    for (char ch : std::to_string(n)) byte(static_cast<unsigned char>(ch));
    byte(0);
  }
};

// Every field but the label place, which each redraw chooses afresh.
void add(Fnv& f, const PointRecord& p) {
  for (const jobs::Field* x :
       {&p.X, &p.Y, &p.Z, &p.reserved4, &p.STATUS, &p.reserved7, &p.reserved8})
    f.field(*x);
}

void add(Fnv& f, const LineRecord& l) {
  for (const jobs::Field* x : {&l.START, &l.END, &l.COLOUR, &l.STATUS, &l.reserved5, &l.reserved6})
    f.field(*x);
}

// The records 1 to n: each whole block by its digest, kept with the block while it stays as
// it is, so that a command's new state is worked out over the blocks it changed.
template <class Table>
void addTable(Fnv& f, const Table& t, int n) {
  using Record = std::remove_cvref_t<decltype(t[1])>;
  constexpr int B = static_cast<int>(decltype(t.rec)::kBlock);
  f.count(n);
  auto digestOf = [&t](std::size_t b) {
    return t.rec.blockDigest(b, [](const Record* r, std::size_t count) {
      Fnv d;
      for (std::size_t i = 0; i < count; ++i) add(d, r[i]);
      return d.h;
    });
  };
  jobs::makeMissingBlocks(
      static_cast<std::size_t>((n + 1) / B),
      [&](std::size_t b) { return t.rec.blockDigestKept(b); },
      [&](std::size_t b) { (void)digestOf(b); });
  int k = 1;
  for (int b = 0; (b + 1) * B - 1 <= n; ++b, k = b * B)
    f.word(digestOf(static_cast<std::size_t>(b)));
  for (; k <= n; ++k) add(f, t[k]);
}

}  // namespace

std::uint64_t drawingFingerprint(const PointsTable& points, const LinesTable& lines) {
  Fnv f;
  addTable(f, points, points.N);
  addTable(f, lines, lines.M);
  return f.h;
}

void writeUndo(SXEDIOOUONHS& s, const PointsTable& points, const LinesTable& lines) {
  auto& u = s.UNDO();
  u.ARSPR = points.N;
  u.AREPR = lines.M;
  u.ASHM = 0;
  u.job = s.jobKey();
  u.tables = drawingFingerprint(points, lines);
}

bool undoFits(SXEDIOOUONHS& s, const PointsTable& points, const LinesTable& lines) {
  const auto& u = s.UNDO();
  return u.job == s.jobKey() && u.tables && *u.tables == drawingFingerprint(points, lines);
}

bool undoFits(SXEDIOOUONHS& s) {
  auto d = jobs::sharedDrawing(s.job());
  const auto& u = s.UNDO();
  return d && u.job == s.jobKey() && u.tables && *u.tables == fingerprintOf(**d);
}

void undoTables(const platform::UndoRecord& u, PointsTable& points, LinesTable& lines,
                jobs::DrawingValues& values) {
  const int A = static_cast<int>(num(u.ASHM)), B = static_cast<int>(num(u.BSHM));
  PlanePoints p{points, values};
  if (A != 0 && !fitTwoPoints(p, A, num(u.XASHM), num(u.YASHM), B, num(u.XBSHM), num(u.YBSHM))) {
    // Every point at one place has no direction to turn back: moving them back is all there is.
    if (A >= 1 && A <= points.N) {
      const double dx = num(u.XASHM) - p.X(A), dy = num(u.YASHM) - p.Y(A);
      p.moveAll([&](double X, double Y) { return std::pair{X + dx, Y + dy}; });
    }
  }
  if (u.ARSPR && *u.ARSPR >= 0 && *u.ARSPR < points.N) {
    points.N = static_cast<int>(*u.ARSPR);
    points.rec.resize(static_cast<size_t>(points.N) + 1);
    values.points.resize(static_cast<size_t>(points.N) + 1);
  }
  if (u.AREPR && *u.AREPR >= 0 && *u.AREPR < lines.M) {
    lines.M = static_cast<int>(*u.AREPR);
    lines.rec.resize(static_cast<size_t>(lines.M) + 1);
    values.lines.resize(static_cast<size_t>(lines.M) + 1);
  }
}

void renumber(PointsTable& points, LinesTable& lines, jobs::DrawingValues& values) {
  const int N = points.N;
  // The exchange loop run on the old numbers alone: at[i] is the old number now at i.
  std::vector<int> at(static_cast<size_t>(N) + 1);
  std::vector<char> live(static_cast<size_t>(N) + 1);
  for (int k = 1; k <= N; ++k) {
    at[k] = k;
    live[k] = values.points[static_cast<size_t>(k)].STATUS == 1;
  }
  // That loop, for each dead number at i, swaps it with every live one after it in turn: the
  // last live one comes to i, the dead one goes to the first live place, and the other live
  // ones move up a live place each. Kept as the live numbers in order, filling the live places
  // in order, and the dead number standing at each other place, that is one step a place.
  std::deque<int> liveNumbers, livePlaces;
  std::vector<int> deadAt(static_cast<size_t>(N) + 1);
  for (int k = 1; k <= N; ++k) {
    if (live[k]) {
      liveNumbers.push_back(k);
      livePlaces.push_back(k);
    } else {
      deadAt[k] = k;
    }
  }
  for (int i = 1; i <= N; ++i) {
    if (!livePlaces.empty() && livePlaces.front() == i) {
      at[i] = liveNumbers.front();
      liveNumbers.pop_front();
      livePlaces.pop_front();
    } else if (!liveNumbers.empty()) {
      at[i] = liveNumbers.back();
      liveNumbers.pop_back();
      deadAt[livePlaces.front()] = deadAt[i];
      livePlaces.pop_front();
    } else {
      at[i] = deadAt[i];
    }
  }
  // Each exchange also swaps the two numbers in every line end, so a line end follows its
  // point; an end that names no point of the table is never exchanged.
  std::vector<int> now(static_cast<size_t>(N) + 1);
  for (int i = 1; i <= N; ++i) now[at[i]] = i;
  // The records copied once each into new blocks, which nothing else holds; a large table by
  // two threads, a half of the blocks each, as every record and line end stands alone.
  constexpr size_t kBlock = jobs::SharedRecords<PointRecord>::kBlock, kByOne = 8 * kBlock;
  PointsTable moved;
  moved.N = N;
  moved.rec.resize(static_cast<size_t>(N) + 1);
  moved.rec[0] = std::as_const(points.rec)[0];
  const std::vector<jobs::PointValues> was = values.points;
  platform::inTwo(static_cast<size_t>(N) + 1, kByOne, kBlock, [&](size_t from, size_t to) {
    for (size_t i = std::max<size_t>(from, 1); i < to; ++i) {
      const auto old = static_cast<size_t>(at[i]);
      moved.rec[i] = std::as_const(points.rec)[old];
      values.points[i] = was[old];
    }
  });
  points = std::move(moved);
  constexpr size_t kLineBlock = jobs::SharedRecords<jobs::LineRecord>::kBlock;
  platform::inTwo(
      static_cast<size_t>(lines.M) + 1, kByOne, kLineBlock, [&](size_t from, size_t to) {
        for (size_t k = std::max<size_t>(from, 1); k < to; ++k) {
          jobs::LineValues& v = values.lines[k];
          for (auto [end, number] :
               {std::pair{&jobs::LineRecord::START, &v.START}, {&jobs::LineRecord::END, &v.END}}) {
            const double n = *number;
            if (n >= 1 && n <= N && n == std::floor(n) && now[static_cast<int>(n)] != n) {
              lines.rec[k].*end = jobs::Field::number(now[static_cast<int>(n)]);
              *number = now[static_cast<int>(n)];
            }
          }
        }
      });
}

void UNDOLAST(SXEDIOOUONHS& s) {
  if (auto d = s.loadShared()) {
    PointsTable points = d->points;
    LinesTable lines = d->lines;
    if (!undoFits(s)) {
      // Made in another job, or the drawing was rewritten since: cutting it back would cut
      // the wrong drawing.
      s.Label8.caption = kMsgUndoElsewhere;
    } else {
      jobs::DrawingValues values = valuesOf(*d);
      undoTables(s.UNDO(), points, lines, values);
      if (storeDrawing(s, points, lines)) s.REPAINT();
    }
  }
  setUndoEnabled(s, false);
}

namespace {

void undoNow(SXEDIOOUONHS& s) {
  s.EISAGVGH().BUTTONCLICK = "UNDO";
  s.RESETPROMPT();
  UNDOLAST(s);
}

void renumberNow(SXEDIOOUONHS& s) {
  auto d = s.loadShared();
  if (!d) return;
  PointsTable points = d->points;
  LinesTable lines = d->lines;
  jobs::DrawingValues values = valuesOf(*d);
  renumber(points, lines, values);
  if (!s.repaintWith(std::move(points), std::move(lines), std::move(values))) return;
  s.Label8.caption = "ΤΟ ΠΡΟΓΡΑΜΜΑ ΟΛΟΚΛΗΡΩΣΕ ΤΗΝ ΕΝΙΑΙΑ ΑΡΙΘΜΗΣΗ ΤΩΝ ΕΝΕΡΓΩΝ ΣΗΜΕΙΩΝ ΧΩΡΙΣ ΚΕΝΑ";
  setUndoEnabled(s, false);
}

}  // namespace

std::vector<Command> undoCommands() {
  Arming renumbering;
  renumbering.title = "ΕΠΑΝΑΡΙΘΜΗΣΗ ΣΗΜΕΙΩΝ";
  renumbering.captions[5] = "OK ή ESC";
  renumbering.help =
      "ΝΕΑ ΕΝΙΑΙΑ ΑΡΙΘΜΗΣΗ ΕΝΕΡΓΩΝ ΣΗΜΕΙΩΝ ΧΩΡΙΣ ΚΕΝΑ.    ΠΡΟΣΟΧΗ ! ! !  ΤΑ ΔΙΑΓΡΑΜΜΕΝΑ "
      "(ΑΝΕΝΕΡΓΑ) ΣΗΜΕΙΑ ΘΑ ΕΞΑΚΟΛΟΥΘΗΣΟΥΝ ΝΑ ΥΠΑΡΧΟΥΝ ΣΤΗ ΜΝΗΜΗ ΚΑΙ ΘΑ ΑΡΙΘΜΗΘΟΥΝ ΣΕ ΣΥΝΕΧΕΙΑ "
      "ΜΕΤΑ ΤΑ ΕΝΕΡΓΑ ΣΗΜΕΙΑ";
  return {
      {"UNDO", "UNDO", std::nullopt, nullptr, undoNow},
      {"RENUMPER", "RENUMPER", renumbering, renumberNow, nullptr},
  };
}

}  // namespace zenko::drawing
