// Coordinates through PROJ: agreement with cs2cs, the transform command, and the KML and
// GeoJSON of a drawing parsed back.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "geo/crs.h"
#include "geo/map_export.h"
#include "jobs/lifecycle.h"
#include "jobs/test_workspace.h"

namespace zenko::testing {
namespace {

// Points of Greece in ΕΓΣΑ87 (Athens, Thessaloniki, Crete, Corfu).
const std::vector<std::array<double, 2>> kGreek = {
    {476000.125, 4205000.5}, {410500.75, 4498000.25}, {620000, 3900000}, {220000.5, 4390000}};

// Reads each line of text as up to three whitespace-separated numbers. Every line, blank ones
// included, yields one row, so the callers' size checks count lines. A field that is absent or
// unreadable stays 0, because the row starts zeroed: "1 2" gives {1, 2, 0}.
std::vector<std::array<double, 3>> numbers(const std::string& text) {
  std::vector<std::array<double, 3>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::array<double, 3> v{0, 0, 0};
    l >> v[0] >> v[1] >> v[2];
    out.push_back(v);
  }
  return out;
}

class Geo : public Workspace {
 protected:
  // Runs cs2cs as the reference for every expected value in this suite.
  std::vector<std::array<double, 3>> cs2cs(const std::string& from, const std::string& to,
                                           const std::string& input) {
    // Without -f, cs2cs writes geographic output as degrees, minutes and seconds, which numbers()
    // cannot read. "%.12f" gives plain decimals with digits to spare below the 1e-8 degree
    // tolerance used below.
    auto r = runProgram("cs2cs", {"-f", "%.12f", from, to}, base_ + "/cs2cs", input);
    EXPECT_EQ(r.rc, 0) << r.err;
    return numbers(r.out);
  }
};

TEST_F(Geo, TransformsAgreeWithCs2csToTheMillimetre) {
  std::string input;
  // std::to_string keeps six decimals, enough for the eighths and quarters in kGreek. The same
  // text goes to cs2cs and to the transform command, so both see identical input.
  for (auto p : kGreek) input += std::to_string(p[0]) + " " + std::to_string(p[1]) + "\n";
  auto ref = cs2cs("EPSG:2100", "EPSG:4326", input);
  ASSERT_EQ(ref.size(), kGreek.size());
  auto t = geo::Transformation::create("EPSG:2100", "EPSG:4326");
  ASSERT_TRUE(t.ok()) << t.message();
  // this-> is needed because the local named cli is already in scope inside its own initializer,
  // where plain cli would name the variable rather than the member.
  auto cli = this->cli({"transform", "--from", "EPSG:2100", "--to", "EPSG:4326"}, input);
  ASSERT_EQ(cli.rc, 0) << cli.err;
  EXPECT_EQ(cli.err, "");
  auto printed = numbers(cli.out);
  ASSERT_EQ(printed.size(), kGreek.size());
  // One degree of latitude is about 111 km, so 1e-8 degrees is about 1.1 mm.
  constexpr double kMm = 1e-8;  // degrees: about a millimetre
  std::string back;
  for (size_t k = 0; k < kGreek.size(); ++k) {
    SCOPED_TRACE(k);
    // With the default axis order the result is latitude then longitude, matching EPSG:4326 and
    // cs2cs.
    auto r = t->apply(kGreek[k][0], kGreek[k][1], 0);
    ASSERT_TRUE(r.ok());
    // EPSG:4326 is latitude first; Greece lies between 34 and 42 north, 19 and 30 east.
    EXPECT_GT((*r)[0], 34);
    EXPECT_LT((*r)[0], 42);
    EXPECT_GT((*r)[1], 19);
    EXPECT_LT((*r)[1], 30);
    EXPECT_NEAR((*r)[0], ref[k][0], kMm);
    EXPECT_NEAR((*r)[1], ref[k][1], kMm);
    EXPECT_NEAR(printed[k][0], ref[k][0], kMm);
    EXPECT_NEAR(printed[k][1], ref[k][1], kMm);
    char buf[80];
    // The reverse input is built from cs2cs's latitudes and longitudes, so the return leg starts
    // from reference values rather than from the program's own output. Each line gets a height of
    // 100.
    std::snprintf(buf, sizeof buf, "%.12f %.12f 100\n", ref[k][0], ref[k][1]);
    back += buf;
  }
  // And back, with a height, which a two-dimensional target keeps.
  auto ref2 = cs2cs("EPSG:4326", "EPSG:2100", back);
  auto cli2 = this->cli({"transform", "--from", "EPSG:4326", "--to", "EPSG:2100"}, back);
  ASSERT_EQ(cli2.rc, 0) << cli2.err;
  auto printed2 = numbers(cli2.out);
  ASSERT_EQ(printed2.size(), kGreek.size());
  for (size_t k = 0; k < kGreek.size(); ++k) {
    EXPECT_NEAR(printed2[k][0], ref2[k][0], 0.001);
    EXPECT_NEAR(printed2[k][1], ref2[k][1], 0.001);
    // PROJ's two directions need not invert each other to the millimetre; within a decimetre.
    EXPECT_NEAR(printed2[k][0], kGreek[k][0], 0.1);
    EXPECT_NEAR(printed2[k][1], kGreek[k][1], 0.1);
    // Exact equality: the height is passed through untouched, not recomputed.
    EXPECT_EQ(printed2[k][2], 100);
  }
}

TEST_F(Geo, BadInputIsRefusedFarPointsAreWarnedAbout) {
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int rc;
    std::string err;
  };
  // Each err is only a fragment; the loop checks that it appears somewhere in stderr.
  const Case cases[] = {
      {{"--from", "EPSG:4326", "--to", "EPSG:2100"}, "38 23\n95 23\n", 1,
       "ΓΡΑΜΜΗ 2: ΤΟ ΓΕΩΓΡΑΦΙΚΟ ΠΛΑΤΟΣ ΠΡΕΠΕΙ ΝΑ ΕΙΝΑΙ ΑΠΟ -90 ΕΩΣ 90 ΜΟΙΡΕΣ"},
      {{"--from", "EPSG:999999", "--to", "EPSG:2100"}, "1 2\n", 1, "\"EPSG:999999\" ΔΕΝ ΕΙΝΑΙ ΓΝΩΣΤΟ"},
      {{"--from", "EPSG:2100", "--to", "EPSG:4326"}, "1 2 x\n", 1, "ΓΡΑΜΜΗ 1: ΧΡΕΙΑΖΟΝΤΑΙ"},
      // Far outside Greece: transformed, and warned about.
      {{"--from", "EPSG:2100", "--to", "EPSG:4326"}, "476000 4205000\n2500000 4205000\n", 0,
       "ΠΡΟΣΟΧΗ: 1 ΣΗΜΕΙΑ ΒΡΙΣΚΟΝΤΑΙ ΠΟΛΥ ΕΞΩ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::vector<std::string> args = {"transform"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = cli(args, c.input);
    EXPECT_EQ(r.rc, c.rc);
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // A refusal prints no coordinates. The warned case still prints both lines, the far point
    // included.
    if (c.rc != 0) EXPECT_EQ(r.out, "");
    else EXPECT_EQ(numbers(r.out).size(), 2u);
  }
}

// Prints "P number lon lat height" and "L start end colour lon1 lat1 lon2 lat2" from a file.
const char* kParse = R"(
import json, sys, xml.etree.ElementTree as ET
path = sys.argv[1]
if path.endswith('.KML'):
    ns = {'k': 'http://www.opengis.net/kml/2.2'}
    doc = ET.parse(path).getroot().find('k:Document', ns)
    styles = {s.get('id'): s.find('k:LineStyle/k:color', ns).text for s in doc.findall('k:Style', ns)}
    for pm in doc.iter('{http://www.opengis.net/kml/2.2}Placemark'):
        name = pm.find('k:name', ns).text
        pt = pm.find('k:Point/k:coordinates', ns)
        if pt is not None:
            lon, lat = pt.text.split(',')
            h = pm.find('k:ExtendedData/k:Data/k:value', ns)
            print('P', name, lon, lat, h.text if h is not None else 'none')
        else:
            a, b = pm.find('k:LineString/k:coordinates', ns).text.split()
            s, e = name.split('-')
            print('L', s, e, styles[pm.find('k:styleUrl', ns).text[1:]], *a.split(','), *b.split(','))
else:
    for f in json.load(open(path))['features']:
        g, p = f['geometry'], f['properties']
        if g['type'] == 'Point':
            print('P', p['number'], *g['coordinates'], 'none' if p['height'] is None else p['height'])
        else:
            print('L', p['start'], p['end'], p['colour'], *g['coordinates'][0], *g['coordinates'][1])
)";

TEST_F(Geo, KmlAndGeoJsonHoldEveryLivePointAndLine) {
  ASSERT_OK(jobs::initWorkspace(root_));
  ASSERT_TRUE(jobs::openOrCreateJob(root_, "ΧΑΡΤΗΣ").ok());
  jobs::PointsTable p;
  // A rectangle about 10 m by 20 m near Athens, numbered 1 to 4 in append order.
  const double xy[4][2] = {{476000.125, 4205000.5}, {476010, 4205000.5}, {476010, 4205020}, {476000, 4205020}};
  for (int k = 0; k < 4; ++k) {
    auto& r = p.append();
    r.X = jobs::Field::number(xy[k][0]);
    r.Y = jobs::Field::number(xy[k][1]);
    // Point 2's height is the text "OXI", which the exports must write as no height.
    r.Z = k == 1 ? jobs::Field::text("OXI") : jobs::Field::number(10 + k);
    r.STATUS = jobs::Field::number(k == 2 ? 0 : 1);  // point 3 deleted
    r.LABELPOS = jobs::Field::number(1);
  }
  jobs::LinesTable l;
  const int lines[4][4] = {{1, 2, 192, 1}, {2, 3, 0xC00000, 1}, {3, 4, 0, 0}, {4, 4, 0, 1}};
  for (auto& x : lines) {
    auto& r = l.append();
    r.START = jobs::Field::number(x[0]);
    r.END = jobs::Field::number(x[1]);
    r.COLOUR = jobs::Field::number(x[2]);
    r.STATUS = jobs::Field::number(x[3]);
  }
  ASSERT_OK(jobs::WRITEDRAWING(job("ΧΑΡΤΗΣ"), p, l));
  // LonLat order makes apply return longitude first, as KML and GeoJSON store it.
  auto t = geo::Transformation::create("EPSG:2100", "EPSG:4326", geo::AxisOrder::LonLat);
  ASSERT_TRUE(t.ok());
  // Point numbers start at 1, so row k-1 of xy holds point k.
  auto lonlat = [&](int k) { return *t->apply(xy[k - 1][0], xy[k - 1][1], 0); };
  spit(base_ + "/parse.py", kParse);
  for (const char* cmd : {"export-kml", "export-geojson"}) {
    SCOPED_TRACE(cmd);
    auto r = cli({cmd, "ΧΑΡΤΗΣ"});
    ASSERT_EQ(r.rc, 0) << r.err;
    const bool kml = std::string(cmd) == "export-kml";
    const std::string path = jobPath("ΧΑΡΤΗΣ") + (kml ? ".KML" : ".GEOJSON");
    // Three live points (1, 2 and 4) and two lines.
    EXPECT_EQ(r.out, path + "\nPOINTS 3\nLINES 2\n");
    EXPECT_EQ(r.err, "");  // every point lies in Greece
    auto parsed = runProgram("/usr/bin/python3", {base_ + "/parse.py", path}, base_ + "/py");
    ASSERT_EQ(parsed.rc, 0) << parsed.err;
    std::istringstream in(parsed.out);
    std::vector<std::string> kinds;
    std::string kind;
    // Each record starts with its kind letter. The letter plus the point number or "start-end" is
    // stored, so the final comparison checks both membership and order.
    while (in >> kind) {
      kinds.push_back(kind);
      if (kind == "P") {
        int n;
        double lon, lat;
        std::string h;
        in >> n >> lon >> lat >> h;
        EXPECT_NEAR(lon, lonlat(n)[0], 1e-9) << n;
        EXPECT_NEAR(lat, lonlat(n)[1], 1e-9) << n;
        if (n == 2)
          EXPECT_EQ(h, "none");  // its height is "OXI"
        else
          EXPECT_DOUBLE_EQ(std::stod(h), n == 1 ? 10 : 13) << n;
        kinds.back() += std::to_string(n);
      } else {
        int s, e;
        std::string colour;
        double a[4];
        in >> s >> e >> colour >> a[0] >> a[1] >> a[2] >> a[3];
        // Only the first longitude and the last latitude are checked, as a spot check of both
        // ends.
        EXPECT_NEAR(a[0], lonlat(s)[0], 1e-9);
        EXPECT_NEAR(a[3], lonlat(e)[1], 1e-9);
        // Red stored as 192 (red in the low byte); blue as C00000.
        const std::string want = s == 1 ? (kml ? "ff0000C0" : "#C00000") : (kml ? "ffC00000" : "#0000C0");
        // KML colours are aabbggrr with alpha ff, and GeoJSON uses #rrggbb. Stored 192 is 0xC0 in
        // the low byte, giving ff0000C0 and #C00000. 0xC00000 gives ffC00000 and #0000C0.
        EXPECT_EQ(colour, want);
        kinds.back() += std::to_string(s) + "-" + std::to_string(e);
      }
    }
    // Deleted points and lines, and a line of length 0, are not on the map.
    EXPECT_EQ(kinds, (std::vector<std::string>{"P1", "P2", "P4", "L1-2", "L2-3"}));
  }
  // A point far east of Greece (a local system taken for ΕΓΣΑ87) is exported with a warning.
  p[4].X = jobs::Field::number(2500000);
  // The export still succeeds with rc 0, and the warning is only a prefix on stderr.
  ASSERT_OK(jobs::WRITEDRAWING(job("ΧΑΡΤΗΣ"), p, l));
  for (const char* cmd : {"export-kml", "export-geojson"}) {
    auto r = cli({cmd, "ΧΑΡΤΗΣ"});
    EXPECT_EQ(r.rc, 0) << r.err;
    // rfind at position 0 tests that stderr begins with the warning.
    EXPECT_EQ(r.err.rfind("ΠΡΟΣΟΧΗ: 1 ΣΗΜΕΙΑ ΒΡΙΣΚΟΝΤΑΙ ΠΟΛΥ ΕΞΩ", 0), 0u) << cmd << r.err;
  }
  // Exporting a job that does not exist fails with rc 1 and a not-found message.
  auto none = cli({"export-kml", "ΚΑΝΕΝΑ"});
  EXPECT_EQ(none.rc, 1);
  EXPECT_NE(none.err.find("ΔΕΝ ΒΡΕΘΗΚΕ"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace zenko::testing
