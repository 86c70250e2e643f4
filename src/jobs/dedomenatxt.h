#pragma once
// Coordinates from an instrument's text file, opened from the general data.

#include "platform/desktop.h"

namespace zenko::jobs {

class DEDOMENATXT : public platform::Form {
 public:
  explicit DEDOMENATXT(platform::Desktop& d);

  platform::Control Label1, Label2, Text1, Label3, Command1, Command2;

  void activate() override;
  void click(platform::Control& c) override;
  bool closeBox() override;

 private:
  void backToGeneral();
};

}  // namespace zenko::jobs
