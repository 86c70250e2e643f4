#pragma once
// A copy of a job under a new name.

#include "platform/desktop.h"

namespace zenko::jobs {

class FORMSAVEAS : public platform::Form {
 public:
  explicit FORMSAVEAS(platform::Desktop& d);

  platform::Control Label1, Label3, Label2, Text1, AKYRO, DHMIOYRGIA;

  void activate() override;
  void click(platform::Control& c) override;
  bool closeBox() override;
};

}  // namespace zenko::jobs
