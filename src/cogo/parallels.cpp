// Offsets of a segment and of a whole chain of points, sideways by a distance.
#include <cmath>
#include <string>
#include <vector>

#include "cogo/commands.h"
#include "cogo/construction.h"
#include "drawing/command_support.h"
#include "drawing/undo.h"
#include "text/number.h"

namespace zenko::cogo {
namespace {

using drawing::Arming;
using drawing::SXEDIOOUONHS;

// The offset of P by d across the direction u: positive d to the left.
XY offset(XY P, XY u, double d) {
  // Turning u by +90° gives (−u.y, u.x). For example, u = (1, 0) and d = 2 move P by (0, 2), to
  // the left of an eastward direction.
  return {P.x - d * u.y, P.y + d * u.x};
}

void parallelLine(Construction& c) {
  if (!c.twoPoints(1, 2)) return;
  const XY A = c.at(c.pointIn(1)), B = c.at(c.pointIn(2));
  const double D = distance(A, B);
  if (!(D > 0)) return;  // two numbers at one place: no direction
  if (!c.begin(2)) return;
  const XY u{(B.x - A.x) / D, (B.y - A.y) / D};
  const double d = c.typed(3);  // an empty field is 0, not the last distance typed
  const XY first = offset(A, u, d);
  // The second end is rebuilt as A + D·u, which is B recomputed from the unit direction.
  const XY second = offset({A.x + D * u.x, A.y + D * u.y}, u, d);
  c.add(first);
  c.add(second);
  c.aid(second, first);
}

// The parallel polyline keeps its chain in KORYFES and its stage in the prompt labels.
constexpr char kDistanceStage[] = "ΑΠΟΣΤΑΣΗ :  ";
// This is the largest number of vertices KORYFES may hold before another is refused.
constexpr int kChainCapacity = 100;
constexpr char kMsgChainFull[] = "Η ΠΟΛΥΓΩΝΙΚΗ ΧΩΡΑΕΙ ΤΟ ΠΟΛΥ 100 ΣΗΜΕΙΑ: ΔΕΝ ΔΗΜΙΟΥΡΓΗΘΗΚΕ ΠΑΡΑΛΛΗΛΗ";
constexpr char kMsgChainShort[] =
    "Η ΠΟΛΥΓΩΝΙΚΗ ΘΕΛΕΙ ΤΟΥΛΑΧΙΣΤΟΝ ΔΥΟ ΣΗΜΕΙΑ: ΔΕΝ ΔΗΜΙΟΥΡΓΗΘΗΚΕ ΠΑΡΑΛΛΗΛΗ";
constexpr char kMsgRingShort[] =
    "Η ΚΛΕΙΣΤΗ ΠΟΛΥΓΩΝΙΚΗ ΘΕΛΕΙ ΤΟΥΛΑΧΙΣΤΟΝ ΤΡΙΑ ΣΗΜΕΙΑ: ΔΕΝ ΔΗΜΙΟΥΡΓΗΘΗΚΕ ΠΑΡΑΛΛΗΛΗ";
constexpr char kMsgSamePlace[] =
    "ΔΥΟ ΔΙΑΔΟΧΙΚΑ ΣΗΜΕΙΑ ΣΥΜΠΙΠΤΟΥΝ: ΔΕΝ ΔΗΜΙΟΥΡΓΗΘΗΚΕ ΠΑΡΑΛΛΗΛΗ";
constexpr char kMsgNoRoom[] =
    "ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΧΩΡΑΕΙ ΤΑ ΝΕΑ ΣΗΜΕΙΑ Ή ΤΙΣ ΝΕΕΣ ΓΡΑΜΜΕΣ: ΔΕΝ ΔΗΜΙΟΥΡΓΗΘΗΚΕ ΠΑΡΑΛΛΗΛΗ";

// This ends the command without a message. It runs when the drawing will not load or a typed point
// cannot be used.
void cancelChain(SXEDIOOUONHS& s) {
  for (int i = 1; i <= 5; ++i) s.promptLabel(i)->caption.clear();
  s.Text1.text.clear();
  s.Text1.visible = false;
  s.OKBUTTON.visible = false;
  s.EISAGVGH().BUTTONCLICK.clear();
}

// The chain cannot be used: the reason stays in Label8, the prompt bar closes.
void refuseChain(SXEDIOOUONHS& s, const char* why) {
  s.RESETPROMPT();
  s.Label8.caption = why;
}

// parallelPolyline recognises the stage this opens by Label6 holding kDistanceStage.
void toDistanceStage(SXEDIOOUONHS& s) {
  s.Label2.caption.clear();
  toValueStage(s, " ", kDistanceStage);
}

void chainCorner(SXEDIOOUONHS& s) {
  jobs::PointsTable points;
  jobs::LinesTable lines;
  if (!drawing::loadDrawing(s, points, lines)) return cancelChain(s);
  auto& e = s.EISAGVGH();
  std::vector<int> v = drawing::vertexList(e.KORYFES);
  // Once at least one point is in, an OK on an empty field ends the chain and asks for the
  // distance.
  if (!v.empty() && s.Text1.text.empty()) return toDistanceStage(s);
  const int c = drawing::typedPoint(s.Text1, points.N);
  // The command is cancelled by a 0 from typedPoint, by a point that is not live, or by repeating
  // the last point.
  if (c == 0 || !points[c].live() || (!v.empty() && v.back() == c)) return cancelChain(s);
  // The check runs before adding, so the chain never exceeds kChainCapacity vertices.
  if (static_cast<int>(v.size()) >= kChainCapacity) return refuseChain(s, kMsgChainFull);
  drawing::addVertex(s, points, v, c);
  // Typing the first point again closes the ring and moves on to the distance.
  if (!v.empty() && c == v.front()) return toDistanceStage(s);
  // Label7 keeps the first point, Label3 the latest and Label6 the one before. A point number
  // never equals kDistanceStage, so the two stages stay apart.
  if (v.empty()) s.Label7.caption = std::to_string(c);
  s.Label6.caption = s.Label3.caption;
  s.Label3.caption = std::to_string(c);
  s.Text1.text.clear();
  s.desktop().setFocus(s.Text1);
}

// Where the line through a and b meets the line through p and q, by slopes as the line-line
// intersection does; nothing for two vertical lines or slopes equal to four decimals.
std::optional<XY> corner(XY a, XY b, XY p, XY q) {
  const bool vertical1 = a.x == b.x, vertical2 = p.x == q.x;
  if (vertical1 && vertical2) return std::nullopt;
  if (vertical1) {
    const auto l2 = slopeIntercept(p, q);
    return XY{a.x, l2.b + a.x * l2.m};
  }
  const auto l1 = slopeIntercept(a, b);
  if (vertical2) return XY{p.x, l1.b + p.x * l1.m};
  const auto l2 = slopeIntercept(p, q);
  // Slopes are floored to four decimals before comparing. For example, 0.12345 and 0.12349 both
  // give 1234, count as parallel and yield no corner.
  if (std::floor(10000 * l1.m) == std::floor(10000 * l2.m)) return std::nullopt;
  const double x = (l2.b - l1.b) / (l1.m - l2.m);
  return XY{x, l1.b + x * l1.m};
}

void chainDistance(SXEDIOOUONHS& s) {
  jobs::PointsTable points;
  jobs::LinesTable lines;
  if (!drawing::loadDrawing(s, points, lines)) return s.RESETPROMPT();
  const std::vector<int> v = drawing::vertexList(s.EISAGVGH().KORYFES);
  const double d = text::numberOr0(s.Text3.text);
  const size_t n = v.size();
  // A closed chain repeats its first vertex, so a closed triangle has n = 4.
  const bool closed = n >= 2 && v.back() == v.front();
  if (n < 2) return refuseChain(s, kMsgChainShort);
  if (closed && n < 4) return refuseChain(s, kMsgRingShort);
  // Relative to point 1, so that slopes and intercepts of large coordinates stay exact.
  const XY o{points[1].X.num(), points[1].Y.num()};
  auto local = [&](int k) { return XY{points[k].X.num() - o.x, points[k].Y.num() - o.y}; };
  std::vector<XY> T;
  // Each edge contributes two offset ends to T, so edge k is T[2k] and T[2k+1], and T holds 2(n −
  // 1) entries.
  for (size_t k = 0; k + 1 < n; ++k) {
    const XY a = local(v[k]), b = local(v[k + 1]);
    const double D = distance(a, b);
    if (!(D > 0)) return refuseChain(s, kMsgSamePlace);
    const XY u{(b.x - a.x) / D, (b.y - a.y) / D};
    T.push_back(offset(a, u, d));
    T.push_back(offset(b, u, d));
  }
  std::vector<XY> made;
  // For a ring, the first edge is appended again so that the last edge also meets the first. A
  // triangle then has T of size 8, and t = 0, 2, 4 give 3 corners.
  if (closed) {
    T.push_back(T[0]);
    T.push_back(T[1]);
  } else {
    made.push_back(T.front());
  }
  // A pair that corner finds parallel adds nothing, so made can hold fewer points than the chain.
  // An open chain of n points gives at most its two ends plus n − 2 corners.
  for (size_t t = 0; t + 3 < T.size(); t += 2)
    if (auto q = corner(T[t], T[t + 1], T[t + 2], T[t + 3])) made.push_back(*q);
  if (!closed) made.push_back(T.back());
  const int N = points.N, M = lines.M, count = static_cast<int>(made.size());
  // An open chain of count points needs count − 1 joins; a ring needs count, the last one going
  // back to the first.
  const int newLines = closed ? count : count - 1;
  // All room and range checks come before writeUndo and before any change, so a refusal leaves the
  // tables untouched.
  if (N + count > kPointCapacity || M + newLines > drawing::kEditorCapacity)
    return refuseChain(s, kMsgNoRoom);
  for (XY p : made)
    if (!drawing::inRange(p.x + o.x, p.y + o.y)) return refuseChain(s, drawing::kMsgFarCoordinate);
  drawing::writeUndo(s, points, lines);
  platform::Canvas& c = s.surface();
  const drawing::View view = s.view();
  for (XY p : made) {
    // The joins below take the new points as numbers N + 1 to N + count, in made order.
    const int k = drawing::addMadePoint(s, points, p.x + o.x, p.y + o.y, view);
    const auto at = drawing::screenOf(view, points[k]);
    c.flash(at.x, at.y);
  }
  const jobs::Field colour = drawing::currentColour(s);
  auto join = [&](int a, int b) {
    drawing::appendLine(lines, a, b, colour);
    const auto pa = drawing::screenOf(view, points[a]), pb = drawing::screenOf(view, points[b]);
    drawing::TRIMLINE(c, pa.x, pa.y, pb.x, pb.y, static_cast<int>(colour.num()),
                      drawing::kMarkRadius, drawing::kMarkRadius);
  };
  for (int k = N + 1; k < N + count; ++k) join(k, k + 1);
  if (closed) join(N + 1, N + count);
  // One store for the whole polyline: a failure leaves the file as it was.
  if (!drawing::storeDrawing(s, points, lines)) return drawing::storeFailed(s);
  s.RESETPROMPT();
  drawing::setUndoEnabled(s, true);
}

// One handler serves both stages, and Label6 tells which stage is current.
void parallelPolyline(SXEDIOOUONHS& s) {
  if (s.Label6.caption == kDistanceStage) return chainDistance(s);
  chainCorner(s);
}

}  // namespace

std::vector<drawing::Command> parallelCommands() {
  Arming line;
  line.title = "ΔΗΜΙΟΥΡΓΙΑ ΠΑΡΑΛΛΗΛΟΥ ΕΥΘΕΙΑΣ";
  line.captions = {"ΥΠΑΡΧΟΥΣΑ ΕΥΘΕΙΑ", "ΑΡΧΗ :", "ΤΕΛΟΣ :", "     ΝΕΑ ΕΥΘΕΙΑ", "ΣΕ ΑΠΟΣΤΑΣΗ :",
                   ""};
  line.fields = 3;
  line.extra = [](SXEDIOOUONHS& s) { s.Text3.width = 800; };
  Arming chain;
  chain.title = "ΔΗΜΙΟΥΡΓΙΑ ΠΑΡΑΛΛΗΛΟΥ ΠΟΛΥΓΩΝΙΚΗΣ";
  chain.captions = {"ΔΙΑΔΟΧΙΚΑ ΣΗΜΕΙΑ", "", "", "", "", ""};
  chain.fields = 1;
  chain.help =
      "ΔΙΔΟΝΤΑΙ ΤΑ ΔΙΑΔΟΧΙΚΑ ΣΗΜΕΙΑ ΤΗΣ ΠΟΛΥΓΩΝΙΚΗΣ ΓΡΑΜΜΗΣ.  ΟΤΑΝ ΤΕΛΕΙΩΣΕΙΣ ΠΑΤΑ ENTER.  ΕΑΝ "
      "ΔΟΘΕΙ ΚΛΕΙΣΤΗ ΠΟΛΥΓΩΝΙΚΗ ΤΟΤΕ ΚΑΙ Η ΠΑΡΑΛΛΗΛΗ ΘΑ ΕΙΝΑΙ ΚΛΕΙΣΤΗ.     ΣΤΗ ΣΥΝΕΧΕΙΑ ΔΙΔΕΤΑΙ Η "
      "ΠΑΡΑΛΛΗΛΗ ΑΠΟΣΤΑΣΗ.";
  // KORYFES is emptied, so each run starts a new chain.
  chain.extra = [](SXEDIOOUONHS& s) {
    s.EISAGVGH().KORYFES.clear();
    for (int i = 4; i <= 7; ++i) s.promptLabel(i)->visible = false;
  };
  return {
      {"PARALLHLH", "PARALLHLH", line, [](SXEDIOOUONHS& s) { run(s, parallelLine); }, nullptr},
      {"POLYGVNIKH", "POLYGVNIKH", chain, parallelPolyline, nullptr},
  };
}

}  // namespace zenko::cogo
