// WGS84 lists imported into ΕΓΣΑ87 work points (import-txt and import-raw with --crs): every
// point where cs2cs puts it, to the millimetre; bad latitudes and unknown codes change nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/all_screens.h"
#include "geo/crs.h"
#include "instruments/to_job.h"
#include "jobs/import_txt.h"
#include "jobs/lifecycle.h"
#include "jobs/sections.h"
#include "jobs/test_workspace.h"
#include "platform/desktop.h"

namespace zenko::testing {
namespace {

// Latitude, longitude in Greece (Athens, Thessaloniki, Heraklion) and a height or none.
struct Wgs {
  const char* name;
  double lat, lon;
  const char* height;
};
const Wgs kPoints[] = {{"S1", 37.971532, 23.726125, "850.5"},
                       {"P1", 40.632778, 22.947222, "12.25"},
                       {"P2", 35.338735, 25.144213, "OXI"}};

class CrsImport : public Workspace {
 protected:
  void SetUp() override {
    Workspace::SetUp();
    ASSERT_OK(jobs::initWorkspace(root_));
  }
  std::string txt(const std::string& name) const { return root_ + "ZENKO/QKTXT/" + name; }

  // Easting, northing of each point by cs2cs (EPSG:4326 takes latitude first), given the
  // same heights as the program (none is 0): a datum shift moves a point by millimetres a
  // hundred metres up.
  std::vector<std::array<double, 2>> expected() {
    std::string input;
    char buf[80];
    for (const Wgs& p : kPoints) {
      const double h = std::string(p.height) == "OXI" ? 0 : std::stod(p.height);
      std::snprintf(buf, sizeof buf, "%.9f %.9f %.3f\n", p.lat, p.lon, h);
      input += buf;
    }
    auto r = runProgram("cs2cs", {"-f", "%.6f", "EPSG:4326", "EPSG:2100"}, base_ + "/cs2cs", input);
    EXPECT_EQ(r.rc, 0) << r.err;
    std::vector<std::array<double, 2>> out;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream l(line);
      std::array<double, 2> v{};
      l >> v[0] >> v[1];
      out.push_back(v);
    }
    return out;
  }

  // The job's work points against cs2cs, in the order of kPoints, heights untouched.
  void expectPoints(const std::string& name) {
    auto ref = expected();
    ASSERT_EQ(ref.size(), std::size(kPoints));
    auto pts = jobs::READPOINTCOORDS(job(name));
    ASSERT_TRUE(pts.ok()) << pts.message();
    ASSERT_EQ(pts->size(), std::size(kPoints));
    for (size_t k = 0; k < ref.size(); ++k) {
      SCOPED_TRACE(kPoints[k].name);
      // A survey point, not degrees: Greece lies between 100 and 900 km east.
      EXPECT_GT((*pts)[k][0].num(), 100000);
      EXPECT_NEAR((*pts)[k][0].num(), ref[k][0], 0.001);
      EXPECT_NEAR((*pts)[k][1].num(), ref[k][1], 0.001);
      if (std::string(kPoints[k].height) == "OXI")
        EXPECT_EQ((*pts)[k][2].raw(), "OXI");
      else
        EXPECT_DOUBLE_EQ((*pts)[k][2].num(), std::stod(kPoints[k].height));
    }
  }
};

TEST_F(CrsImport, TextListInLatitudeLongitudeBecomesGreekGridPoints) {
  ASSERT_EQ(cli({"new", "ΕΡΓΟ"}).rc, 0);
  jobs::GeneralData g;
  g.options[2] = g.options[5] = true;  // from a text file, with heights
  ASSERT_OK(jobs::WRITEGENERAL(job(), g));
  std::string file;
  char buf[120];
  for (const Wgs& p : kPoints) {
    std::snprintf(buf, sizeof buf, "\"%s\",%.9f,%.9f,%s", p.name, p.lat, p.lon, p.height);
    file += std::string(buf) + "\r\n";
  }
  spit(txt("GPS.TXT"), file);

  auto r = cli({"import-txt", "ΕΡΓΟ", "GPS", "--crs", "EPSG:4326"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, jobs::importMessage(jobs::ImportResult{3, {}, {}}) + "\n");
  expectPoints("ΕΡΓΟ");

  // Refusals leave every file as it was; a point far from Greece is taken with a warning.
  struct Case {
    std::string file, crs;
    int rc;
    std::string err;
  };
  const Case cases[] = {
      {"\"P1\",38,23,1\r\n\"P2\",95,23,1\r\n", "EPSG:4326", 1,
       "Η ΓΡΑΜΜΗ 2 ΤΟΥ ΑΡΧΕΙΟΥ: ΤΟ ΓΕΩΓΡΑΦΙΚΟ ΠΛΑΤΟΣ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΠΟ -90 ΕΩΣ 90 ΜΟΙΡΕΣ. "
       "ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ\n"},
      {"\"P1\",38,23,1\r\n", "EPSG:999999", 1,
       "ΤΟ ΣΥΣΤΗΜΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ \"EPSG:999999\" ΔΕΝ ΕΙΝΑΙ ΓΝΩΣΤΟ ΣΤΗ ΒΑΣΗ ΤΟΥ PROJ\n"},
      {"\"P1\",38,23,1\r\n\"P2\",47,23,1\r\n", "EPSG:4326", 0, "ΠΡΟΣΟΧΗ: 1 ΣΗΜΕΙΑ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    spit(txt("BAD.TXT"), c.file);
    auto before = snapshot();
    auto b = cli({"import-txt", "ΕΡΓΟ", "BAD", "--crs", c.crs});
    EXPECT_EQ(b.rc, c.rc);
    if (c.rc != 0) {
      EXPECT_EQ(b.err, c.err);
      EXPECT_EQ(b.out, "");
      EXPECT_EQ(snapshot(), before);
    } else {
      EXPECT_EQ(b.err.rfind(c.err, 0), 0u) << b.err;
      auto pts = jobs::READPOINTCOORDS(job());
      ASSERT_TRUE(pts.ok());
      EXPECT_EQ(pts->size(), 2u);
    }
  }
  EXPECT_EQ(cli({"import-txt", "ΕΡΓΟ", "GPS", "--crs"}).rc, 2);
}

// The text import screen of the desktop program: its WGS84 box turns the list as --crs does.
TEST_F(CrsImport, TextImportScreenTakesWgs84WhenItsBoxIsTicked) {
  ASSERT_EQ(cli({"new", "ΕΡΓΟ"}).rc, 0);
  jobs::GeneralData g;
  g.options[2] = g.options[5] = true;
  ASSERT_OK(jobs::WRITEGENERAL(job(), g));
  // A header names the columns, so degrees are never taken for metres.
  std::string file = "Name,Latitude,Longitude,Height\r\n";
  char buf[120];
  for (const Wgs& p : kPoints) {
    std::snprintf(buf, sizeof buf, "\"%s\",%.9f,%.9f,%s", p.name, p.lat, p.lon, p.height);
    file += std::string(buf) + "\r\n";
  }
  spit(txt("GPS.TXT"), file);

  platform::RecordingPort port;
  platform::Desktop d(port);
  app::registerAllScreens(d);
  d.state.root = root_;
  d.state.jobName = "ΕΡΓΟ";
  d.start("DEDOMENATXT");
  ASSERT_TRUE(d.screen("DEDOMENATXT").control("Check1")->visible);
  ASSERT_OK(d.type("DEDOMENATXT", "Text1", "GPS"));
  // Unticked, the list is refused and nothing changes.
  auto before = snapshot();
  ASSERT_OK(d.click("DEDOMENATXT", "Command2"));
  EXPECT_EQ(port.messages, std::vector<std::string>{jobs::kMsgDegreesNeedSystem});
  EXPECT_EQ(snapshot(), before);

  port.messages.clear();
  d.show("DEDOMENATXT");
  ASSERT_OK(d.type("DEDOMENATXT", "Text1", "GPS"));
  ASSERT_OK(d.click("DEDOMENATXT", "Check1"));
  ASSERT_EQ(d.screen("DEDOMENATXT").control("Check1")->value, 1);
  ASSERT_OK(d.click("DEDOMENATXT", "Command2"));
  EXPECT_EQ(port.messages, std::vector<std::string>{jobs::importMessage({3, {}, {}})});

  // The same points, to the last digit, as the command line's --crs makes of the same file.
  ASSERT_EQ(cli({"new", "ΔΕΥΤΕΡΟ"}).rc, 0);
  ASSERT_OK(jobs::WRITEGENERAL(job("ΔΕΥΤΕΡΟ"), g));
  ASSERT_EQ(cli({"import-txt", "ΔΕΥΤΕΡΟ", "GPS", "--crs", "EPSG:4326"}).rc, 0);
  auto screen = jobs::READPOINTCOORDS(job("ΕΡΓΟ"));
  auto command = jobs::READPOINTCOORDS(job("ΔΕΥΤΕΡΟ"));
  ASSERT_TRUE(screen.ok() && command.ok());
  ASSERT_EQ(screen->size(), std::size(kPoints));
  ASSERT_EQ(command->size(), std::size(kPoints));
  for (size_t k = 0; k < std::size(kPoints); ++k) {
    EXPECT_GT((*screen)[k][0].num(), 100000);  // metres of the Greek grid, not degrees
    for (int c = 0; c < 3; ++c) EXPECT_EQ((*screen)[k][c].raw(), (*command)[k][c].raw());
  }
}

TEST_F(CrsImport, DelimitedListTakesLongitudeAsEastAndLatitudeAsNorth) {
  std::string file = "Point,East,North,Height\n";
  char buf[120];
  for (const Wgs& p : kPoints) {
    std::snprintf(buf, sizeof buf, "%s,%.9f,%.9f,%s\n", p.name, p.lon, p.lat,
                  std::string(p.height) == "OXI" ? "" : p.height);
    file += buf;
  }
  spit(txt("GPS.CSV"), file);
  auto r = cli({"import-raw", "ΕΡΓΟ", "GPS.CSV", "--crs", "EPSG:4326"});
  ASSERT_EQ(r.rc, 0) << r.err;
  EXPECT_EQ(r.err, "");
  expectPoints("ΕΡΓΟ");
  // The names are kept beside the job as for any instrument's list.
  EXPECT_EQ(slurp(instruments::ptsPath(job())), "1,S1,\r\n2,P1,\r\n3,P2,\r\n");

  // A latitude beyond the pole makes no job.
  spit(txt("BAD.CSV"), "Point,East,North\nA,23,38\nB,23,91\n");
  auto before = snapshot();
  auto b = cli({"import-raw", "ΝΕΟ", "BAD.CSV", "--crs", "EPSG:4326"});
  EXPECT_EQ(b.rc, 1);
  EXPECT_EQ(b.err, "ΓΡΑΜΜΗ 3: ΤΟ ΓΕΩΓΡΑΦΙΚΟ ΠΛΑΤΟΣ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΠΟ -90 ΕΩΣ 90 ΜΟΙΡΕΣ\n");
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(cli({"import-raw", "ΝΕΟ", "BAD.CSV", "--crs"}).rc, 2);
}

// Runs cs2cs on "lat lon h" lines and gives back its three numbers a line.
std::vector<std::array<double, 3>> cs2cs3(const std::string& base, const std::string& from,
                                          const std::string& to, const std::string& input) {
  auto r = runProgram("cs2cs", {"-f", "%.6f", from, to}, base + "/cs2cs", input);
  EXPECT_EQ(r.rc, 0) << r.err;
  std::vector<std::array<double, 3>> out;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::array<double, 3> v{};
    l >> v[0] >> v[1] >> v[2];
    out.push_back(v);
  }
  return out;
}

TEST_F(CrsImport, HeaderNamesTheColumnsAndTheKindOfHeight) {
  ASSERT_EQ(cli({"new", "ΕΡΓΟ"}).rc, 0);
  jobs::GeneralData g;
  g.options[2] = g.options[5] = true;
  ASSERT_OK(jobs::WRITEGENERAL(job(), g));
  // Whether PROJ here has the EGM2008 grid: only then does cs2cs change an orthometric height
  // on its way to the ellipsoid.
  auto probe = cs2cs3(base_, "EPSG:4326+3855", "EPSG:4979", "38 23.7 0\n");
  ASSERT_EQ(probe.size(), 1u);
  const bool geoid = std::fabs(probe[0][2]) > 1;
  EXPECT_EQ(geo::egm2008Available(), geoid);

  // Columns in an order no default would guess: height first, then longitude, then latitude.
  struct Case {
    std::string heightWord, from;
    bool needsGeoid;
  };
  const Case cases[] = {{"h", "EPSG:4979", false},
                        {"Ellipsoidal Height", "EPSG:4979", false},
                        {"H", "EPSG:4326+3855", true},
                        {"ortho", "EPSG:4326+3855", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heightWord);
    std::string file = c.heightWord + ",name,λ,φ\r\n", input;
    char buf[160];
    for (const Wgs& p : kPoints) {
      const char* h = std::string(p.height) == "OXI" ? "40.125" : p.height;
      std::snprintf(buf, sizeof buf, "%s,%s,%.9f,%.9f\r\n", h, p.name, p.lon, p.lat);
      file += buf;
      std::snprintf(buf, sizeof buf, "%.9f %.9f %s\n", p.lat, p.lon, h);
      input += buf;
    }
    spit(txt("HDR.TXT"), file);
    auto before = snapshot();
    auto r = cli({"import-txt", "ΕΡΓΟ", "HDR", "--crs", "EPSG:4326"});
    if (c.needsGeoid && !geoid) {
      EXPECT_EQ(r.rc, 1);
      EXPECT_EQ(r.err, std::string(geo::kMsgNoGeoid) + "\n");
      EXPECT_EQ(snapshot(), before);
      continue;
    }
    ASSERT_EQ(r.rc, 0) << r.err;
    auto ref = cs2cs3(base_, c.from, "EPSG:2100", input);
    auto pts = jobs::READPOINTCOORDS(job());
    ASSERT_TRUE(pts.ok()) << pts.message();
    ASSERT_EQ(pts->size(), ref.size());
    for (size_t k = 0; k < ref.size(); ++k) {
      EXPECT_GT((*pts)[k][0].num(), 100000);
      for (int a = 0; a < 3; ++a) EXPECT_NEAR((*pts)[k][a].num(), ref[k][a], 0.001) << k << a;
    }
  }

  // Degrees without a system, and headers that cannot be read, change nothing.
  const std::pair<std::string, std::vector<std::string>> refusals[] = {
      {"lat,lon\r\n38,23.7\r\n", {}},
      {"Latitude,Longitude,h\r\n38,23.7,5\r\n", {}},
      {"lat,E\r\n38,23.7\r\n", {"--crs", "EPSG:4326"}},
      {"lat,lon,h,H\r\n38,23.7,5,6\r\n", {"--crs", "EPSG:4326"}},
  };
  const std::string why[] = {jobs::kMsgDegreesNeedSystem, jobs::kMsgDegreesNeedSystem,
                             "Η ΕΠΙΚΕΦΑΛΙΔΑ ΤΟΥ ΑΡΧΕΙΟΥ ΟΝΟΜΑΖΕΙ ΓΕΩΓΡΑΦΙΚΟ ΠΛΑΤΟΣ ΧΩΡΙΣ ΜΗΚΟΣ. "
                             "ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ",
                             "Η ΕΠΙΚΕΦΑΛΙΔΑ ΤΟΥ ΑΡΧΕΙΟΥ ΟΝΟΜΑΖΕΙ ΔΥΟ ΣΤΗΛΕΣ ΥΨΟΜΕΤΡΟΥ. ΔΕΝ ΕΓΙΝΕ "
                             "ΚΑΜΙΑ ΑΛΛΑΓΗ"};
  for (size_t i = 0; i < std::size(refusals); ++i) {
    SCOPED_TRACE(refusals[i].first);
    spit(txt("DEG.TXT"), refusals[i].first);
    auto before = snapshot();
    std::vector<std::string> args{"import-txt", "ΕΡΓΟ", "DEG"};
    args.insert(args.end(), refusals[i].second.begin(), refusals[i].second.end());
    auto r = cli(args);
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, why[i] + "\n");
    EXPECT_EQ(snapshot(), before);
  }
  // The screen gives no system: the same refusal there.
  spit(txt("DEG.TXT"), "lat,lon\r\n38,23.7\r\n");
  auto r = jobs::importTxt(job(), "DEG");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.message(), jobs::kMsgDegreesNeedSystem);
}

}  // namespace
}  // namespace zenko::testing
