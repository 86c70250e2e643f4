#pragma once
// The general data screen: kind of data, survey and traverse, the job size and the
// constraint coordinates; its OK opens the entry screens the choices call for.

#include <optional>
#include <string>

#include "jobs/keyboard_job.h"
#include "jobs/sections.h"
#include "platform/desktop.h"

namespace zenko::jobs {

// The layout rule: which options, fields and traverse pictures the set options call for. The
// screen shows by it, and an import that makes general data stores by it what the screen would.
VisibleData layoutFor(const GeneralData& g);

// An import screen opened from the general data takes its place, the background held still;
// gives the text folder as its caption names it (no closing separator).
std::string comeFromGeneral(platform::Desktop& d);

// An import screen opened from the general data goes back to it (it reloads itself from the
// job file, so it shows what was stored), or to the options screen where it is not registered.
void backToGeneral(platform::Desktop& d, const std::string& from);

// The system's file dialog opened in the text folder; a file of that folder comes back by its
// bare name, as one typed in the name field. None: cancelled.
std::optional<std::string> chooseTextFile(platform::Desktop& d, const std::string& title,
                                          const std::string& filter);

class GENIKADEDOMENA : public platform::Form {
 public:
  explicit GENIKADEDOMENA(platform::Desktop& d);

  // Frames, in the order of the groups: data, survey, traverse data, traverse, constraints,
  // job size, constraint points.
  platform::ControlArray Frame1;
  platform::ControlArray Option1, Label1, Text1;
  platform::Control Check1, Label2, Command1, Command2;
  // Beside the kinds of data: the data from an instrument's file, by a screen of their own.
  platform::Control Command3;
  platform::Control Picture1, Picture2, Picture3, Picture4, Picture5, Picture6, Picture7, Picture8;

  void activate() override;
  void click(platform::Control& c) override;
  void lostFocus(platform::Control& c) override;
  bool closeBox() override;

  // The layout rule: which options, fields and pictures the set options call for.
  void applyLayout();

 private:
  platform::Control& picture(int k);  // 1 to 8
  void showFrames();
  GeneralData general() const;
  VisibleData visibility();
  bool fieldsAreNumbers();
  bool storeGeneral();
  void storeAndContinue();
  void fromInstrumentFile();
  void cancel();
};

// Pictures 1 to 6 and 8 belong to the traverse kinds 9 to 14 and 17 (section 3 keeps them in
// this order); picture 7 shows a branch.
inline constexpr int kKindPictures[kPictureCount] = {1, 2, 3, 4, 5, 6, 8};

// What the entry screens can store (work points: kMaxWorkPoints); larger counts are refused on
// OK with a message. A count the job file cannot keep could never be stored.
inline constexpr int kMaxEntryRows = kMaxTraverseRecords;  // traverse stations, branch vertices

}  // namespace zenko::jobs
