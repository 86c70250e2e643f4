// export-kml, export-geojson: the drawing on the map; transform: coordinates between systems.
#include <charconv>
#include <iostream>
#include <sstream>

#include "cli/command.h"
#include "geo/map_export.h"

namespace zenko::cli {
namespace {

int runExport(Context& ctx, const std::vector<std::string>& args, geo::MapFormat f,
              const char* name) {
  // An empty name is a usage error; the system defaults to kGreekGrid unless --crs overrides it,
  // and a repeated --crs keeps the last value.
  if (args.empty() || args[0].empty()) return usageError(ctx, name);
  std::string crs = geo::kGreekGrid;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--crs" && i + 1 < args.size())
      crs = args[++i];
    else
      return usageError(ctx, name);
  }
  auto r = geo::exportMap(jobs::JobRef{ctx.root, args[0]}, f, crs);
  if (!r) return fail(ctx, r.message());
  if (!r->warning.empty()) ctx.err << r->warning << "\n";
  // The warning goes to stderr, so stdout holds only the path and the two counts, one per line.
  ctx.out << r->path << "\nPOINTS " << r->points << "\nLINES " << r->lines << "\n";
  return 0;
}

int runKml(Context& ctx, const std::vector<std::string>& args) {
  return runExport(ctx, args, geo::MapFormat::Kml, "export-kml");
}
int runGeoJson(Context& ctx, const std::vector<std::string>& args) {
  return runExport(ctx, args, geo::MapFormat::GeoJson, "export-geojson");
}

// The shortest text that reads back as the same double.
std::string full(double v) {
  // 40 bytes is more than any double needs in shortest form (at most 24 characters), so to_chars
  // cannot run out of room here.
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

int runTransform(Context& ctx, const std::vector<std::string>& args) {
  std::string from, to;
  // Options come in pairs starting at args[0]; an odd count leaves a dangling word, which the size
  // check after the loop rejects, and an empty value counts as missing.
  for (size_t i = 0; i + 1 < args.size(); i += 2) {
    if (args[i] == "--from")
      from = args[i + 1];
    else if (args[i] == "--to")
      to = args[i + 1];
    else
      return usageError(ctx, "transform");
  }
  if (from.empty() || to.empty() || args.size() % 2) return usageError(ctx, "transform");
  auto t = geo::Transformation::create(from, to);
  if (!t) return fail(ctx, t.message());
  std::string line;
  int n = 0, outside = 0;
  std::string out;
  while (std::getline(std::cin, line)) {
    ++n;
    // Strips the carriage return of a CRLF line end so the last number on the line parses in full.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream in(line);
    std::string a, b, c, extra;
    in >> a >> b >> c >> extra;
    // Blank lines are skipped but still counted, so an error names the line's position in the
    // input.
    if (a.empty()) continue;
    double v[3] = {0, 0, 0};
    // A fourth word read into extra means too many columns ("1 2 3 4" fails); at least two numbers
    // are required, and each word must parse in full, so "12abc" fails because ptr stops before
    // its end.
    bool ok = !b.empty() && extra.empty();
    int k = 0;
    for (const std::string* s : {&a, &b, &c}) {
      if (s->empty()) break;
      auto r = std::from_chars(s->data(), s->data() + s->size(), v[k]);
      ok = ok && r.ec == std::errc() && r.ptr == s->data() + s->size();
      ++k;
    }
    if (!ok)
      return fail(ctx, "ΓΡΑΜΜΗ " + std::to_string(n) + ": ΧΡΕΙΑΖΟΝΤΑΙ ΔΥΟ Ή ΤΡΕΙΣ ΑΡΙΘΜΟΙ (x y [z])");
    auto r = t->apply(v[0], v[1], v[2]);
    if (!r) return fail(ctx, "ΓΡΑΜΜΗ " + std::to_string(n) + ": " + r.message());
    // Points outside the source system's area are still transformed and printed; only their count,
    // tested on the input coordinates, is reported at the end.
    if (!t->withinArea(v[0], v[1])) ++outside;
    out += full((*r)[0]) + " " + full((*r)[1]);
    // Z is printed only when the input line had one; a missing z goes into the transform as 0.
    if (!c.empty()) out += " " + full((*r)[2]);
    out += "\n";
  }
  // Nothing is printed before every line has been read and transformed.
  ctx.out << out;
  if (outside) ctx.err << geo::msgOutsideArea(outside, from) << "\n";
  return 0;
}

const Registrar kKml({"export-kml", "NAME [--crs EPSG:2100]", runKml});
const Registrar kGeoJson({"export-geojson", "NAME [--crs EPSG:2100]", runGeoJson});
const Registrar kTransform({"transform", "--from EPSG:A --to EPSG:B  (x y [z] lines on stdin)",
                            runTransform});

}  // namespace
}  // namespace zenko::cli
