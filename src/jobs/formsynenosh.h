#pragma once
// The join of two jobs into a new one, from the job manager's archive.

#include "platform/desktop.h"

namespace zenko::jobs {

class FORMSYNENOSH : public platform::Form {
 public:
  explicit FORMSYNENOSH(platform::Desktop& d);

  platform::Control Label4, Label1, Text1, Label2, Text2, Label3, Text3, AKYRO, SYNENOSH;
  // The catalogue as the job manager lists it, to pick the two jobs from.
  platform::Control Label5, List1;

  void activate() override;
  void click(platform::Control& c) override;
  void lostFocus(platform::Control& c) override;
  void selectRow(platform::Control& list, int row) override;
  bool closeBox() override;

 private:
  // The name field of the two jobs that has or last had the focus: a picked row goes there.
  platform::Control* pickInto_ = nullptr;
};

}  // namespace zenko::jobs
