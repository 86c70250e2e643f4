/*
 * Keeps the one loader that supplies the Qt drawing devices and writes plans through it. The job
 * form of savePdf lays the plan out, writes it to the job's PDF path and returns the sheet count.
 */
#include "plot/backend.h"

#include "text/files.h"

namespace zenko::plot {

namespace {
// A function-local static, so the loader exists before anything sets or asks for it.
std::function<const PlotBackend*()>& loader() {
  static std::function<const PlotBackend*()> l;
  return l;
}
}  // namespace

void setBackendLoader(std::function<const PlotBackend*()> l) { loader() = std::move(l); }

// The loader is asked on every call; without one this gives nullptr, which savePdf turns into
// kMsgNoDevices.
const PlotBackend* backend() { return loader() ? loader()() : nullptr; }

Status savePdf(const Plan& plan, const std::string& path) {
  const PlotBackend* b = backend();
  if (!b) return Error{kMsgNoDevices};
  std::string bytes, why;
  if (!b->pdf(plan, bytes, why)) return Error{why};
  text::AtomicFile file(path);
  file.write(bytes);  // a failed write makes the commit fail and leaves the old file
  return file.commit();
}

Result<int> savePdf(const jobs::JobRef& job, const Request& req) {
  auto plan = loadPlan(job, req);
  if (!plan) return plan.error();
  if (auto st = savePdf(*plan, pdfPath(job)); !st) return st.error();
  return plan->sheetCount();
}

}  // namespace zenko::plot
