#pragma once
// The plot screen: scale, paper, orientation, heights, grid, a preview of the first sheet,
// "ΑΠΟΘΗΚΕΥΣΗ PDF", "ΕΚΤΥΠΩΣΗ" and "ΕΞΟΔΟΣ".

#include <memory>

#include "platform/desktop.h"
#include "plot/sheet.h"

namespace zenko::plot {

class EKTYPVSHSXEDIOY : public platform::Form {
 public:
  explicit EKTYPVSHSXEDIOY(platform::Desktop& d);

  platform::Control Label1, Label2, Label3, Text1, Label5;
  platform::ControlArray Option1;  // A4 ... A0
  platform::ControlArray Option2;  // portrait, landscape
  platform::Control Check1, Check2, Label4, Text2, Check3, Label6, Command1, Command2, Command3;

  void activate() override;
  void click(platform::Control& c) override;
  void lostFocus(platform::Control& c) override;
  bool closeBox() override;
  platform::Canvas* canvas() override { return canvas_.get(); }

  Request request() const;

 private:
  void showGridSpacing();
  // Lays the plan out again and shows its first sheet and its sheet count.
  void refresh();

  std::unique_ptr<platform::Canvas> canvas_;
};

}  // namespace zenko::plot
