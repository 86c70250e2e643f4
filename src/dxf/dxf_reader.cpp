/*
 * Reads a DXF file's text into the layers, vertices, segments and texts of DxfContent. readDxf
 * refuses binary or non-DXF bytes, then lets dxflib parse the text and call back into Collector
 * for each table entry and entity in file order. Collector keeps the state of an open polyline
 * across those callbacks, so each callback first ends any polyline before it. After parsing,
 * finish closes the last polyline. Strings go through decodeDxfString, which accepts UTF-8 or
 * Windows-1253 and expands \U+ escapes, and texts from MTEXT also go through plainMText.
 * findDxfFile turns a typed name into a path.
 */
#include "dxf/dxf_reader.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cstdio>
#include <sstream>
#include <unordered_map>

#include "jobs/folders.h"
#include "text/codec.h"
#include "text/files.h"

namespace zenko::dxf {
namespace {

bool validUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();)
    if (!text::nextCodePoint(s, i)) return false;
  return true;
}

// Files of release 2007 on are UTF-8; older ones, ours among them, the Greek code page. CAD
// programs also write characters outside the code page as \U+XXXX.
std::string decodeDxfString(std::string_view raw) {
  // Bytes that are not valid UTF-8 are read as Windows-1253; if that fails too, the string becomes
  // empty.
  std::string s = validUtf8(raw) ? std::string(raw)
                                 : text::decodeCp1253(raw).value_or(std::string());
  if (s.find("\\U+") == std::string::npos) return s;
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // An escape needs seven characters: the backslash, U, +, and four hex digits. "\U+0041"
    // becomes the UTF-8 of 0x41; i += 6 plus the loop's ++i then steps past all seven.
    if (s.compare(i, 3, "\\U+") == 0 && i + 7 <= s.size()) {
      char32_t c = 0;
      bool hex = true;
      for (size_t k = i + 3; k < i + 7; ++k) {
        char h = s[k];
        int v = h >= '0' && h <= '9' ? h - '0'
                : h >= 'A' && h <= 'F' ? h - 'A' + 10
                : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                       : -1;
        // Any non-hex digit cancels the escape, so the backslash is copied as it is and the rest
        // follows one character at a time.
        if (v < 0) hex = false;
        c = c * 16 + static_cast<char32_t>(v < 0 ? 0 : v);
      }
      if (hex) {
        text::appendUtf8(out, c);
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The visible characters of an MTEXT: paragraph breaks become blanks, formatting codes and
// grouping braces go.
std::string plainMText(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // Unescaped braces only group formatting and are dropped.
    if (c == '{' || c == '}') continue;
    if (c == '\\' && i + 1 < s.size()) {
      char k = s[i + 1];
      // A paragraph break (\P), \X or a non-breaking space (\~) each become one blank.
      if (k == 'P' || k == 'X' || k == '~') {
        out += ' ';
        ++i;
      } else if (k == '\\' || k == '{' || k == '}') {
        out += k;
        ++i;
      } else if (std::string_view("ACcFfHQTWpLlOoKk").find(k) != std::string_view::npos) {
        // Codes that take a value run to the next ';', and the loop's ++i passes it, so
        // "\H2.5;ABC" gives "ABC". Codes with no value drop just their letter, so "\LABC\l" gives
        // "ABC". With no ';' left, only the letter goes.
        size_t semi = s.find(';', i);
        bool takesValue = std::string_view("ACcFfHQTWp").find(k) != std::string_view::npos;
        i = takesValue && semi != std::string_view::npos ? semi : i + 1;
      } else {
        // For an unknown code the backslash is kept, and the next character is read on the next
        // round.
        out += c;
      }
      continue;
    }
    out += c;
  }
  // The ends are trimmed, so a leading "\P" leaves no blank behind.
  size_t b = out.find_first_not_of(' '), e = out.find_last_not_of(' ');
  return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

// Receives dxflib's callbacks in file order. Block definitions are marked by inBlock_, so entities
// inside them are not taken.
class Collector : public DL_CreationAdapter {
 public:
  DxfContent content;

  // Layers from the layer table are registered with a count of zero even if no entity uses them.
  void addLayer(const DL_LayerData& d) override { layerIndex(d.name); }
  void addBlock(const DL_BlockData&) override {
    finishPolyline();
    inBlock_ = true;
  }
  void endBlock() override {
    finishPolyline();
    inBlock_ = false;
  }

  void addPoint(const DL_PointData& d) override {
    if (!take()) return;
    // INSERT contributes only its insertion point, as one vertex.
    vertex(d.x, d.y, d.z, layer());
  }
  void addInsert(const DL_InsertData& d) override {
    if (!take()) return;
    vertex(d.ipx, d.ipy, d.ipz, layer());
  }
  void addLine(const DL_LineData& d) override {
    if (!take()) return;
    int l = layer();
    size_t a = vertex(d.x1, d.y1, d.z1, l);
    size_t b = vertex(d.x2, d.y2, d.z2, l);
    // A LINE always adds two new vertices and never reuses an earlier one, even at the same place.
    content.segments.push_back({a, b});
  }
  void addPolyline(const DL_PolylineData& d) override {
    if (!take()) return;
    // Meshes and polyface meshes hold faces, not a line of vertices.
    if (d.flags & (16 | 64)) return;
    // Vertices that follow join to their predecessors until the polyline ends. polyFirst_ is the
    // index the first of them will take.
    poly_ = true;
    polyLayer_ = layer();
    polyClosed_ = (d.flags & 1) != 0;
    polyFirst_ = content.vertices.size();
  }
  void addVertex(const DL_VertexData& d) override {
    // Vertices outside an open polyline, or inside a block, are ignored.
    if (inBlock_ || !poly_) return;
    size_t v = vertex(d.x, d.y, d.z, polyLayer_);
    // The first vertex of a polyline has no predecessor, so it gets no segment.
    if (v > polyFirst_) content.segments.push_back({v - 1, v});
  }
  void endSequence() override { finishPolyline(); }
  void addText(const DL_TextData& d) override {
    if (!take()) return;
    // A justified text is placed at its alignment point; an unjustified one at its insertion
    // point.
    bool aligned = d.hJustification != 0 || d.vJustification != 0;
    text(aligned ? d.apx : d.ipx, aligned ? d.apy : d.ipy, decodeDxfString(d.text));
  }
  void addMText(const DL_MTextData& d) override {
    if (!take()) return;
    text(d.ipx, d.ipy, plainMText(decodeDxfString(d.text)));
  }
  // Entities not taken still end a polyline that came before them.
  void addCircle(const DL_CircleData&) override { finishPolyline(); }
  void addArc(const DL_ArcData&) override { finishPolyline(); }

  void finish() { finishPolyline(); }

 private:
  // Every entity taken first ends any open polyline. A POLYLINE therefore ends at its endSequence
  // or at the next entity, whichever comes first.
  bool take() {
    finishPolyline();
    return !inBlock_;
  }
  int layerIndex(const std::string& raw) {
    auto it = index_.find(raw);
    if (it != index_.end()) return it->second;
    int k = static_cast<int>(content.layers.size());
    // Names are stored decoded, while the map is keyed on the raw bytes that dxflib gives.
    content.layers.push_back({decodeDxfString(raw), 0});
    index_.emplace(raw, k);
    return k;
  }
  int layer() {
    // Each call counts one entity on the current entity's layer. A polyline is counted once at its
    // start, not once per vertex.
    int k = layerIndex(getAttributes().getLayer());
    ++content.layers[static_cast<size_t>(k)].entities;
    return k;
  }
  size_t vertex(double x, double y, double z, int layer) {
    content.vertices.push_back({x, y, z, layer});
    return content.vertices.size() - 1;
  }
  void text(double x, double y, std::string t) {
    content.texts.push_back({x, y, std::move(t), layer()});
  }
  void finishPolyline() {
    if (!poly_) return;
    poly_ = false;
    size_t last = content.vertices.size();
    // A closing segment needs at least three vertices. With polyFirst_ 10 and vertices 10 to 12,
    // last is 13 and segment {12, 10} is added. With two vertices it would repeat the one segment
    // already there.
    if (polyClosed_ && last >= polyFirst_ + 3) content.segments.push_back({last - 1, polyFirst_});
  }

  std::unordered_map<std::string, int> index_;
  bool inBlock_ = false;
  bool poly_ = false;
  bool polyClosed_ = false;
  int polyLayer_ = 0;
  size_t polyFirst_ = 0;
};

}  // namespace

Result<DxfContent> readDxf(std::string_view bytes) {
  // A binary DXF begins with this sentinel text, and dxflib here reads text only.
  if (bytes.starts_with("AutoCAD Binary DXF"))
    return Error{"ΤΟ ΑΡΧΕΙΟ ΕΙΝΑΙ ΔΥΑΔΙΚΟ (BINARY) DXF: ΑΠΟΘΗΚΕΥΣΤΕ ΤΟ ΩΣ DXF ΚΕΙΜΕΝΟΥ (ASCII). "
                 "ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"};
  // A DXF of text has its groups as lines: a NUL byte or no SECTION means something else.
  if (bytes.find('\0') != std::string_view::npos || bytes.find("SECTION") == std::string_view::npos)
    return Error{"ΤΟ ΑΡΧΕΙΟ ΔΕΝ ΕΙΝΑΙ ΑΡΧΕΙΟ DXF Ή ΕΙΝΑΙ ΚΑΤΕΣΤΡΑΜΜΕΝΟ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"};
  Collector c;
  DL_Dxf dxf;
  std::istringstream in{std::string(bytes)};
  try {
    // Any exception from dxflib is reported as a corrupted file, and no content is returned.
    dxf.in(in, &c);
  } catch (...) {
    return Error{"ΤΟ ΑΡΧΕΙΟ DXF ΕΙΝΑΙ ΚΑΤΕΣΤΡΑΜΜΕΝΟ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"};
  }
  // Closes a polyline still open at the end of the file.
  c.finish();
  return std::move(c.content);
}

std::string findDxfFile(const std::string& root, const std::string& file) {
  if (file.empty()) return {};
  // A name with a separator is taken as a path and is not looked up in the text folder.
  if (file.find_first_of("/\\") != std::string::npos) return text::fileExists(file) ? file : "";
  const std::string folder = jobs::txtFolder(root);
  std::vector<std::string> names{file};
  // A name with no dot is tried as "site.DXF", "site.dxf" and then "site" in the text folder; a
  // name with a dot is tried only as given.
  if (file.find('.') == std::string::npos) names = {file + ".DXF", file + ".dxf", file};
  for (const auto& n : names)
    if (text::fileExists(folder + n)) return folder + n;
  // A bare name that is a file here, from the command line.
  return text::fileExists(file) ? file : "";
}

}  // namespace zenko::dxf
