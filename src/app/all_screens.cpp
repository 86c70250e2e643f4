/*
 * Fills a desktop's screen registry and field rule so that any screen can open another by name.
 * Each registration maps a name to a factory that builds a new form bound to the desktop it is
 * given. The grid-entry screens share one class and differ only in the table each is built over.
 * The text-import screen is handed the coordinate-system helpers that import-txt also uses. main
 * calls registerAllScreens before the desktop starts its first screen.
 */
#include "app/all_screens.h"

#include "drawing/sxediooyonhs.h"
#include "dxf/dedomenadxf.h"
#include "dxf/paragvghdxf.h"
#include "entry/dedomenataxymetrikvnshmeivn.h"
#include "geo/crs.h"
#include "geo/xarths.h"
#include "instruments/dedomenaorganoy.h"
#include "entry/grid_screen.h"
#include "jobs/anoigma.h"
#include "jobs/dedomenatxt.h"
#include "jobs/epiloges.h"
#include "jobs/fonto.h"
#include "jobs/formsaveas.h"
#include "jobs/formsynenosh.h"
#include "jobs/genikadedomena.h"
#include "jobs/job_file.h"
#include "jobs/kleidvma.h"
#include "jobs/naioxi.h"
#include "plot/ektypvshsxedioy.h"
#include "solution/epilysh.h"
#include "solution/sfalmata_kleisimatos.h"
#include "solution/synoruvsh.h"

namespace zenko::app {

namespace {
// T must be constructible from a Desktop reference, and the factory builds a new T on every call
// rather than keeping one.
template <class T>
void add(platform::Desktop& d, const char* name) {
  d.registerScreen(name, [](platform::Desktop& desk) { return std::make_unique<T>(desk); });
}
}  // namespace

void registerAllScreens(platform::Desktop& d) {
  // No field may hold a text that the job file would read back as a marker or its end.
  d.fieldRule = [](const std::string& t) -> std::optional<std::string> {
    // The rule returns a message to refuse the text and nullopt to accept it; isStructureText
    // decides which texts collide with the job file's markers.
    if (jobs::isStructureText(t)) return jobs::msgStructureText(t);
    return std::nullopt;
  };
  add<jobs::ANOIGMA>(d, "ANOIGMA");
  add<jobs::FONTO>(d, "FONTO");
  add<jobs::EPILOGES>(d, "EPILOGES");
  add<jobs::NAIOXI>(d, "NAIOXI");
  add<jobs::KLEIDVMA>(d, "KLEIDVMA");
  add<jobs::FORMSAVEAS>(d, "FORMSAVEAS");
  add<jobs::FORMSYNENOSH>(d, "FORMSYNENOSH");
  add<jobs::GENIKADEDOMENA>(d, "GENIKADEDOMENA");
  // Each factory captures its table by address, so every table must outlive the desktop's
  // registry.
  for (const entry::GridScreenTable* t :
       {&entry::workPointsTable(), &entry::stationCoordsTable(), &entry::traverseObsTable(),
        &entry::branchTable()})
    d.registerScreen(t->name, [t](platform::Desktop& desk) {
      return std::make_unique<entry::GridScreen>(desk, *t);
    });
  add<entry::DEDOMENATAXYMETRIKVNSHMEIVN>(d, "DEDOMENATAXYMETRIKVNSHMEIVN");
  // The explicit unique_ptr<Form> return type converts the derived form's pointer; CrsSupport
  // hands the screen geo::importTransform and geo::msgOutsideArea, the same pair import-txt uses.
  d.registerScreen("DEDOMENATXT", [](platform::Desktop& desk) -> std::unique_ptr<platform::Form> {
    return std::make_unique<jobs::DEDOMENATXT>(
        desk, jobs::CrsSupport{geo::importTransform, geo::msgOutsideArea});
  });
  add<dxf::DEDOMENADXF>(d, "DEDOMENADXF");
  add<instruments::DEDOMENAORGANOY>(d, "DEDOMENAORGANOY");
  add<solution::EPILYSH>(d, "EPILYSH");
  add<solution::SFALMATAKLEISIMATOS>(d, "SFALMATAKLEISIMATOS");
  add<solution::SYNORUVSH>(d, "SYNORUVSH");
  add<dxf::PARAGVGHDXF>(d, "PARAGVGHDXF");
  add<plot::EKTYPVSHSXEDIOY>(d, "EKTYPVSHSXEDIOY");
  add<geo::XARTHS>(d, "XARTHS");
  add<drawing::SXEDIOOUONHS>(d, "SXEDIOOUONHS");
}

}  // namespace zenko::app
