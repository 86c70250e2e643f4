#pragma once
// What the readers share: lines with their numbers, strict numbers, units into grads and
// metres, the errors that name a line, and the reduction of slope observations.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instruments/records.h"
#include "text/result.h"

namespace zenko::instruments {

struct Line {
  int number = 0;
  std::string_view text;
};

// CR, LF and CR LF each end one line; a last line without a line end counts.
std::vector<Line> splitFileLines(std::string_view bytes);

std::string_view trimView(std::string_view s);

// The file's lines, blank ones left out and the rest trimmed, each to `record` with its number;
// the first refusal ends the reading. Mostly a record a line: room for them made once.
template <class Records, class Fn>
Status eachTrimmedLine(std::string_view bytes, Records& records, Fn&& record) {
  const auto lines = splitFileLines(bytes);
  records.reserve(lines.size());
  for (const auto& l : lines) {
    auto t = trimView(l.text);
    if (t.empty()) continue;
    if (auto st = record(l.number, t); !st) return st;
  }
  return {};
}

// Splits at every `sep`; fields keep their blanks.
std::vector<std::string_view> splitAt(std::string_view s, char sep);

// A whole field that is one decimal number (sign, digits, one point, exponent); blanks around it
// allowed. nullopt for anything else, including an empty field.
std::optional<double> strictNumber(std::string_view s);

// Packed sexagesimal degrees, DDD.MMSSs, to grads; nullopt when minutes or seconds reach 60.
std::optional<double> dmsToGon(std::string_view s);

// A value written in `unit` to grads; DMS values go through dmsToGon from their text.
std::optional<double> angleToGon(std::string_view text, AngleUnit unit);
double lengthToMetre(double v, DistanceUnit unit);
// k / 10^decimals in `unit`, to metres from whole numbers where they are exact, so that the
// result is the double nearest the true value (1.3 ft gives 0.39624).
double scaledLength(long long k, int decimals, DistanceUnit unit);
// A length field as strictNumber reads it, to metres through scaledLength where the text is a
// plain decimal of at most 15 digits.
std::optional<double> lengthFromText(std::string_view s, DistanceUnit unit);

// "ΓΡΑΜΜΗ n: what".
Error lineError(int line, const std::string& what);

// Messages shared by the readers.
inline constexpr const char* kMsgBadNumber = "ΜΗ ΑΡΙΘΜΗΤΙΚΗ ΤΙΜΗ";
inline constexpr const char* kMsgBadAngle = "ΑΚΥΡΗ ΓΩΝΙΑ";

// Checks the values no instrument can give and completes an observation given by slope
// distance and zenith angle with its horizontal distance and height difference.
Status reduceRecord(Record& r);

// Angle and distance units the file leaves open: the user's choice, or grads and metres with
// a warning once the file is seen to hold such values.
struct UnitDefaults {
  AngleUnit angles = AngleUnit::Gon;
  DistanceUnit distances = DistanceUnit::Metre;

  explicit UnitDefaults(const ReadOptions& o);
  void declareAngles(AngleUnit u);
  void declareDistances(DistanceUnit u);
  // A value of that kind was read with the unit in force.
  void useAngle(int line);
  void useDistance(int line);
  // A distance or an angle of the file's line in the units in force, into out (grads and
  // metres); an empty text leaves out as it is, one that is not a value names the line.
  Status length(int line, std::string_view s, std::optional<double>& out);
  Status angle(int line, std::string_view s, std::optional<double>& out);
  // The warnings for units taken without the file saying so, and for the user's choice set
  // aside by the file's own declaration.
  void finish(std::vector<Warning>& out) const;

 private:
  std::optional<AngleUnit> chosenAngles_;
  std::optional<DistanceUnit> chosenDistances_;
  bool anglesDeclared_ = false, distancesDeclared_ = false;
  int angleLine_ = 0, distanceLine_ = 0;
};

// Strips the leading zeros instruments pad point names with; "0" stays "0".
std::string_view stripZeros(std::string_view s);

}  // namespace zenko::instruments
