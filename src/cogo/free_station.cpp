// Free station in the editor: the known points with their readings (and distances), one OK
// each, gathered like the corners of the area command; an OK without a point computes the
// station and adds it as a new point.
#include "adjust/free_station.h"

#include <cmath>
#include <optional>
#include <sstream>

#include "cogo/commands.h"
#include "cogo/construction.h"
#include "drawing/command_support.h"
#include "text/number.h"

namespace zenko::cogo {
namespace {

using drawing::Arming;
using drawing::SXEDIOOUONHS;

struct Entry {
  int point = 0;
  double hz = 0;
  std::optional<double> d;
};

// The list is the command's whole memory, kept in KORYFES as "P/HZ[/D]" entries joined by ";".
std::vector<Entry> entries(const std::string& list) {
  std::vector<Entry> out;
  std::stringstream ss(list);
  for (std::string item; std::getline(ss, item, ';');) {
    std::stringstream is(item);
    std::string p, hz, d;
    std::getline(is, p, '/');
    std::getline(is, hz, '/');
    std::getline(is, d, '/');
    Entry e;
    e.point = static_cast<int>(text::numberOr0(p));
    e.hz = text::numberOr0(hz);
    if (!d.empty()) e.d = text::numberOr0(d);
    out.push_back(e);
  }
  return out;
}

std::string format(const std::vector<Entry>& list) {
  std::string s;
  for (const Entry& e : list) {
    if (!s.empty()) s += ";";
    s += std::to_string(e.point) + "/" + text::formatShortest(e.hz);
    if (e.d) s += "/" + text::formatShortest(*e.d);
  }
  return s;
}

bool blank(const std::string& t) {
  return t.find_first_not_of(' ') == std::string::npos;
}

void showCount(SXEDIOOUONHS& s, size_t n) {
  s.Label2.caption = "ΓΝΩΣΤΑ : " + std::to_string(n);
}

void compute(Construction& c, const std::vector<Entry>& list) {
  SXEDIOOUONHS& s = c.screen();
  std::vector<adjust::FreeStationObs> obs;
  for (const Entry& e : list) {
    // The list was checked as it grew; the drawing may not have shrunk since, but a file
    // changed behind the editor's back is no reason to crash.
    if (e.point < 1 || e.point > c.N() || !c.live(e.point)) return;
    const XY p = c.at(e.point);
    obs.push_back({e.point, p.x, p.y, std::nullopt, e.hz, e.d, std::nullopt});
  }
  auto r = adjust::freeStation(obs, adjust::Sigmas{});
  if (!r) {
    s.Label8.caption = r.message();
    return;
  }
  if (!c.begin(1)) return;
  const XY st{r->X, r->Y};
  for (const auto& o : obs) c.aid(st, {o.X, o.Y});
  const int k = c.add(st);
  if (k == 0) return;
  using drawing::Str;
  std::string text = std::string("ΕΛΕΥΘΕΡΗ ΣΤΑΣΗ ") + std::to_string(k) +
                     " :   X = " + Str(text::roundTo(r->X, 3)) +
                     "    Y = " + Str(text::roundTo(r->Y, 3)) +
                     "    ΠΡΟΣΑΝΑΤΟΛΙΣΜΟΣ = " + Str(text::roundTo(r->orientation, 4));
  if (r->sigma0) text += "    Σ0 = " + Str(text::roundTo(*r->sigma0, 2));
  s.Label8.caption = text;
}

void step(Construction& c) {
  SXEDIOOUONHS& s = c.screen();
  auto& e = s.EISAGVGH();
  std::vector<Entry> list = entries(e.KORYFES);
  if (blank(s.Text1.text)) {
    // No point: the list is complete.
    e.KORYFES.clear();
    showCount(s, 0);
    if (!list.empty()) compute(c, list);
    return;
  }
  const int P = c.pointIn(1);
  // A point that is not there, or no reading: the input is ignored, as everywhere.
  if (P == 0 || !c.live(P) || blank(s.Text2.text)) return;
  Entry en{P, c.typed(2), std::nullopt};
  if (!blank(s.Text3.text)) {
    if (!(c.typed(3) > 0)) return;
    en.d = c.typed(3);
  }
  for (const Entry& x : list)
    if (x.point == P) {
      s.Label8.caption = adjust::kMsgPointTwice;
      return;
    }
  list.push_back(en);
  e.KORYFES = format(list);
  showCount(s, list.size());
}

void places(SXEDIOOUONHS& s) {
  s.Text2.width = 1000;
  s.Text3.width = 1000;
  s.EISAGVGH().KORYFES.clear();
}

}  // namespace

std::vector<drawing::Command> freeStationCommands() {
  Arming a;
  a.title = "ΕΛΕΥΘΕΡΗ ΣΤΑΣΗ";
  a.captions = {"ΓΝΩΣΤΑ : 0", "ΣΗΜΕΙΟ :", "ΑΝΑΓΝΩΣΗ :", "", "ΑΠΟΣΤΑΣΗ :", ""};
  a.fields = 3;
  a.help =
      "ΔΩΣΤΕ ΚΑΘΕ ΓΝΩΣΤΟ ΣΗΜΕΙΟ ΜΕ ΤΗΝ ΑΝΑΓΝΩΣΗ (ΚΑΙ ΤΗΝ ΑΠΟΣΤΑΣΗ) ΠΡΟΣ ΑΥΤΟ.  ΜΕ ΚΕΝΟ ΣΗΜΕΙΟ "
      "ΥΠΟΛΟΓΙΖΕΤΑΙ Η ΣΤΑΣΗ";
  a.extra = places;
  return {{"ELEYUERHSTASH", "ELEYUERHSTASH", a, [](SXEDIOOUONHS& s) { run(s, step); }, nullptr}};
}

}  // namespace zenko::cogo
