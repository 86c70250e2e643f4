#pragma once
// The drawing on the map, from the options screen: KML and GeoJSON beside the job file, unless
// the job's coordinates are in a local system.

#include "platform/desktop.h"

namespace zenko::geo {

class XARTHS : public platform::Form {
 public:
  explicit XARTHS(platform::Desktop& d);

  platform::Control Label1, Label2, Check1, Command1, Command2;

  void activate() override;
  void click(platform::Control& c) override;
  bool closeBox() override;
};

}  // namespace zenko::geo
