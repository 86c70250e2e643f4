#pragma once
// The job options screen: the hub of a job.

#include "platform/desktop.h"

namespace zenko::jobs {

class EPILOGES : public platform::Form {
 public:
  explicit EPILOGES(platform::Desktop& d);

  platform::Control Label5, Label4, Label1, Label2, Text1, Label3, Text2, Command1, Command5,
      Command2, Command3, Command6, Command7, Command4, Label6;

  void activate() override;
  void click(platform::Control& c) override;
  bool closeBox() override;

 private:
  bool saveSite();
  bool leaveFor(const char* screen);
  bool exitToManager();

  bool siteUnreadable_ = false;  // the job file could not be read when the screen came up
};

// A screen reached from the options screen returns to it, which reloads the site data.
void backToOptions(platform::Desktop& d, const std::string& from);

}  // namespace zenko::jobs
