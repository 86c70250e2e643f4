#pragma once
// The devices the plan is drawn on (PDF, printer, preview image) need Qt; the screen and
// zenko-cli reach them through this table. The desktop program links them in; zenko-cli loads
// them as a module only when it plots, so its other commands start without the GUI libraries.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plot/sheet.h"
#include "text/result.h"

namespace zenko::plot {

struct PlotBackend {
  // The PDF of every sheet, each page the paper asked for; false with why on failure.
  bool (*pdf)(const Plan& plan, std::string& bytes, std::string& why);
  // The system print dialog, then every sheet at its scale; empty when printed or cancelled.
  std::string (*print)(const Plan& plan);
  // Sheet k, fitted into w x h pixels on grey, as 0xAARRGGBB words a row at a time.
  std::vector<std::uint32_t> (*preview)(const Plan& plan, int k, int w, int h);
};

inline constexpr const char* kPlotModuleFile = "zenko-plot.so";
inline constexpr const char* kPlotModuleEntry = "zenko_plot_module";

// Where the devices come from; asked on first use. Without one the plan cannot be drawn.
void setBackendLoader(std::function<const PlotBackend*()> loader);
const PlotBackend* backend();

inline constexpr const char* kMsgNoDevices = "Η ΕΚΤΥΠΩΣΗ ΔΕΝ ΕΙΝΑΙ ΔΙΑΘΕΣΙΜΗ ΣΕ ΑΥΤΗ ΤΗΝ ΕΓΚΑΤΑΣΤΑΣΗ";

// "ΑΠΟΘΗΚΕΥΣΗ PDF": the plan to ZENKO/QKFILE/NAME.PDF, replacing the old file in one step;
// returns the number of sheets.
Result<int> savePdf(const jobs::JobRef& job, const Request& req);
// The same for a plan already made.
Status savePdf(const Plan& plan, const std::string& path);

}  // namespace zenko::plot
