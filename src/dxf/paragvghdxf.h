#pragma once
// The DXF export screen: scale, height labels, grid, and "ΠΑΡΑΓΩΓΗ".

#include "dxf/export.h"
#include "platform/desktop.h"

namespace zenko::dxf {

// The heights box of a plan's screen, offered only for a job with heights; the general data
// that cannot be read are said and the box left as it is.
void offerHeights(platform::Desktop& d, platform::Control& box);

class PARAGVGHDXF : public platform::Form {
 public:
  explicit PARAGVGHDXF(platform::Desktop& d);

  platform::Control Label1, Label2, Label3, Text1, Check1, Check2, Label4, Text2, Command1,
      Command2;

  void activate() override;
  void click(platform::Control& c) override;
  void lostFocus(platform::Control& c) override;
  bool closeBox() override;

  // What the controls ask of the export.
  ExportRequest request() const;

 private:
  void showGridSpacing();
};

}  // namespace zenko::dxf
