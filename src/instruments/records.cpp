/*
 * Routes an instrument file to the reader for its format, and supplies the helpers around that
 * step. detectFormat looks at the first 40 non-blank lines within 64 KiB and guesses a format from
 * their shapes and record keys. readInstrumentFile applies the size limit, takes the user's format
 * when given, and otherwise detects one. instrumentText prepares the bytes beforehand, accepting
 * UTF-8 or falling back to Windows-1253. recordsCsv writes the records one per row.
 */
#include "instruments/records.h"

#include <array>

#include "instruments/reader_support.h"
#include "jobs/folders.h"
#include "text/codec.h"
#include "text/files.h"
#include "text/number.h"

namespace zenko::instruments {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// A leading star is allowed; then two digits, four digits or points, and a sign at the seventh
// place.
bool looksGsi(std::string_view t) {
  if (!t.empty() && t.front() == '*') t.remove_prefix(1);
  if (t.size() < 8 || !isDigit(t[0]) || !isDigit(t[1])) return false;
  for (size_t i = 2; i < 6; ++i)
    if (!isDigit(t[i]) && t[i] != '.') return false;
  return t[6] == '+' || t[6] == '-';
}

// Two digits, an upper-case letter, then a letter or digit, on a line with no comma; "00NM" alone
// is enough.
bool looksSdr(std::string_view t) {
  if (t.starts_with("00NM")) return true;
  if (t.size() < 4 || !isDigit(t[0]) || !isDigit(t[1]) || !isUpper(t[2])) return false;
  if (!isUpper(t[3]) && !isDigit(t[3])) return false;
  return t.find(',') == std::string_view::npos;
}

std::string_view firstField(std::string_view t) { return trimView(t.substr(0, t.find(','))); }

bool looksDelimitedData(std::string_view t) {
  const char seps[] = {'\t', ';', ','};
  for (char sep : seps) {
    auto f = splitAt(t, sep);
    if (f.size() < 3) continue;
    int numbers = 0;
    for (auto x : f)
      if (strictNumber(x) || (sep != ',' && strictNumber(text::decimalComma(x)))) ++numbers;
    if (numbers >= 2) return true;
  }
  // Blank-separated.
  int fields = 0, numbers = 0;
  size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    size_t s = i;
    while (i < t.size() && t[i] != ' ' && t[i] != '\t') ++i;
    if (i > s) {
      ++fields;
      if (strictNumber(t.substr(s, i - s))) ++numbers;
    }
  }
  // Three or more fields, at least two of them numbers, for every separator tried.
  return fields >= 3 && numbers >= 2;
}

void appendNumber(std::string& out, const std::optional<double>& v) {
  out += ',';
  // An unset value leaves the field empty.
  if (v) out += text::formatShortest(*v);
}

// A name or code with a comma, a quote or a line end is quoted, its quotes doubled.
void appendText(std::string& out, std::string_view s) {
  out += ',';
  if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += s;
    return;
  }
  out += '"';
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

std::optional<Format> detectFormat(std::string_view bytes) {
  // Only the first 64 KiB are scanned, so detection costs the same on any file size.
  auto lines = splitFileLines(bytes.substr(0, 64 * 1024));
  std::vector<std::string_view> first;
  for (const auto& l : lines) {
    auto t = trimView(l.text);
    if (!t.empty()) first.push_back(t);
    if (first.size() == 40) break;
  }
  if (first.empty()) return std::nullopt;
  const auto t = first.front();
  // GSI and SDR are recognised from the first non-blank line alone.
  if (looksGsi(t)) return Format::Gsi;
  if (looksSdr(t)) return Format::Sdr;
  static constexpr std::array<std::string_view, 7> kTopconOnly = {"STN", "UNITS", "XYZ", "HV",
                                                                  "SD",  "HD",    "JOB"};
  static constexpr std::array<std::string_view, 12> kNikon = {
      "CO", "ST", "SS", "F1", "F2", "UP", "MP", "CC", "RE", "CP", "BKB", "BS"};
  // The text "Nikon RAW" on any scanned line settles the format before the key counts.
  for (auto l : first)
    if (l.find("Nikon RAW") != std::string_view::npos) return Format::Nikon;
  bool topcon = false, nikon = false;
  for (auto l : first) {
    if (l.find(',') == std::string_view::npos) continue;
    auto key = firstField(l);
    for (auto k : kTopconOnly)
      if (key == k) topcon = true;
    for (auto k : kNikon)
      if (key == k) nikon = true;
  }
  // A key found only in Topcon files wins even when Nikon keys also appear.
  if (topcon) return Format::Topcon;
  // Nikon keys must be backed by a first line whose first field starts upper-case and has two or
  // more characters.
  if (nikon && firstField(t).size() >= 2 && isUpper(firstField(t)[0])) return Format::Nikon;
  // A coordinate list must show itself in one of the first two lines.
  for (size_t i = 0; i < first.size() && i < 2; ++i)
    if (looksDelimitedData(first[i])) return Format::Delimited;
  return std::nullopt;
}

Result<ReadResult> readInstrumentFile(std::string_view bytes, const ReadOptions& options) {
  if (bytes.size() > kMaxFileBytes)
    return Error{"ΤΟ ΑΡΧΕΙΟ ΕΙΝΑΙ ΠΟΛΥ ΜΕΓΑΛΟ (ΠΑΝΩ ΑΠΟ 50 MB)"};
  // A format the user names skips detection entirely.
  std::optional<Format> f = options.format ? options.format : detectFormat(bytes);
  if (!f) {
    int line = 1;
    for (const auto& l : splitFileLines(bytes.substr(0, 64 * 1024)))
      if (!trimView(l.text).empty()) {
        line = l.number;
        break;
      }
    return lineError(line,
                     "Η ΜΟΡΦΗ ΤΟΥ ΑΡΧΕΙΟΥ ΔΕΝ ΑΝΑΓΝΩΡΙΖΕΤΑΙ (ΔΙΑΒΑΖΟΝΤΑΙ GSI, SDR, NIKON RAW, "
                     "TOPCON ΚΑΙ ΛΙΣΤΕΣ ΣΥΝΤΕΤΑΓΜΕΝΩΝ)");
  }
  switch (*f) {
    case Format::Gsi: return readGsi(bytes, options);
    case Format::Sdr: return readSdr(bytes, options);
    case Format::Nikon: return readNikon(bytes, options);
    case Format::Topcon: return readTopcon(bytes, options);
    case Format::Delimited: return readDelimited(bytes, options);
  }
  // Reached only for a Format value missing from the switch.
  return Error{"ΑΓΝΩΣΤΗ ΜΟΡΦΗ ΑΡΧΕΙΟΥ"};
}

std::optional<Format> formatFromName(std::string_view s) {
  if (s == "gsi") return Format::Gsi;
  if (s == "sdr") return Format::Sdr;
  if (s == "nikon") return Format::Nikon;
  if (s == "topcon") return Format::Topcon;
  if (s == "csv") return Format::Delimited;
  return std::nullopt;
}

std::optional<AngleUnit> angleUnitFromName(std::string_view s) {
  if (s == "gon") return AngleUnit::Gon;
  if (s == "deg") return AngleUnit::Degree;
  if (s == "dms") return AngleUnit::Dms;
  if (s == "mil") return AngleUnit::Mil;
  return std::nullopt;
}

std::optional<DistanceUnit> distanceUnitFromName(std::string_view s) {
  if (s == "m") return DistanceUnit::Metre;
  if (s == "ft") return DistanceUnit::Foot;
  return std::nullopt;
}

Result<std::string> instrumentText(std::string bytes) {
  // A UTF-8 byte order mark is dropped before checking.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  bool utf8 = true;
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    // A single invalid sequence rules out UTF-8 for the whole file.
    if (!text::nextCodePoint(bytes, i)) {
      utf8 = false;
      break;
    }
  }
  if (utf8) return bytes;
  auto decoded = text::decodeCp1253(bytes);
  if (!decoded)
    return Error{"ΤΟ ΑΡΧΕΙΟ ΠΕΡΙΕΧΕΙ ΧΑΡΑΚΤΗΡΕΣ ΠΟΥ ΔΕΝ ΔΙΑΒΑΖΟΝΤΑΙ (ΟΥΤΕ UTF-8 ΟΥΤΕ WINDOWS-1253)"};
  return *decoded;
}

std::string findInstrumentFile(const std::string& root, const std::string& file) {
  if (file.empty()) return {};
  if (text::fileExists(file)) return file;
  // Only a plain file name, not a path and not "." or "..", is also looked up in the job's txt
  // folder; an empty result means not found.
  const bool bare = file.find_first_of("/\\") == std::string::npos && file != "." && file != "..";
  if (bare && text::fileExists(jobs::txtFolder(root) + file)) return jobs::txtFolder(root) + file;
  return {};
}

std::string warningText(const Warning& w) {
  return w.line ? "ΓΡΑΜΜΗ " + std::to_string(w.line) + ": " + w.message : w.message;
}

std::string recordsCsv(const std::vector<Record>& records) {
  std::string out = "line,kind,station,point,hz,zenith,sd,hd,dh,ih,th,x,y,z,code\n";
  // The reserve guesses about 96 bytes a row.
  out.reserve(out.size() + records.size() * 96);
  for (const auto& r : records) {
    out += std::to_string(r.line);
    out += r.kind == RecordKind::Station ? ",STATION" : r.kind == RecordKind::Observation ? ",OBS" : ",POINT";
    appendText(out, r.station);
    appendText(out, r.point);
    // Same order as the header, from hz to z.
    for (const auto* v : {&r.hz, &r.zenith, &r.sd, &r.hd, &r.dh, &r.ih, &r.th, &r.x, &r.y, &r.z})
      appendNumber(out, *v);
    appendText(out, r.code);
    out += '\n';
  }
  return out;
}

}  // namespace zenko::instruments
