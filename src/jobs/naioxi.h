#pragma once
// Confirmation before a job is deleted.

#include "platform/desktop.h"

namespace zenko::jobs {

class NAIOXI : public platform::Form {
 public:
  explicit NAIOXI(platform::Desktop& d);

  platform::Control Label2, Label1, OXI, NAI;

  void activate() override;
  void click(platform::Control& c) override;
  bool closeBox() override;
};

}  // namespace zenko::jobs
