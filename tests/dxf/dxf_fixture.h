/*
 * Builds throwaway jobs on disk for the DXF tests and reads exported DXF bytes back as entities.
 * TempRoot makes a fresh directory under the system temp directory and deletes it, with everything
 * in it, when it goes out of scope. P and L describe points and lines in a compact form.
 * pointsTable and linesTable turn them into the job's tables, and makeJob writes those tables into
 * a newly created job. entities decodes the bytes through dxfLines and then groups the code/value
 * pairs after the ENTITIES marker under the entity each one belongs to.
 */
#pragma once
// Tiny jobs written into a temporary root, and a reader of the ENTITIES section of a DXF.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "jobs/drawing_tables.h"
#include "jobs/folders.h"
#include "jobs/lifecycle.h"
#include "jobs/sections.h"
#include "text/codec.h"
#include "text/files.h"
#include "text/number.h"

namespace zenko::dxf::testing {

using jobs::Field;

class TempRoot {
 public:
  TempRoot() {
    // mkdtemp replaces the trailing six X's in place, so the template must be a writable buffer;
    // that is why a std::string is passed through data().
    std::string tmpl = (std::filesystem::temp_directory_path() / "zenko-dxf-XXXXXX").string();
    path_ = ::mkdtemp(tmpl.data());
    // The trailing slash lets callers append file and folder names straight onto path().
    path_ += '/';
  }
  ~TempRoot() {
    // The error_code overload keeps the destructor from throwing if the removal fails.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct P {
  double x, y;
  std::string z;  // a number, "OXI", or "" for an empty field
  int status = 1;
  int labelPos = 1;
};

struct L {
  int start, end;
  std::string colour;  // "" for no colour
  int status = 1;
};

// An empty string gives an empty field and the literal "OXI" stays text. Anything else goes
// through Field::numberText.
inline Field zField(const std::string& z) {
  if (z.empty()) return Field::empty();
  if (z == "OXI") return Field::text("OXI");
  return Field::numberText(z);
}

inline jobs::PointsTable pointsTable(const std::vector<P>& pts) {
  jobs::PointsTable t;
  for (const auto& p : pts) {
    auto& r = t.append();
    r.X = Field::number(p.x);
    r.Y = Field::number(p.y);
    r.Z = zField(p.z);
    r.STATUS = Field::number(p.status);
    r.LABELPOS = Field::number(p.labelPos);
  }
  return t;
}

inline jobs::LinesTable linesTable(const std::vector<L>& lines) {
  jobs::LinesTable t;
  for (const auto& l : lines) {
    auto& r = t.append();
    r.START = Field::number(l.start);
    r.END = Field::number(l.end);
    r.COLOUR = l.colour.empty() ? Field::empty() : Field::numberText(l.colour);
    r.STATUS = Field::number(l.status);
    // Both reserved columns get zero on every line.
    r.reserved5 = Field::number(0);
    r.reserved6 = Field::number(0);
  }
  return t;
}

// Exactly one of the two options is set: index 5 when heights is true, index 4 otherwise.
inline jobs::GeneralData general(bool heights) {
  jobs::GeneralData g;
  g.options[4] = !heights;
  g.options[5] = heights;
  return g;
}

// Creates the workspace (with the delivered template) and a job holding the drawing.
inline jobs::JobRef makeJob(const std::string& root, const std::string& name, bool heights,
                            const std::vector<P>& pts, const std::vector<L>& lines) {
  jobs::JobRef job{root, name};
  // Setup failures are recorded with EXPECT and do not stop the helper, so the job reference is
  // still returned.
  EXPECT_TRUE(jobs::initWorkspace(root).ok());
  auto opened = jobs::openOrCreateJob(root, name);
  EXPECT_TRUE(opened.ok()) << opened.message();
  // Starts from the general data the new job was created with and changes only options 4 and 5,
  // the same pair general() sets, so the rest of the template's values stay.
  auto g = jobs::READGENERAL(job);
  EXPECT_TRUE(g.ok());
  g->options[4] = !heights;
  g->options[5] = heights;
  EXPECT_TRUE(jobs::WRITEGENERAL(job, *g).ok());
  auto st = jobs::WRITEDRAWING(job, pointsTable(pts), linesTable(lines));
  EXPECT_TRUE(st.ok()) << st.message();
  return job;
}

struct Entity {
  std::string type;
  std::vector<std::pair<std::string, std::string>> groups;  // after the "0" / type pair
  // Returns the value of the first group with this code. A missing code yields a marker string
  // instead of throwing, so a failed comparison prints something readable.
  std::string value(const std::string& code) const {
    for (const auto& [c, v] : groups)
      if (c == code) return v;
    return "<missing " + code + ">";
  }
  double num(const std::string& code) const { return text::numberOr0(value(code)); }
  std::vector<std::string> codes() const {
    std::vector<std::string> out;
    for (const auto& g : groups) out.push_back(g.first);
    return out;
  }
};

// Lines of a DXF held as Windows-1253 with CR LF, decoded to UTF-8.
inline std::vector<std::string> dxfLines(const std::string& bytes) {
  // If the bytes do not decode, the failure is recorded and an empty line list is returned.
  auto utf8 = text::decodeCp1253(bytes);
  EXPECT_TRUE(utf8.has_value()) << "not Windows-1253";
  std::vector<std::string> out;
  if (!utf8) return out;
  for (auto l : text::splitLines(*utf8)) out.emplace_back(l);
  return out;
}

// The entities between the line "ENTITIES" and the end of that section.
inline std::vector<Entity> entities(const std::string& bytes) {
  auto lines = dxfLines(bytes);
  std::vector<Entity> out;
  size_t i = 0;
  while (i < lines.size() && lines[i] != "ENTITIES") ++i;
  // After the marker, lines come in pairs of group code and value. A "0" code starts a new entity
  // named by its value, "0"/"ENDSEC" ends the section, and any other pair joins the last entity.
  // Pairs before the first "0" are dropped, and so is a trailing unpaired line. For example, the
  // lines "0","LINE","8","0" give one LINE entity with the group ("8","0").
  for (++i; i + 1 < lines.size(); i += 2) {
    if (lines[i] == "0") {
      if (lines[i + 1] == "ENDSEC") break;
      out.push_back(Entity{lines[i + 1], {}});
    } else if (!out.empty()) {
      out.back().groups.emplace_back(lines[i], lines[i + 1]);
    }
  }
  return out;
}

}  // namespace zenko::dxf::testing
