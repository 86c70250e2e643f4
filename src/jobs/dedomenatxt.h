#pragma once
// Coordinates from an instrument's text file, opened from the general data.

#include <functional>
#include <string>

#include "jobs/import_txt.h"
#include "platform/desktop.h"

namespace zenko::jobs {

// Coordinates of another system into the job's, from the program that links the coordinate
// systems: the transformation for the system named (counting positions outside its area of
// use), and the warning for that count.
struct CrsSupport {
  std::function<TransformFor(const std::string& crs, int& outside)> transformFor;
  std::function<std::string(int outside, const std::string& crs)> outsideMessage;
};

class DEDOMENATXT : public platform::Form {
 public:
  // Without `crs` the list's numbers are the job's own and the WGS84 box is not offered.
  explicit DEDOMENATXT(platform::Desktop& d, CrsSupport crs = {});

  platform::Control Label1, Label2, Text1, Label3, Command1, Command2, Check1;

  void activate() override;
  void click(platform::Control& c) override;
  bool closeBox() override;

 private:
  void backToGeneral();

  CrsSupport crs_;
};

}  // namespace zenko::jobs
