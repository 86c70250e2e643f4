/*
 * Turns a job's drawing into a map file. mapDrawing() sends each live point, and each line between
 * valid endpoints, through a Transformation into WGS84 longitude, latitude, counting positions
 * outside the area of use; kmlText() or geojsonText() then write that MapDrawing by appending to
 * one reserved string. exportMap() ties these together: it loads the job file, reads the drawing
 * values, creates the transformation in LonLat order, refuses an empty drawing, and writes the
 * file atomically under mapPath()'s name. Colours are stored with red in the low byte and are
 * reordered only where they are written.
 */
#include "geo/map_export.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "text/files.h"

namespace zenko::geo {
namespace {

// to_chars rather than printf: a hundred thousand points are written well within a second.
void appendFixed(std::string& out, double v, int decimals) {
  char buf[64];
  // Fixed notation with exactly `decimals` digits after the point.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  // r.ptr marks the end of the characters written; nothing after it is appended.
  out.append(buf, r.ptr);
}

// Degrees to nine decimals: a tenth of a millimetre on the ground.
void appendDegrees(std::string& out, double v) { appendFixed(out, v, 9); }

// "lon,lat": the order both KML and GeoJSON write a position in.
void appendLonLat(std::string& out, double lon, double lat) {
  appendDegrees(out, lon);
  out += ',';
  appendDegrees(out, lat);
}

// Three decimals: millimetres.
void appendMetres(std::string& out, double v) { appendFixed(out, v, 3); }

void appendInt(std::string& out, int v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// Replaces the four characters listed; every other byte, UTF-8 Greek included, is copied as it is.
std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Only the low 24 bits are kept, as six upper-case hex digits: 255 gives "0000FF".
std::string hex6(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06X", v & 0xFFFFFF);
  return buf;
}

// "#RRGGBB" of a colour stored red in the low byte.
std::string webColour(int c) { return "#" + hex6(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)); }

}  // namespace

// Points are indexed by number from 1 to N, so at and done have N + 1 slots and slot 0 stays
// unused.
Result<MapDrawing> mapDrawing(const jobs::DrawingValues& v, const Transformation& t) {
  MapDrawing m;
  const int N = v.N();
  std::vector<std::array<double, 2>> at(static_cast<size_t>(N) + 1);
  std::vector<bool> done(static_cast<size_t>(N) + 1, false);
  // Transforms point k at most once, whether it is a listed point or the end of many lines.
  auto place = [&](int k) -> Status {
    if (done[static_cast<size_t>(k)]) return {};
    const auto& p = v.points[static_cast<size_t>(k)];
    bool inside = true;
    // Height 0 goes to PROJ; the map keeps the drawing's own Z.
    auto r = t.apply(p.X, p.Y, 0, inside);
    if (!r) return Error{"ΣΗΜΕΙΟ " + std::to_string(k) + ": " + r.message()};
    // Counted inside place(), so each point adds at most one, however many lines end at it.
    if (!inside) ++m.outsideArea;
    at[static_cast<size_t>(k)] = {(*r)[0], (*r)[1]};
    done[static_cast<size_t>(k)] = true;
    return {};
  };
  for (int k = 1; k <= N; ++k) {
    const auto& p = v.points[static_cast<size_t>(k)];
    // STATUS 0 points are left out of the point list.
    if (p.STATUS == 0) continue;
    if (auto st = place(k); !st) return st.error();
    m.points.push_back({k, at[k][0], at[k][1], !p.noHeight, p.Z});
  }
  for (int i = 1; i <= v.M(); ++i) {
    const auto& l = v.lines[static_cast<size_t>(i)];
    if (l.STATUS == 0) continue;
    int s = static_cast<int>(l.START), e = static_cast<int>(l.END);
    // Lines with an end number out of range are left out without a message.
    if (s < 1 || s > N || e < 1 || e > N) continue;
    const auto& ps = v.points[static_cast<size_t>(s)];
    const auto& pe = v.points[static_cast<size_t>(e)];
    // A line of length 0 is left out, as the DXF export leaves it out.
    if (std::hypot(pe.X - ps.X, pe.Y - ps.Y) == 0) continue;
    // Ends are placed whatever their STATUS, so a line may end at a point that is not in the point
    // list.
    if (auto st = place(s); !st) return st.error();
    if (auto st = place(e); !st) return st.error();
    m.lines.push_back({s, e, static_cast<int>(l.COLOUR), at[s][0], at[s][1], at[e][0], at[e][1]});
  }
  return m;
}

// The reserve is an estimate of the bytes per point and per line; the string grows past it if
// needed.
std::string kmlText(const MapDrawing& m, const std::string& title) {
  std::string out;
  out.reserve(200 + m.points.size() * 160 + m.lines.size() * 200);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<name>";
  out += xmlEscape(title);
  out += "</name>\n";
  // One style a line colour; KML writes a colour as alpha, blue, green, red: our stored order.
  std::map<int, bool> colours;
  // The map keeps each 24-bit colour once, in ascending order, so each Style is written once.
  for (const auto& l : m.lines) colours[l.colour & 0xFFFFFF] = true;
  for (const auto& [c, _] : colours)
    out += "<Style id=\"c" + hex6(c) + "\"><LineStyle><color>ff" + hex6(c) +
           "</color><width>2</width></LineStyle></Style>\n";
  out += "<Folder><name>ΣΗΜΕΙΑ</name>\n";
  for (const auto& p : m.points) {
    out += "<Placemark><name>";
    appendInt(out, p.number);
    out += "</name>";
    // KML's position is two-dimensional here; the height goes into ExtendedData only when the
    // point has one.
    if (p.hasHeight) {
      out += "<ExtendedData><Data name=\"height\"><value>";
      appendMetres(out, p.height);
      out += "</value></Data></ExtendedData>";
    }
    out += "<Point><coordinates>";
    appendLonLat(out, p.lon, p.lat);
    out += "</coordinates></Point></Placemark>\n";
  }
  out += "</Folder>\n<Folder><name>ΓΡΑΜΜΕΣ</name>\n";
  for (const auto& l : m.lines) {
    out += "<Placemark><name>";
    appendInt(out, l.start);
    out += '-';
    appendInt(out, l.end);
    out += "</name><styleUrl>#c";
    // hex6 masks as the Style loop did, so each line's styleUrl names a Style written above.
    out += hex6(l.colour);
    out += "</styleUrl><LineString><coordinates>";
    appendLonLat(out, l.lon1, l.lat1);
    out += ' ';
    appendLonLat(out, l.lon2, l.lat2);
    out += "</coordinates></LineString></Placemark>\n";
  }
  out += "</Folder>\n</Document>\n</kml>\n";
  return out;
}

// Points come first, then lines, all in one FeatureCollection.
std::string geojsonText(const MapDrawing& m) {
  std::string out;
  out.reserve(100 + m.points.size() * 150 + m.lines.size() * 200);
  out += "{\"type\":\"FeatureCollection\",\"features\":[\n";
  bool first = true;
  // Puts ",\n" before every feature except the first, so the array has no trailing comma.
  auto sep = [&] {
    if (!first) out += ",\n";
    first = false;
  };
  for (const auto& p : m.points) {
    sep();
    out += "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[";
    appendLonLat(out, p.lon, p.lat);
    out += "]},\"properties\":{\"number\":" + std::to_string(p.number) + ",\"height\":";
    // A point without a height gets JSON null rather than 0.
    if (p.hasHeight)
      appendMetres(out, p.height);
    else
      out += "null";
    out += "}}";
  }
  for (const auto& l : m.lines) {
    sep();
    out += "{\"type\":\"Feature\",\"geometry\":{\"type\":\"LineString\",\"coordinates\":[[";
    appendLonLat(out, l.lon1, l.lat1);
    out += "],[";
    appendLonLat(out, l.lon2, l.lat2);
    // webColour reorders the stored value to #RRGGBB: stored red 0x0000FF becomes "#FF0000".
    out += "]]},\"properties\":{\"start\":" + std::to_string(l.start) +
           ",\"end\":" + std::to_string(l.end) + ",\"colour\":\"" + webColour(l.colour) + "\"}}";
  }
  out += "\n]}\n";
  return out;
}

std::string mapPath(const jobs::JobRef& job, MapFormat f) {
  // The extension is appended to the job's path, so both files lie beside the job file.
  return job.path() + (f == MapFormat::Kml ? ".KML" : ".GEOJSON");
}

Result<MapExportResult> exportMap(const jobs::JobRef& job, MapFormat f, const std::string& crs) {
  auto img = jobs::JobFileImage::load(job);
  if (!img) return img.error();
  jobs::DrawingValues v;
  if (auto st = jobs::readDrawingValues(job, *img, v); !st) return st.error();
  // LonLat order, so the points come out longitude first, as both formats write them.
  auto t = Transformation::create(crs, kWgs84, AxisOrder::LonLat);
  if (!t) return t.error();
  auto m = mapDrawing(v, *t);
  if (!m) return m.error() ;
  // Refused before any file is written.
  if (m->points.empty() && m->lines.empty())
    return Error{"ΤΟ ΣΧΕΔΙΟ ΔΕΝ ΕΧΕΙ ΣΗΜΕΙΑ ΟΥΤΕ ΓΡΑΜΜΕΣ - ΔΕΝ ΠΑΡΗΧΘΗ ΑΡΧΕΙΟ"};
  MapExportResult r;
  r.path = mapPath(job, f);
  r.points = static_cast<int>(m->points.size());
  r.lines = static_cast<int>(m->lines.size());
  // The warning is left empty unless some position was outside the area.
  if (m->outsideArea > 0) r.warning = msgOutsideArea(m->outsideArea, crs);
  std::string bytes = f == MapFormat::Kml ? kmlText(*m, job.name) : geojsonText(*m);
  // A failed write returns the error, and no result reaches the caller.
  if (auto st = text::writeFileAtomic(r.path, bytes); !st) return st.error();
  return r;
}

}  // namespace zenko::geo
