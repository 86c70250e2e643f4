#include "app/all_screens.h"

#include "dxf/paragvghdxf.h"
#include "jobs/anoigma.h"
#include "jobs/epiloges.h"
#include "jobs/fonto.h"
#include "jobs/formsaveas.h"
#include "jobs/naioxi.h"
#include "solution/epilysh.h"
#include "solution/sfalmata_kleisimatos.h"

namespace zenko::app {

namespace {
template <class T>
void add(platform::Desktop& d, const char* name) {
  d.registerScreen(name, [](platform::Desktop& desk) { return std::make_unique<T>(desk); });
}
}  // namespace

void registerAllScreens(platform::Desktop& d) {
  add<jobs::ANOIGMA>(d, "ANOIGMA");
  add<jobs::FONTO>(d, "FONTO");
  add<jobs::EPILOGES>(d, "EPILOGES");
  add<jobs::NAIOXI>(d, "NAIOXI");
  add<jobs::FORMSAVEAS>(d, "FORMSAVEAS");
  add<solution::EPILYSH>(d, "EPILYSH");
  add<solution::SFALMATAKLEISIMATOS>(d, "SFALMATAKLEISIMATOS");
  add<dxf::PARAGVGHDXF>(d, "PARAGVGHDXF");
}

}  // namespace zenko::app
