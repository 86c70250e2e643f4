/*
 * Adjusts the job's traverse by least squares with the a priori sigmas typed on the screen. It
 * shows the adjustment's figures and its observation and station rows, and can write the adjusted
 * station coordinates into the drawing. compute reads the general data and traverse observations
 * and adjusts them. It then either fills the figures or hides them behind one reason, through
 * showNothing. store recomputes with the typed sigmas and hands every adjusted station to
 * solveProcedure, which rebuilds the drawing from them. activate always recomputes, and leaving
 * returns to the closure report.
 */
#include "solution/synoruvsh.h"

#include <cmath>
#include <utility>

#include "jobs/job_file.h"
#include "solution/adjustment_report.h"
#include "solution/solve.h"
#include "text/number.h"

namespace zenko::solution {

using platform::ControlKind;

namespace {

constexpr int kRed = 0x0000C0;

// A sigma typed: one number, a decimal comma allowed.
std::optional<double> typedNumber(const std::string& s) {
  // readWholeNumber refuses a text that is not one number. Infinities are refused as well, so
  // every sigma passed on is finite.
  auto v = text::readWholeNumber(text::decimalComma(s));
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

// The three fields as sigmas, or the message that says which is wrong.
Result<adjust::Sigmas> sigmasOf(const std::string& angle, const std::string& dist,
                                const std::string& ppm) {
  // The fields are checked as angle, distance, then ppm, so only the first bad field is named. The
  // angle sigma must be above 0. Distance mm and ppm may each be 0 but not both: 0 mm with 2 ppm
  // passes, while 0 with 0 gives kMsgZeroDistSigma.
  auto a = typedNumber(angle), m = typedNumber(dist), p = typedNumber(ppm);
  if (!a || *a <= 0) return Error{kMsgBadAngleSigma};
  if (!m || *m < 0) return Error{kMsgBadDistSigma};
  if (!p || *p < 0) return Error{kMsgBadPpm};
  if (*m + *p <= 0) return Error{kMsgZeroDistSigma};
  adjust::Sigmas s;
  s.angleCc = *a;
  s.distMm = *m;
  s.ppm = *p;
  return s;
}

}  // namespace

SYNORUVSH::SYNORUVSH(platform::Desktop& d)
    : Form(d, "SYNORUVSH"),
      Label1(*this, "Label1", ControlKind::Label),
      Label2(*this, "Label2", ControlKind::Label),
      Text1(*this, "Text1", ControlKind::TextBox),
      Label3(*this, "Label3", ControlKind::Label),
      Text2(*this, "Text2", ControlKind::TextBox),
      Label4(*this, "Label4", ControlKind::Label),
      Text3(*this, "Text3", ControlKind::TextBox),
      Command1(*this, "Command1", ControlKind::Button),
      Label5(*this, "Label5", ControlKind::Label),
      Label6(*this, "Label6", ControlKind::Label),
      Label7(*this, "Label7", ControlKind::Label),
      Label8(*this, "Label8", ControlKind::Label),
      Label9(*this, "Label9", ControlKind::Label),
      Label10(*this, "Label10", ControlKind::Label),
      Label11(*this, "Label11", ControlKind::Label),
      Label12(*this, "Label12", ControlKind::Label),
      Label13(*this, "Label13", ControlKind::Label),
      List1(*this, "List1", ControlKind::ListBox),
      Label14(*this, "Label14", ControlKind::Label),
      List2(*this, "List2", ControlKind::ListBox),
      Label15(*this, "Label15", ControlKind::Label),
      Command2(*this, "Command2", ControlKind::Button),
      Command3(*this, "Command3", ControlKind::Button) {
  caption = "ΣΥΝΟΡΘΩΣΗ ΕΛΑΧΙΣΤΩΝ ΤΕΤΡΑΓΩΝΩΝ";
  width = 12600;
  height = 9480;

  Label1.caption = "ΤΥΠΙΚΕΣ ΑΠΟΚΛΙΣΕΙΣ ΜΕΤΡΗΣΕΩΝ (A PRIORI)";
  Label1.setGeometry(360, 240, 7200, 300);
  Label1.font = {"Arial", 10, true};
  Label2.caption = "ΓΩΝΙΑ  cc :";
  Label2.setGeometry(360, 700, 1500, 300);
  Text1.setGeometry(1860, 640, 960, 360);
  Label3.caption = "ΑΠΟΣΤΑΣΗ  mm :";
  Label3.setGeometry(3060, 700, 1860, 300);
  Text2.setGeometry(4920, 640, 960, 360);
  Label4.caption = "ppm :";
  Label4.setGeometry(6120, 700, 720, 300);
  Text3.setGeometry(6840, 640, 960, 360);
  for (auto* t : {&Text1, &Text2, &Text3}) {
    t->maxLength = 12;
    t->font = {"Courier New", 10, true};
    t->alignment = 1;
  }
  Text1.numberField("ΓΩΝΙΑ cc", false);
  Text2.numberField("ΑΠΟΣΤΑΣΗ mm", false);
  Text3.numberField("ppm", false);
  Command1.caption = "ΥΠΟΛΟΓΙΣΜΟΣ";
  Command1.setGeometry(8400, 580, 2880, 480);
  Command1.font = {"Arial", 10, true};

  // The figures: a caption, its value beside it.
  Label5.caption = "ΤΥΠΙΚΟ ΣΦΑΛΜΑ ΜΟΝΑΔΑΣ ΒΑΡΟΥΣ σ0 (A POSTERIORI) :";
  Label7.caption = "ΒΑΘΜΟΙ ΕΛΕΥΘΕΡΙΑΣ :";
  Label9.caption = "ΕΛΕΓΧΟΣ χ² (95 %) :";
  // The figure rows fall at 1260, 1620 and 1980. Label11, placed at 1980, shows the χ² interval
  // beside the test's row.
  int top = 1260;
  const std::pair<platform::Control*, platform::Control*> figures[] = {
      {&Label5, &Label6}, {&Label7, &Label8}, {&Label9, &Label10}};
  for (auto [cap, val] : figures) {
    cap->setGeometry(360, top, 5160, 300);
    cap->font = {"Arial", 9, true};
    val->setGeometry(5520, top, 1560, 300);
    val->font = {"Courier New", 10, true};
    val->alignment = 1;
    top += 360;
  }
  Label11.setGeometry(7320, 1980, 4920, 300);
  Label11.font = {"Courier New", 9, false};

  Label12.setGeometry(360, 2340, 11880, 330);
  Label12.font = {"Arial", 10, true};
  Label12.foreColour = kRed;
  // Label12 holds the reason nothing is shown. showFigures always makes it visible exactly when
  // the figures are not.
  Label12.visible = false;

  Label13.caption = observationsHeader();
  // The list draws its rows a frame and a margin in from its edge: 4 pixels.
  Label13.setGeometry(420, 2700, 11820, 270);
  List1.setGeometry(360, 2970, 11880, 2520);
  Label14.caption = stationsHeader();
  Label14.setGeometry(420, 5640, 11820, 270);
  List2.setGeometry(360, 5910, 11880, 1800);
  for (auto* c : {&Label13, &List1, &Label14, &List2}) c->font = {"Courier New", 9, false};
  // The headers stay on one line so their columns stand over the lists' fixed-width rows.
  for (auto* c : {&Label13, &Label14}) c->wrap = false;
  Label15.caption = std::string(kFlagMark) +
                    " : Η ΜΕΤΡΗΣΗ ΜΕ ΤΟ ΜΕΓΑΛΥΤΕΡΟ ΤΥΠΟΠΟΙΗΜΕΝΟ ΣΦΑΛΜΑ w ΟΤΑΝ Ο ΕΛΕΓΧΟΣ ΑΠΟΤΥΓΧΑΝΕΙ"
                    "   (v : ΣΥΝΟΡΘΩΜΕΝΗ ΜΕΙΟΝ ΜΕΤΡΗΜΕΝΗ ΤΙΜΗ)";
  Label15.setGeometry(360, 7770, 11880, 300);
  Label15.font = {"Arial", 8, false};

  Command2.caption = "ΣΥΝΟΡΘΩΜΕΝΕΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΟ ΣΧΕΔΙΟ";
  Command2.setGeometry(1080, 8340, 5400, 660);
  Command2.font = {"Arial", 9, true};
  Command3.caption = "ΕΞΟΔΟΣ";
  Command3.setGeometry(7440, 8340, 3600, 660);
  Command3.font = {"Arial", 10, true};

  // The fields start from the defaults of adjust::Sigmas, the same values activate falls back to.
  const adjust::Sigmas defaults;
  Text1.text = text::formatShortest(defaults.angleCc);
  Text2.text = text::formatShortest(defaults.distMm);
  Text3.text = text::formatShortest(defaults.ppm);
}

std::optional<adjust::Sigmas> SYNORUVSH::typedSigmas() {
  auto s = sigmasOf(Text1.text, Text2.text, Text3.text);
  // The reason is shown as a message and the caller computes nothing.
  if (!s) {
    desktop().message(s.message());
    return std::nullopt;
  }
  return *s;
}

void SYNORUVSH::showFigures(bool shown) {
  Label12.visible = !shown;
  for (auto* c : {&Label5, &Label6, &Label7, &Label8, &Label9, &Label10, &Label11, &Label13, &List1,
                  &Label14, &List2, &Label15})
    c->visible = shown;
}

void SYNORUVSH::showNothing(const std::string& why) {
  Label12.caption = why;
  showFigures(false);
  List1.items.clear();
  List2.items.clear();
  // Nothing can be stored from a failed computation; only a successful compute enables Command2
  // again.
  Command2.enabled = false;
}

std::optional<adjust::TraverseAdjustment> SYNORUVSH::compute(const adjust::Sigmas& s) {
  auto& d = desktop();
  const jobs::JobRef job{d.state.root, d.state.jobName};
  auto g = jobs::READGENERAL(job);
  if (!g) {
    showNothing(g.message());
    return std::nullopt;
  }
  auto recs = jobs::READTRAVERSEOBS(job);
  if (!recs) {
    showNothing(recs.message());
    return std::nullopt;
  }
  auto a = adjust::adjustTraverse(*g, *recs, s);
  if (!a) {
    showNothing(a.message());
    return std::nullopt;
  }
  // Without redundancy the figures would be zeros that say nothing.
  if (a->dof <= 0) {
    showNothing(adjust::kMsgNoRedundancy);
    return std::nullopt;
  }
  // texts[1] is the station count from the general data, read as 0 when it is not a number.
  // adjustmentTexts uses it to name the closing leg and the closing angle.
  auto t = adjustmentTexts(*a, static_cast<int>(text::numberOr0(g->texts[1])));
  showFigures(true);
  Label6.caption = t.sigma0;
  Label8.caption = t.dof;
  Label10.caption = t.chi2Result;
  // A passed test, or a result with no verdict in chi2Pass, is not drawn red.
  Label10.foreColour = a->chi2Pass.value_or(true) ? -1 : kRed;
  Label11.caption = t.chi2Interval;
  List1.items = std::move(t.observations);
  // The observations list selects the row of the observation the test points at, as a->flagged
  // gives it.
  List1.listIndex = a->flagged;
  List2.items = std::move(t.stations);
  // The stations list keeps no selection from an earlier computation.
  List2.listIndex = -1;
  // Storing writes the job's drawing, so the button stays disabled for a read-only job.
  Command2.enabled = !d.state.readOnly;
  return std::move(*a);
}

void SYNORUVSH::activate() {
  // The data may have changed since this screen was last shown: always computed afresh, with
  // the sigmas shown, or the defaults where what is shown is no longer a valid entry.
  auto s = sigmasOf(Text1.text, Text2.text, Text3.text);
  // For example, after a field was cleared, the defaults are both used and written back, so the
  // screen shows the sigmas behind its figures.
  if (!s) {
    s = adjust::Sigmas{};
    Text1.text = text::formatShortest(s->angleCc);
    Text2.text = text::formatShortest(s->distMm);
    Text3.text = text::formatShortest(s->ppm);
  }
  compute(*s);
  desktop().setFocus(Command3);
}

void SYNORUVSH::store() {
  auto& d = desktop();
  auto s = typedSigmas();
  if (!s) return;
  // What is stored is what the screen then shows, computed from the file as it is now.
  auto a = compute(*s);
  // compute has already put the reason in Label12. It is repeated as a message because this was a
  // request to store.
  if (!a) {
    d.message(Label12.caption);
    return;
  }
  std::vector<StationXY> moved;
  // Every adjusted station is passed by its number. solveProcedure refuses them unchanged unless
  // the job is solved from traverse observations, and gives kMsgNoResults for a station outside 1
  // to the station count.
  for (const auto& st : a->stations) moved.push_back({st.station, st.X, st.Y});
  auto r = solveProcedure(jobs::JobRef{d.state.root, d.state.jobName}, moved);
  for (const auto& m : r.messages) d.message(m);
  // The confirmation follows only when the drawing was actually replaced. Otherwise the messages
  // from solveProcedure stand alone.
  if (r.written) d.message(kMsgAdjustedStored);
}

void SYNORUVSH::leave() {
  // Back to the closure report, which goes on to the options screen when it has nothing to say.
  auto& d = desktop();
  d.hide(name());
  // The report's activate runs again and formats the errors it still holds.
  d.show("SFALMATAKLEISIMATOS");
}

void SYNORUVSH::click(platform::Control& c) {
  if (&c == &Command1) {
    // When a sigma is refused nothing is recomputed, and the figures shown stay those of the last
    // computation.
    if (auto s = typedSigmas()) compute(*s);
  } else if (&c == &Command2) {
    store();
  } else if (&c == &Command3) {
    leave();
  }
}

bool SYNORUVSH::closeBox() {
  leave();
  return true;
}

}  // namespace zenko::solution
