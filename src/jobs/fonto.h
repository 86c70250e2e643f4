#pragma once
// The full-screen background behind every job screen.

#include "platform/desktop.h"

namespace zenko::jobs {

class FONTO : public platform::Form {
 public:
  explicit FONTO(platform::Desktop& d);
};

}  // namespace zenko::jobs
