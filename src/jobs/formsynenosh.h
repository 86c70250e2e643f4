#pragma once
// The join of two jobs into a new one, from the job manager's archive.

#include "platform/desktop.h"

namespace zenko::jobs {

class FORMSYNENOSH : public platform::Form {
 public:
  explicit FORMSYNENOSH(platform::Desktop& d);

  platform::Control Label4, Label1, Text1, Label2, Text2, Label3, Text3, AKYRO, SYNENOSH;

  void activate() override;
  void click(platform::Control& c) override;
  bool closeBox() override;
};

}  // namespace zenko::jobs
