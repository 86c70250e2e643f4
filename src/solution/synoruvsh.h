#pragma once
// The least-squares report of the traverse, reached from the closure error report: the
// a-priori sigmas to edit, the variance test, every observation's residual, the adjusted
// stations with their ellipses, and the choice to draw the adjusted stations.

#include <optional>

#include "adjust/traverse_adjustment.h"
#include "platform/desktop.h"

namespace zenko::solution {

inline constexpr const char* kMsgBadAngleSigma =
    "Η ΤΥΠΙΚΗ ΑΠΟΚΛΙΣΗ ΤΗΣ ΓΩΝΙΑΣ ΘΕΛΕΙ ΑΡΙΘΜΟ ΜΕΓΑΛΥΤΕΡΟ ΑΠΟ 0";
inline constexpr const char* kMsgBadDistSigma =
    "Η ΤΥΠΙΚΗ ΑΠΟΚΛΙΣΗ ΤΗΣ ΑΠΟΣΤΑΣΗΣ ΘΕΛΕΙ ΑΡΙΘΜΟ 0 Ή ΜΕΓΑΛΥΤΕΡΟ";
inline constexpr const char* kMsgBadPpm = "ΤΑ ppm ΘΕΛΟΥΝ ΑΡΙΘΜΟ 0 Ή ΜΕΓΑΛΥΤΕΡΟ";
inline constexpr const char* kMsgZeroDistSigma =
    "Η ΑΠΟΣΤΑΣΗ ΘΕΛΕΙ ΤΥΠΙΚΗ ΑΠΟΚΛΙΣΗ Ή ppm ΜΕΓΑΛΥΤΕΡΑ ΑΠΟ 0";
inline constexpr const char* kMsgAdjustedStored =
    "ΟΙ ΣΤΑΣΕΙΣ ΤΗΣ ΟΔΕΥΣΗΣ ΚΑΙ ΤΑ ΣΗΜΕΙΑ ΤΟΥΣ ΜΠΗΚΑΝ ΣΤΟ ΣΧΕΔΙΟ ΜΕ ΤΙΣ ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΤΗΣ "
    "ΣΥΝΟΡΘΩΣΗΣ ΕΛΑΧΙΣΤΩΝ ΤΕΤΡΑΓΩΝΩΝ";

class SYNORUVSH : public platform::Form {
 public:
  explicit SYNORUVSH(platform::Desktop& d);

  // The a-priori sigmas and the button that computes with them.
  platform::Control Label1, Label2, Text1, Label3, Text2, Label4, Text3, Command1;
  // sigma0, degrees of freedom, the chi-square test and its interval.
  platform::Control Label5, Label6, Label7, Label8, Label9, Label10, Label11;
  // Why there are no figures: no traverse, no redundancy, data the adjustment refuses.
  platform::Control Label12;
  // The observations and the adjusted stations, each list under its header; the legend.
  platform::Control Label13, List1, Label14, List2, Label15;
  // Draw the adjusted stations; back to the closure report.
  platform::Control Command2, Command3;

  void activate() override;
  void click(platform::Control& c) override;
  bool closeBox() override;

 private:
  // The sigmas typed, or nothing after a message saying which is wrong.
  std::optional<adjust::Sigmas> typedSigmas();
  // Shows the adjustment with these sigmas; the adjusted stations when there is redundancy.
  std::optional<adjust::TraverseAdjustment> compute(const adjust::Sigmas& s);
  // The figures, or in their place the message why there are none.
  void showFigures(bool shown);
  void showNothing(const std::string& why);
  void store();
  void leave();
};

}  // namespace zenko::solution
