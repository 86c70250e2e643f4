#pragma once
// The closure error report: the four errors of the last solve, with the total linear error,
// the traverse length and their ratio; nothing when the four errors all round to 0.

#include "platform/desktop.h"
#include "solution/traverse.h"

namespace zenko::solution {

class SFALMATAKLEISIMATOS : public platform::Form {
 public:
  explicit SFALMATAKLEISIMATOS(platform::Desktop& d);

  platform::Control Label5, Label1, Label9, Label6, Label2, Label10, Label7, Label3, Label11,
      Label8, Label4, Label12, Command1;
  // Below the four errors: the total linear error, the traverse length and their ratio.
  platform::Control Label13, Label14, Label15, Label16, Label17, Label18, Label19, Label20;
  // The least-squares report of the same traverse.
  platform::Control Command2;

  // Handed over by the solve procedure; all 0 unless a traverse routine finished.
  ClosureErrors errors;

  void activate() override;
  void click(platform::Control& c) override;
  bool closeBox() override;

 private:
};

}  // namespace zenko::solution
