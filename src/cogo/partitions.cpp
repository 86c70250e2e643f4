// Cutting a given area off a parcel: by a line through its first corner, or by a line parallel
// to a direction. Both take the corners one OK at a time, then the area; nothing reaches the
// job file before the cut is found.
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
using drawing::Str;

constexpr char kAreaStage[] = "ΑΠΟΤΜΗΣΗΣ :  ";
constexpr char kAreaCaption[] = "                   ΕΜΒΑΔΟ ";
// 100 entries, the closing one included.
constexpr size_t kMostCorners = 99;

constexpr char kMsgTooLarge[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΕΜΒΑΔΟ ΤΗΣ ΑΠΟΤΜΗΣΗΣ ΕΔΟΘΗ ΜΕΓΑΛΥΤΕΡΟ ΑΠΟ ΤΟ ΕΜΒΑΔΟ ΤΟΥ "
    "ΠΟΛΥΓΩΝΟΥ";
constexpr char kMsgNotConvex[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΑΠΟΤΕΜΝΟΜΕΝΟ ΕΜΒΑΔΟ ΧΩΡΙΖΕΤΑΙ ΣΕ ΔΥΟ ΤΜΗΜΑΤΑ ΛΟΓΩ ΜΗ "
    "ΚΥΡΤΟΤΗΤΑΣ ΤΟΥ ΠΟΛΥΓΩΝΟΥ";
constexpr char kMsgTooMany[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΠΟΛΥΓΩΝΟ ΜΠΟΡΕΙ ΝΑ ΕΧΕΙ ΤΟ ΠΟΛΥ 99 ΚΟΡΥΦΕΣ";
constexpr char kMsgTooFew[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΠΟΛΥΓΩΝΟ ΘΕΛΕΙ ΤΟΥΛΑΧΙΣΤΟΝ ΤΡΕΙΣ ΚΟΡΥΦΕΣ";
constexpr char kMsgSamePlace[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΔΥΟ ΔΙΑΔΟΧΙΚΕΣ ΚΟΡΥΦΕΣ ΒΡΙΣΚΟΝΤΑΙ ΣΤΗ ΙΔΙΑ ΘΕΣΗ";
constexpr char kMsgNegative[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΕΜΒΑΔΟ ΤΗΣ ΑΠΟΤΜΗΣΗΣ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΘΕΤΙΚΟ";
constexpr char kMsgOnTheEdge[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΠΡΩΤΟ ΣΗΜΕΙΟ ΒΡΙΣΚΕΤΑΙ ΣΤΗΝ ΕΥΘΕΙΑ ΤΗΣ ΠΛΕΥΡΑΣ ΠΟΥ "
    "ΤΕΜΝΕΤΑΙ";
constexpr char kMsgNoRoom[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΧΩΡΑΕΙ ΤΑ ΝΕΑ ΣΗΜΕΙΑ ΚΑΙ ΤΗ ΝΕΑ ΓΡΑΜΜΗ";


// The tables with every point relative to point 1, which keeps the products of the area sums
// exact on large coordinates.
struct Parcel {
  jobs::PointsTable points;
  jobs::LinesTable lines;
  XY origin;
  XY at(int k) const {
    return {points[k].X.num() - origin.x, points[k].Y.num() - origin.y};
  }
};

bool load(SXEDIOOUONHS& s, Parcel& p) {
  if (!drawing::loadDrawing(s, p.points, p.lines)) return false;
  if (p.points.N > 0) p.origin = {p.points[1].X.num(), p.points[1].Y.num()};
  return true;
}

// Twice the signed area of the polygon by the sum about its first corner.
double areaSum(const std::vector<XY>& w) {
  double S = 0;
  const size_t k = w.size();
  for (size_t i = 1; i < k; ++i)
    S += (w[0].x - w[i].x) * (w[(i + 1) % k].y - w[i - 1].y);
  return S;
}

void cancel(SXEDIOOUONHS& s) {
  for (int i = 1; i <= 6; ++i) s.promptLabel(i)->caption.clear();
  s.Label8.caption.clear();
  for (int i = 1; i <= 3; ++i) {
    s.field(i)->text.clear();
    s.field(i)->visible = false;
  }
  s.OKBUTTON.visible = false;
  s.EISAGVGH().BUTTONCLICK.clear();
}

void refuse(SXEDIOOUONHS& s, const char* why) {
  s.RESETPROMPT();
  s.Label8.caption = why;
}

// One corner per OK. Returns the corners in local coordinates once the polygon has closed,
// after the caller's closing; empty while corners are still coming or on a refusal.
bool cornerStep(SXEDIOOUONHS& s, Parcel& p, std::vector<XY>& ring) {
  if (!load(s, p)) {
    cancel(s);
    return false;
  }
  auto& e = s.EISAGVGH();
  std::vector<int> v = drawing::vertexList(e.KORYFES);
  const int c = drawing::typedPoint(s.Text1, p.points.N);
  if (c == 0 || !p.points[c].live() || (!v.empty() && v.back() == c)) {
    cancel(s);
    return false;
  }
  const bool closing = !v.empty() && c == v.front();
  if (!closing && v.size() >= kMostCorners) {
    refuse(s, kMsgTooMany);
    return false;
  }
  if (closing && v.size() < 3) {
    refuse(s, kMsgTooFew);
    return false;
  }
  drawing::addVertex(s, p.points, v, c);
  if (!closing) v.push_back(c);
  for (int k : v) ring.push_back(p.at(k));
  if (v.size() >= 3 && !closing) {
    // The running sum of the fan so far, as the sum about the first corner left open.
    double S = 0;
    for (size_t i = 2; i < v.size(); ++i)
      S += (ring[0].x - ring[i - 1].x) * (ring[i].y - ring[i - 2].y);
    s.Label5.caption = Str(S);
  }
  if (closing) return true;
  if (v.size() == 1) s.Label7.caption = std::to_string(c);
  s.Label6.caption = s.Label3.caption;
  s.Label3.caption = std::to_string(c);
  s.Text1.text.clear();
  s.desktop().setFocus(s.Text1);
  ring.clear();
  return false;
}

// Any edge of no length ends the command before a division by it.
bool edgesHaveLength(const std::vector<XY>& V) {
  for (size_t i = 0; i < V.size(); ++i)
    if (!(distance(V[i], V[(i + 1) % V.size()]) > 0)) return false;
  return true;
}

// Appends the new points and the line from the first to the last of them, draws them, stores
// once and ends the command. The points come in local coordinates.
void store(SXEDIOOUONHS& s, Parcel& p, const std::vector<XY>& made, int lineStart) {
  const int N = p.points.N, M = p.lines.M;
  if (N + static_cast<int>(made.size()) > kPointCapacity || M + 1 > drawing::kEditorCapacity)
    return refuse(s, kMsgNoRoom);
  for (XY q : made)
    if (!drawing::inRange(q.x + p.origin.x, q.y + p.origin.y))
      return refuse(s, drawing::kMsgFarCoordinate);
  drawing::writeUndo(s, p.points, p.lines);
  platform::Canvas& c = s.surface();
  const drawing::View view = s.view();
  for (XY q : made) drawing::addMadePoint(s, p.points, q.x + p.origin.x, q.y + p.origin.y, view);
  const int a = lineStart ? lineStart : N + 1, b = p.points.N;
  const jobs::Field colour = drawing::currentColour(s);
  drawing::appendLine(p.lines, a, b, colour);
  const auto pa = drawing::screenOf(view, p.points[a]), pb = drawing::screenOf(view, p.points[b]);
  drawing::TRIMLINE(c, pa.x, pa.y, pb.x, pb.y, static_cast<int>(colour.num()),
                    p.points[a].live() ? drawing::kMarkRadius : 0, drawing::kMarkRadius);
  // One store for the whole cut: a failure leaves the file as it was.
  if (!drawing::storeDrawing(s, p.points, p.lines)) return drawing::storeFailed(s);
  s.FLASHLAST();
  drawing::setUndoEnabled(s, true);
  s.RESETPROMPT();
}

// Through a point --------------------------------------------------------------------------

void throughPointClosed(SXEDIOOUONHS& s, const std::vector<XY>& ring) {
  const double total = std::fabs(std::floor(0.5 + 1000 * areaSum(ring) / 2) / 1000);
  auto& e = s.EISAGVGH();
  s.Label8.caption = "ΕΜΒΑΔΟ ΣΥΝΟΛΙΚΟΥ ΠΡΟΣ ΚΑΤΑΤΜΗΣΗ ΠΟΛΥΓΩΝΟΥ  : " + e.KORYFES + "  = " +
                     Str(total) + "  M2";
  s.Label2.caption = Str(total);
  s.Label2.visible = false;
  toValueStage(s, kAreaCaption, kAreaStage);
}

void throughPointArea(SXEDIOOUONHS& s) {
  Parcel p;
  if (!load(s, p)) return s.RESETPROMPT();
  const double A = text::numberOr0(s.Text3.text);
  const double total = text::numberOr0(s.Label2.caption);
  s.Label2.caption.clear();
  s.Label2.visible = true;
  if (A >= total) return refuse(s, kMsgTooLarge);
  if (A < 0) return refuse(s, kMsgNegative);
  std::vector<int> v = drawing::vertexList(s.EISAGVGH().KORYFES);
  v.pop_back();  // the closing corner
  std::vector<XY> V;
  for (int k : v) V.push_back(p.at(k));
  if (!edgesHaveLength(V)) return refuse(s, kMsgSamePlace);
  const size_t n = V.size();
  size_t j = 3;
  double F = 0;
  for (;; ++j) {
    F = std::fabs(areaSum({V.begin(), V.begin() + static_cast<long>(j)})) / 2;
    if (!(F < A && j < n)) break;
  }
  const double excess = F - A;
  const XY from = V[j - 2], to = V[j - 1];
  const double h = distance(V[0], perpendicularFoot(V[0], from, to));
  if (!(h > 0)) return refuse(s, kMsgOnTheEdge);
  const double L = 2 * excess / h, E = distance(from, to);
  const XY Q{to.x + L * (from.x - to.x) / E, to.y + L * (from.y - to.y) / E};
  const double D = distance(V[0], Q);
  const XY w{(Q.x - V[0].x) / D, (Q.y - V[0].y) / D};
  auto side = [&](XY P) { return w.x * (P.y - V[0].y) - w.y * (P.x - V[0].x); };
  for (size_t k = 3; k <= j - 1; ++k)
    if (side(V[1]) * side(V[k - 1]) < 0) return refuse(s, kMsgNotConvex);
  store(s, p, {Q}, v.front());
}

void throughPoint(SXEDIOOUONHS& s) {
  if (s.Label6.caption == kAreaStage) return throughPointArea(s);
  Parcel p;
  std::vector<XY> ring;
  if (cornerStep(s, p, ring)) throughPointClosed(s, ring);
}

// Parallel to a line ------------------------------------------------------------------------

constexpr char kMsgNoDirection[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΤΑ ΔΥΟ ΣΗΜΕΙΑ ΤΗΣ ΠΑΡΑΛΛΗΛΗΣ ΣΥΜΠΙΠΤΟΥΝ";
constexpr char kMsgNotFound[] =
    "Η ΚΑΤΑΤΜΗΣΗ ΑΚΥΡΩΘΗΚΕ ΔΙΟΤΙ ΔΕΝ ΒΡΕΘΗΚΕ ΘΕΣΗ ΤΗΣ ΠΑΡΑΛΛΗΛΗΣ ΜΕ ΤΟ ΕΜΒΑΔΟ ΠΟΥ ΔΟΘΗΚΕ";
constexpr double kSteps[] = {0.5, 0.05, 0.005, 0.0001, 0.00001};
// Enough for a parcel 1000 km across at the coarsest step.
constexpr double kMostTrials = 4000000;

void parallelClosed(SXEDIOOUONHS& s, const std::vector<XY>& ring) {
  const double total = std::fabs(std::floor(0.5 + 100 * areaSum(ring) / 2) / 100);
  auto& e = s.EISAGVGH();
  s.Label8.caption = "ΕΜΒΑΔΟ ΤΟΥ ΣΥΝΟΛΙΚΟΥ ΠΡΟΣ ΚΑΤΑΤΜΗΣΗ ΠΟΛΥΓΩΝΟΥ  : " + e.KORYFES + " = " +
                     Str(total) + " M2";
  e.EMBADO = total;
  s.Label2.caption = "ΣΗΜΕΙΑ ΠΑΡΑΛΛΗΛΟΥ";
  s.Label3.caption = "1o ΣΗΜΕΙΟ :";
  s.Label4.caption = "2o ΣΗΜΕΙΟ :";
  s.Label4.visible = true;
  s.Label5.caption = kAreaCaption;
  s.Label5.visible = true;
  s.Label6.caption = kAreaStage;
  s.Label6.visible = true;
  s.Text1.text.clear();
  for (int i = 1; i <= 3; ++i) s.field(i)->visible = true;
  s.Text3.width = 1500;
  s.desktop().setFocus(s.Text1);
}

// The area on the left of the line W = 0, for corners given clockwise.
double leftArea(const std::vector<double>& U, const std::vector<double>& W, double T) {
  double sum = 0;
  const size_t n = U.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t k = (i + 1) % n;
    const double dU = U[k] - U[i];
    if (W[i] >= 0 && W[k] >= 0) {
      sum += (W[i] + W[k]) * dU / 2;
    } else if (W[i] < 0 && W[k] < 0) {
      sum -= (W[i] + W[k]) * dU / 2;
    } else {
      const double a = std::fabs(W[i]) * std::fabs(dU) / (std::fabs(W[i]) + std::fabs(W[k]));
      const double b = std::fabs(dU) - a;
      const double part = a * std::fabs(W[i]) / 2 + b * std::fabs(W[k]) / 2;
      sum += U[k] >= U[i] ? part : -part;
    }
  }
  return (sum + T) / 2;
}

struct Search {
  bool found = false;
  long trials = 0;
};

// Moves the line by the steps of the five levels until the area on its left meets A, a level
// coarser at each change of side. A line that must cross the whole parcel at the coarsest step
// needs width / 0.5 trials; each finer level needs at most a dozen.
Search searchLine(std::vector<double>& W, const std::vector<double>& U, double T, double A) {
  double lo = W[0], hi = W[0];
  for (double w : W) {
    lo = std::fmin(lo, w);
    hi = std::fmax(hi, w);
  }
  // Also a bound on the count, whatever the width: far from the origin a step may not move the
  // line at all.
  const double bound = std::fmin(2 * (hi - lo) / kSteps[0] + 1000, kMostTrials);
  Search r;
  int level = 0, previous = 0;
  for (; r.trials < bound; ++r.trials) {
    const double area = leftArea(U, W, T);
    if (area == A) {
      r.found = true;
      break;
    }
    const int sign = A - area > 0 ? 1 : -1;
    if (previous != 0 && sign != previous) {
      if (level == 4) {
        r.found = true;
        break;
      }
      ++level;
    }
    previous = sign;
    const double step = area < A ? kSteps[level] : -kSteps[level];
    for (double& w : W) w += step;
  }
  return r;
}

void parallelArea(SXEDIOOUONHS& s) {
  Parcel p;
  if (!load(s, p)) return s.RESETPROMPT();
  const int P1 = drawing::typedPoint(s.Text1, p.points.N),
            P2 = drawing::typedPoint(s.Text2, p.points.N);
  if (P1 == 0 || P2 == 0 || !p.points[P1].live() || !p.points[P2].live()) return cancel(s);
  const double A = text::numberOr0(s.Text3.text);
  std::vector<int> v = drawing::vertexList(s.EISAGVGH().KORYFES);
  v.pop_back();  // the closing corner
  if (A >= platform::num(s.EISAGVGH().EMBADO)) return refuse(s, kMsgTooLarge);
  if (!(A > 0)) return refuse(s, kMsgNegative);
  const XY a = p.at(P1), b = p.at(P2);
  const double D = distance(a, b);
  if (!(D > 0)) return refuse(s, kMsgNoDirection);
  std::vector<XY> V;
  for (int k : v) V.push_back(p.at(k));
  if (!edgesHaveLength(V)) return refuse(s, kMsgSamePlace);
  const double T = std::fabs(areaSum(V)) / 2;
  const XY e{(b.x - a.x) / D, (b.y - a.y) / D};
  const size_t n = V.size();
  std::vector<double> U(n), W(n);
  double mean = 0;
  for (size_t i = 0; i < n; ++i) {
    U[i] = e.x * V[i].x + e.y * V[i].y;
    W[i] = e.x * V[i].y - e.y * V[i].x;
    mean += W[i];
  }
  mean /= static_cast<double>(n);
  for (double& w : W) w -= mean;
  const Search found = searchLine(W, U, T, A);
  if (!found.found) return refuse(s, kMsgNotFound);
  // The crossings in corner order; a line through a corner meets the two edges there at one
  // place, which counts once.
  std::vector<XY> cuts;
  for (size_t i = 0; i < n; ++i) {
    const size_t k = (i + 1) % n;
    if (W[i] * W[k] > 0) continue;
    double Uc = U[i];
    if (std::floor(1000000 * U[i]) != std::floor(1000000 * U[k]) && W[i] != W[k])
      Uc = U[i] - W[i] * (U[k] - U[i]) / (W[k] - W[i]);
    const double t = std::hypot(Uc - U[i], W[i]), E = distance(V[i], V[k]);
    const XY q{V[i].x + t * (V[k].x - V[i].x) / E, V[i].y + t * (V[k].y - V[i].y) / E};
    bool seen = false;
    for (XY c : cuts) seen = seen || distance(c, q) < 1e-6;
    if (!seen) cuts.push_back(q);
  }
  if (cuts.size() > 2) return refuse(s, kMsgNotConvex);
  if (cuts.size() < 2) return refuse(s, kMsgNotFound);
  store(s, p, cuts, 0);
}

void parallelPartition(SXEDIOOUONHS& s) {
  if (s.Label6.caption == kAreaStage) return parallelArea(s);
  Parcel p;
  std::vector<XY> ring;
  if (cornerStep(s, p, ring)) parallelClosed(s, ring);
}

}  // namespace

std::vector<drawing::Command> partitionCommands() {
  Arming through;
  through.title = "ΚΑΤΑΤΜΗΣΗ ΠΟΛΥΓΩΝΟΥ ΜΕ ΕΥΘΕΙΑ ΔΙΕΡΧΟΜΕΝΗ ΑΠΟ ΣΗΜΕΙΟ";
  through.captions = {"ΔΙΑΔΟΧΙΚΑ ΣΗΜΕΙΑ", "", "", "", "", ""};
  through.fields = 1;
  through.help =
      "ΔΙΔΟΝΤΑΙ ΤΑ ΔΙΑΔΟΧΙΚΑ ΣΗΜΕΙΑ ΑΡΧΙΖΟΝΤΑΣ ΑΠΟ ΤΟ ΣΗΜΕΙΟ ΠΟΥ ΔΙΕΡΧΕΤΑΙ Η ΕΥΘΕΙΑ ΤΗΣ "
      "ΑΠΟΤΜΗΣΗΣ ΚΑΙ ΜΕ ΦΟΡΑ ΠΡΟΣ ΤΟ ΜΕΡΟΣ ΤΟΥ ΤΜΗΜΑΤΟΣ ΠΟΥ ΘΑ ΑΠΟΤΜΗΘΕΙ.  ΤΟ ΤΕΛΕΥΤΑΙΟ ΣΗΜΕΙΟ ΠΟΥ "
      "ΘΑ ΕΙΣΑΧΘΕΙ ΠΡΕΠΕΙ ΝΑ ΣΥΜΠΙΠΤΕΙ ΜΕ ΤΟ ΠΡΩΤΟ ΓΙΑ ΝΑ ΚΛΕΙΝΕΙ ΤΟ ΠΟΛΥΓΩΝΟ.  ΣΤΗ ΣΥΝΕΧΕΙΑ "
      "ΔΙΔΕΤΑΙ ΤΟ ΕΜΒΑΔΟ ΤΗΣ ΑΠΟΤΜΗΣΗΣ.";
  through.extra = [](SXEDIOOUONHS& s) {
    s.EISAGVGH().KORYFES.clear();
    for (int i = 4; i <= 7; ++i) s.promptLabel(i)->visible = false;
  };
  Arming parallel;
  parallel.title = "ΚΑΤΑΤΜΗΣΗ ΠΟΛΥΓΩΝΟΥ ΜΕ ΠΑΡΑΛΛΗΛΗ ΕΥΘΕΙΑ ";
  parallel.captions = {"ΔΙΑΔΟΧΙΚΑ ΣΗΜΕΙΑ", "", "", "", "", ""};
  parallel.fields = 1;
  parallel.help =
      "ΔΙΔΟΝΤΑΙ ΔΕΞΙΟΣΤΡΟΦΑ ΤΑ ΔΙΑΔΟΧΙΚΑ ΣΗΜΕΙΑ ΤΟΥ ΠΟΛΥΓΩΝΟΥ.  ΤΟ ΤΕΛΕΥΤΑΙΟ ΣΗΜΕΙΟ ΠΟΥ ΘΑ "
      "ΕΙΣΑΧΘΕΙ ΠΡΕΠΕΙ ΝΑ ΣΥΜΠΙΠΤΕΙ ΜΕ ΤΟ ΠΡΩΤΟ ΓΙΑ ΝΑ ΚΛΕΙΝΕΙ ΤΟ ΠΟΛΥΓΩΝΟ.   ΣΤΗ ΣΥΝΕΧΕΙΑ "
      "ΔΙΔΟΝΤΑΙ ΤΑ ΔΥΟ ΣΗΜΕΙΑ ΠΟΥ ΟΡΙΖΟΥΝ ΤΗΝ ΠΑΡΑΛΛΗΛΗ ΕΥΘΕΙΑ.   ΕΠΙΣΗΣ ΔΙΔΕΤΑΙ ΤΟ ΕΜΒΑΔΟ ΤΟΥ "
      "ΤΜΗΜΑΤΟΣ ΠΟΥ ΘΑ ΑΠΟΤΜΗΘΕΙ.";
  parallel.extra = through.extra;
  return {
      {"KATATMDIERX", "KATATMDIERX", through, throughPoint, nullptr},
      {"KATATMPARAL", "KATATMPARAL", parallel, parallelPartition, nullptr},
  };
}

}  // namespace zenko::cogo
