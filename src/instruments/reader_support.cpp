/*
 * Cuts instrument text into numbered lines and fields, and turns field text into grads and metres.
 * splitFileLines and splitAt only make views into the caller's bytes, so those bytes must outlive
 * every Line and field. Each conversion first checks its text with strictNumber; lengths are then
 * scaled from whole numbers where that stays exact. UnitDefaults holds the units in force and the
 * first line where each kind of value was read, and finish turns that into warnings after a reader
 * is done. reduceRecord range-checks each record and derives horizontal distance and height
 * difference.
 */
#include "instruments/reader_support.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zenko::instruments {

std::vector<Line> splitFileLines(std::string_view bytes) {
  std::vector<Line> out;
  // The reserve guesses about one line per 40 bytes; the vector still grows past it if lines are
  // shorter.
  out.reserve(bytes.size() / 40 + 1);
  int number = 1;
  size_t start = 0;
  const size_t n = bytes.size();
  for (size_t i = 0; i < n; ++i) {
    char c = bytes[i];
    if (c != '\n' && c != '\r') continue;
    out.push_back({number++, bytes.substr(start, i - start)});
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Bytes after the last line end form one more line; a file ending in a line end adds none.
  if (start < n) out.push_back({number, bytes.substr(start)});
  return out;
}

std::string_view trimView(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// n separators give n + 1 fields, so an empty string or one without `sep` still yields exactly one
// field.
std::vector<std::string_view> splitAt(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == sep) {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  out.push_back(s.substr(start));
  return out;
}

std::optional<double> strictNumber(std::string_view s) {
  s = trimView(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  // Only one leading plus is dropped, so "++1" is refused here rather than by from_chars.
  if (s.empty() || s.front() == '+') return std::nullopt;
  // from_chars takes "inf" and "nan" and hexadecimal forms; an instrument writes none of them.
  bool digit = false;
  for (char c : s) {
    if (c >= '0' && c <= '9')
      digit = true;
    else if (c != '-' && c != '.' && c != 'e' && c != 'E' && c != '+')
      return std::nullopt;
  }
  if (!digit) return std::nullopt;
  double v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  // The whole text must be consumed and the value finite; "1e400" overflows, from_chars reports an
  // error, and the result is nullopt.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<double> dmsToGon(std::string_view s) {
  s = trimView(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  size_t dot = s.find('.');
  std::string_view deg = s.substr(0, dot);
  std::string_view frac = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
  // Either side of the point may be empty: ".3" is 0°30', "12." is 12°, but "." alone is refused.
  if (deg.empty() && frac.empty()) return std::nullopt;
  for (char c : deg)
    if (c < '0' || c > '9') return std::nullopt;
  for (char c : frac)
    if (c < '0' || c > '9') return std::nullopt;
  if (deg.size() > 12) return std::nullopt;
  long long d = 0;
  for (char c : deg) d = d * 10 + (c - '0');
  // Minutes are the first two places, seconds the next two, then tenths and on.
  char mm[2] = {'0', '0'};
  // Short fractions are padded on the right: "12.4" means 12°40', not 12°04'.
  for (size_t i = 0; i < 2 && i < frac.size(); ++i) mm[i] = frac[i];
  int minutes = (mm[0] - '0') * 10 + (mm[1] - '0');
  double seconds = 0;
  if (frac.size() > 2) {
    // Seconds are two places, padded the same way, with any further places as their decimals:
    // "10.30155" gives 10°30'15.5".
    std::string sec(frac.substr(2, 2));
    while (sec.size() < 2) sec += '0';
    if (frac.size() > 4) sec += "." + std::string(frac.substr(4));
    std::from_chars(sec.data(), sec.data() + sec.size(), seconds);
  }
  if (minutes >= 60 || seconds >= 60) return std::nullopt;
  // 3240 seconds of arc to the grad: whole degrees, minutes and seconds come out exact.
  double total = static_cast<double>(d) * 3600 + minutes * 60 + seconds;
  // 400 grads are 1 296 000 arc seconds. Example: "123.4530" gives 123·3600 + 45·60 + 30 = 445530
  // seconds, 137.50926 grads.
  double g = total / 3240;
  return negative ? -g : g;
}

std::optional<double> angleToGon(std::string_view text, AngleUnit unit) {
  if (unit == AngleUnit::Dms) {
    // strictNumber here only screens the text; an exponent such as "1e2" passes it and is then
    // refused by dmsToGon's digit checks.
    if (!strictNumber(text)) return std::nullopt;
    return dmsToGon(text);
  }
  auto v = strictNumber(text);
  if (!v) return std::nullopt;
  switch (unit) {
    case AngleUnit::Gon: return *v;
    // 90 degrees give 100 grads.
    case AngleUnit::Degree: return *v * 10 / 9;
    case AngleUnit::Mil: return *v / 16;  // 6400 to the circle
    case AngleUnit::Dms: break;
  }
  return std::nullopt;
}

double lengthToMetre(double v, DistanceUnit unit) {
  switch (unit) {
    case DistanceUnit::Metre: return v;
    // Multiplied first: 1.5 ft gives 0.4572, not the 0.45720000000000005 of v * 0.3048.
    case DistanceUnit::Foot: return v * 3048 / 10000;
    case DistanceUnit::UsFoot: return v * 1200 / 3937;
  }
  return v;
}

double scaledLength(long long k, int decimals, DistanceUnit unit) {
  static constexpr double kPow[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10,
                                    1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20};
  // Below 2^53 / 3048 in magnitude, k·3048 and k·1200 stay whole numbers that a double holds
  // exactly, so the single division at the end is the only rounding.
  constexpr long long kExact = 1LL << 53;
  const long long mag = k < 0 ? -k : k;
  // Outside that range, or with more than 15 decimals, the value goes through a plain division and
  // lengthToMetre instead.
  if (decimals < 0 || decimals > 15 || mag >= kExact / 3048)
    return lengthToMetre(static_cast<double>(k) / kPow[std::clamp(decimals, 0, 20)], unit);
  switch (unit) {
    case DistanceUnit::Metre: return static_cast<double>(k) / kPow[decimals];
    // 1.3 ft is k = 13, decimals 1: 13·3048 = 39624, divided by 10^5 gives 0.39624.
    case DistanceUnit::Foot: return static_cast<double>(k * 3048) / kPow[decimals + 4];
    case DistanceUnit::UsFoot: return static_cast<double>(k * 1200) / (3937 * kPow[decimals]);
  }
  return 0;
}

std::optional<double> lengthFromText(std::string_view s, DistanceUnit unit) {
  auto v = strictNumber(s);
  if (!v) return std::nullopt;
  s = trimView(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  long long k = 0;
  int digits = 0, decimals = 0;
  bool point = false;
  for (char c : s) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    // An exponent, a second point or more than 15 digits leaves the scaled path and converts
    // strictNumber's value instead.
    if (c < '0' || c > '9' || ++digits > 15) return lengthToMetre(*v, unit);
    k = k * 10 + (c - '0');
    if (point) ++decimals;
  }
  // "-1.50" gives k = -150, decimals 2.
  return scaledLength(negative ? -k : k, decimals, unit);
}

Error lineError(int line, const std::string& what) {
  return Error{"ΓΡΑΜΜΗ " + std::to_string(line) + ": " + what};
}

Status reduceRecord(Record& r) {
  // Limits are inclusive, so 400 itself passes; distances may be zero but not negative.
  if (r.zenith && (*r.zenith < 0 || *r.zenith > 400))
    return lineError(r.line, "ΖΕΝΙΘΙΑ ΓΩΝΙΑ ΕΚΤΟΣ ΤΩΝ ΟΡΙΩΝ 0 ΕΩΣ 400 ΒΑΘΜΩΝ");
  if (r.hz && (*r.hz < 0 || *r.hz > 400))
    return lineError(r.line, "ΟΡΙΖΟΝΤΙΑ ΓΩΝΙΑ ΕΚΤΟΣ ΤΩΝ ΟΡΙΩΝ 0 ΕΩΣ 400 ΒΑΘΜΩΝ");
  if ((r.sd && *r.sd < 0) || (r.hd && *r.hd < 0)) return lineError(r.line, "ΑΡΝΗΤΙΚΗ ΑΠΟΣΤΑΣΗ");
  // Horizontal distance and height difference are derived only when both are missing, so values
  // the file gives are kept.
  if (r.sd && r.zenith && !r.hd && !r.dh) {
    const double z = *r.zenith * M_PI / 200;
    // Face two reads past 200: the horizontal distance is the same as on face one.
    r.hd = *r.sd * std::abs(std::sin(z));
    // At 100 grads zenith the sight is level: hd equals sd and dh is 0.
    r.dh = *r.sd * std::cos(z);
  }
  return {};
}

UnitDefaults::UnitDefaults(const ReadOptions& o)
    : chosenAngles_(o.angles), chosenDistances_(o.distances) {
  if (o.angles) angles = *o.angles;
  if (o.distances) distances = *o.distances;
}

void UnitDefaults::declareAngles(AngleUnit u) {
  angles = u;
  anglesDeclared_ = true;
}

void UnitDefaults::declareDistances(DistanceUnit u) {
  distances = u;
  distancesDeclared_ = true;
}

void UnitDefaults::useAngle(int line) {
  // Line numbers start at 1, so 0 means no value seen yet and only the first line is kept.
  if (!angleLine_) angleLine_ = line;
}

void UnitDefaults::useDistance(int line) {
  if (!distanceLine_) distanceLine_ = line;
}

Status UnitDefaults::length(int line, std::string_view s, std::optional<double>& out) {
  s = trimView(s);
  // An empty field counts as no value and leaves out as it was.
  if (s.empty()) return {};
  auto v = lengthFromText(s, distances);
  if (!v) return lineError(line, std::string(kMsgBadNumber) + " \"" + std::string(s) + "\"");
  useDistance(line);
  out = *v;
  return {};
}

Status UnitDefaults::angle(int line, std::string_view s, std::optional<double>& out) {
  s = trimView(s);
  if (s.empty()) return {};
  // The angle counts as read before conversion, so a refused angle still marks its line.
  useAngle(line);
  auto v = angleToGon(s, angles);
  if (!v) return lineError(line, std::string(kMsgBadAngle) + " \"" + std::string(s) + "\"");
  out = *v;
  return {};
}

void UnitDefaults::finish(std::vector<Warning>& out) const {
  // The default warning comes only when values were read and neither the file nor the user named
  // the unit.
  if (angleLine_ && !anglesDeclared_ && !chosenAngles_)
    out.push_back({angleLine_,
                   "ΤΟ ΑΡΧΕΙΟ ΔΕΝ ΔΗΛΩΝΕΙ ΜΟΝΑΔΑ ΓΩΝΙΩΝ: ΟΙ ΓΩΝΙΕΣ ΔΙΑΒΑΣΤΗΚΑΝ ΩΣ ΒΑΘΜΟΙ (GRAD)"});
  if (distanceLine_ && !distancesDeclared_ && !chosenDistances_)
    out.push_back({distanceLine_,
                   "ΤΟ ΑΡΧΕΙΟ ΔΕΝ ΔΗΛΩΝΕΙ ΜΟΝΑΔΑ ΜΗΚΩΝ: ΤΑ ΜΗΚΗ ΔΙΑΒΑΣΤΗΚΑΝ ΩΣ ΜΕΤΡΑ"});
  if (anglesDeclared_ && chosenAngles_ && *chosenAngles_ != angles)
    out.push_back({0, "ΤΟ ΑΡΧΕΙΟ ΔΗΛΩΝΕΙ ΤΗ ΔΙΚΗ ΤΟΥ ΜΟΝΑΔΑ ΓΩΝΙΩΝ: Η ΕΠΙΛΟΓΗ --angles ΔΕΝ "
                      "ΕΦΑΡΜΟΣΤΗΚΕ"});
  if (distancesDeclared_ && chosenDistances_ && *chosenDistances_ != distances)
    out.push_back({0, "ΤΟ ΑΡΧΕΙΟ ΔΗΛΩΝΕΙ ΤΗ ΔΙΚΗ ΤΟΥ ΜΟΝΑΔΑ ΜΗΚΩΝ: Η ΕΠΙΛΟΓΗ --distances ΔΕΝ "
                      "ΕΦΑΡΜΟΣΤΗΚΕ"});
}

std::string_view stripZeros(std::string_view s) {
  s = trimView(s);
  while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
  return s;
}

}  // namespace zenko::instruments
