#pragma once
// The solution screen: runs the solve procedure and hands its closure errors to the report.

#include "platform/desktop.h"

namespace zenko::solution {

class EPILYSH : public platform::Form {
 public:
  explicit EPILYSH(platform::Desktop& d);

  platform::Control Label1, Label2, Label3, Label4, Label5, Label7, Label8, Label9, Label6,
      Label10, Label11, Command1, Command2;

  void activate() override;
  void click(platform::Control& c) override;
  bool closeBox() override;

 private:
  void solve();
};

}  // namespace zenko::solution
