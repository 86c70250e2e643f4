// The delivered template: what the export requires of it, checked line by line.
#include <algorithm>
#include <map>

#include "dxf_fixture.h"
#include "text/embedded.h"

namespace zenko::dxf {
namespace {

// One DXF group: a group code line followed by its value line.
struct Tag {
  std::string code, value;
};

// Pairs the lines two at a time. An odd last line is dropped: 5 lines give 2 tags, and the fifth
// line is ignored.
std::vector<Tag> tagsOf(const std::vector<std::string>& lines) {
  std::vector<Tag> tags;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) tags.push_back({lines[i], lines[i + 1]});
  return tags;
}

class DeliveredTemplate : public ::testing::Test {
 protected:
  void SetUp() override {
    // The template built into the program. A fatal assertion in SetUp skips the test body.
    auto t = embedded("ABMHTRA.DXF");
    ASSERT_TRUE(t.has_value());
    bytes = std::string(*t);
    lines = testing::dxfLines(bytes);
    tags = tagsOf(lines);
  }
  std::string bytes;
  std::vector<std::string> lines;
  std::vector<Tag> tags;

  std::string headerVar(const std::string& name, const std::string& code) const {
    for (size_t i = 0; i + 1 < tags.size(); ++i)
      if (tags[i].code == "9" && tags[i].value == name && tags[i + 1].code == code) return tags[i + 1].value;
    return "<none>";
  }
};

TEST_F(DeliveredTemplate, PlainWindows1253TextWithCrLf) {
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(bytes.find(','), std::string::npos);
  EXPECT_EQ(bytes.find('"'), std::string::npos);
  // Equal counts, plus every '\n' having a '\r' before it (checked next), mean every '\r' belongs
  // to a CR LF pair.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), std::count(bytes.begin(), bytes.end(), '\r'));
  for (size_t i = 0; i < bytes.size(); ++i)
    ASSERT_TRUE(bytes[i] != '\n' || (i > 0 && bytes[i - 1] == '\r')) << i;
  EXPECT_EQ(lines.size() % 2, 0u);
  EXPECT_EQ(headerVar("$ACADVER", "1"), "AC1015");
  EXPECT_EQ(headerVar("$DWGCODEPAGE", "3"), "ANSI_1253");
}

TEST_F(DeliveredTemplate, ExtentPlaceholdersInTheHeaderAndEntitiesOpenThenClose) {
  // Index of the first line equal to s, or lines.size() when there is none.
  auto at = [&](const std::string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
  // The first ENDSEC is taken as the end of the header section.
  const long endHeader = at("ENDSEC"), entities = at("ENTITIES");
  for (const char* p : {"XMIN", "YMIN", "XMAX", "YMAX"}) {
    EXPECT_GT(std::count(lines.begin(), lines.end(), p), 0) << p;
    EXPECT_LT(at(p), endHeader) << p;
  }
  EXPECT_EQ(headerVar("$EXTMIN", "10"), "XMIN");
  EXPECT_EQ(headerVar("$EXTMAX", "10"), "XMAX");
  ASSERT_LT(entities, static_cast<long>(lines.size()));
  // The line before ENTITIES must be the "2" code that names the section.
  EXPECT_EQ(lines[static_cast<size_t>(entities) - 1], "2");
  // Right after the exported entities: the end of their section, then the objects, then EOF.
  EXPECT_EQ(lines[static_cast<size_t>(entities) + 1], "0");
  EXPECT_EQ(lines[static_cast<size_t>(entities) + 2], "ENDSEC");
  EXPECT_GT(at("OBJECTS"), entities);
  EXPECT_EQ(lines.back(), "EOF");
}

TEST_F(DeliveredTemplate, HandlesStayBelowTheExportsAndTheSeedAboveThem) {
  std::vector<long> handles;
  // Handles are skipped until the first ENDSEC, so the header's code-5 value of $HANDSEED is not
  // counted as a handle.
  bool inHeader = true;
  for (const auto& t : tags) {
    if (t.code == "0" && t.value == "ENDSEC") inHeader = false;
    // Handle values are read as hexadecimal.
    if (!inHeader && (t.code == "5" || t.code == "105")) handles.push_back(std::stol(t.value, nullptr, 16));
  }
  ASSERT_FALSE(handles.empty());
  // 0x3E9 is 1001. With the 64 535 entities named below, 1001 + 64 535 = 65 536 = 0x10000, the
  // seed checked next.
  EXPECT_LT(*std::max_element(handles.begin(), handles.end()), 0x3E9);
  // The largest export writes fewer than 64 535 entities, so its handles are below 10000.
  EXPECT_EQ(headerVar("$HANDSEED", "5"), "10000");
  // Model space's block record is 5E, the owner every exported entity names.
  for (size_t i = 0; i + 2 < tags.size(); ++i) {
    if (tags[i].value == "BLOCK_RECORD" && tags[i + 1].code == "5" && tags[i + 1].value == "5E") {
      // The first code-2 tag at or after the record is its name.
      auto name = std::find_if(tags.begin() + static_cast<long>(i), tags.end(), [](const Tag& t) { return t.code == "2"; });
      ASSERT_NE(name, tags.end());
      EXPECT_EQ(name->value, "*Model_Space");
      return;
    }
  }
  // Reached only when no BLOCK_RECORD with handle 5E was found; a successful match returns above.
  ADD_FAILURE() << "no block record 5E";
}

TEST_F(DeliveredTemplate, EveryLayerAndStyleTheExportNames) {
  std::map<std::string, std::string> layers;  // name -> colour
  std::map<std::string, std::string> styles;  // name -> font
  std::string record, name;
  for (const auto& t : tags) {
    // record follows the latest 0 tag and name the latest 2 tag. A 62 or 3 is therefore credited
    // to the last name seen inside a LAYER or STYLE record.
    if (t.code == "0") record = t.value;
    if (t.code == "2") name = t.value;
    if (record == "LAYER" && t.code == "62") layers[name] = t.value;
    if (record == "STYLE" && t.code == "3") styles[name] = t.value;
  }
  struct Want {
    const char* layer;
    const char* colour;
    const char* font;  // "" where the name is a layer only
  } want[] = {
      {"ΚΑΝΑΒΟΣ", "8", ""},          {"ΣΗΜΕΙΑ", "7", ""},          {"ΚΥΚΛΟΙ", "7", ""},
      {"ΑΡΙΘΜΟΙ", "7", "arial.ttf"}, {"ΥΨΟΜΕΤΡΑ", "7", "arial.ttf"}, {"ΜΗΚΗ", "7", "arial.ttf"},
      {"ΤΙΤΛΟΣ", "7", "arial.ttf"},  {"ΛΙΣΤΑ", "7", "cour.ttf"},  // the list's columns need even widths
      {"ΓΡΑΜΜΕΣ ΜΑΥΡΕΣ", "7", ""},   {"ΓΡΑΜΜΕΣ ΚΟΚΚΙΝΕΣ", "1", ""}, {"ΓΡΑΜΜΕΣ MARGENTA", "6", ""},
      {"ΓΡΑΜΜΕΣ ΠΡΑΣΙΝΕΣ", "94", ""}, {"ΓΡΑΜΜΕΣ ΜΠΛΕ", "5", ""},    {"ΓΡΑΜΜΕΣ ΓΚΡΙ", "9", ""},
  };
  for (const auto& w : want) {
    // operator[] yields "" for a missing layer, so an absent layer fails as a colour mismatch
    // instead of throwing.
    EXPECT_EQ(layers[w.layer], w.colour) << w.layer;
    // Only entries with a non-empty font are also checked as a text style with the same name as
    // the layer.
    if (*w.font) {
      EXPECT_EQ(styles[w.layer], w.font) << w.layer;
    }
  }
}

}  // namespace
}  // namespace zenko::dxf
