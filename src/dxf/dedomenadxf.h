#pragma once
// Points of a DXF drawing as the job's coordinates, opened from the general data like the
// text import: the file, its layers with their counts, the layers taken, the distance within
// which a text names a point, and whether the lines come too.

#include "dxf/import_dxf.h"
#include "platform/desktop.h"

namespace zenko::dxf {

class DEDOMENADXF : public platform::Form {
 public:
  explicit DEDOMENADXF(platform::Desktop& d);

  platform::Control Label1, Label2, Text1, Label4, List1, Label5, Text2, Label6, Text3, Check1,
      Label3, Command1, Command2, Command3;

  void activate() override;
  void click(platform::Control& c) override;
  void enterKey(platform::Control& c) override;
  void lostFocus(platform::Control& c) override;
  void selectRow(platform::Control& list, int row) override;
  bool closeBox() override;

 private:
  void showLayers();
  void browse();
  void backToGeneral();

  std::vector<std::string> layerNames_;  // the rows of List1
  std::string listedFile_;               // the file whose layers List1 shows
};

}  // namespace zenko::dxf
