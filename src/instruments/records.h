#pragma once
// The one record model every instrument reader produces: set-ups, observations and coordinate
// points, each with the line of the file it came from. Angles are grads, lengths metres: every
// reader converts once, as it reads, so nothing after it knows the file's units.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/result.h"

namespace zenko::instruments {

enum class RecordKind { Station, Observation, Point };

struct Record {
  RecordKind kind = RecordKind::Point;
  int line = 0;         // 1-based line of the file where the record starts
  std::string station;  // observations: the set-up they were taken from
  std::string point;
  std::optional<double> hz, zenith, sd, hd, dh, ih, th;
  std::optional<double> x, y, z;  // x the easting, y the northing
  std::string code;
  int face = 0;                   // 1 or 2 where the file says, else 0
  bool backsight = false;         // an observation the file marks as the backsight
  std::optional<double> azimuth;  // backsight azimuth, where the file gives one

  bool operator==(const Record&) const = default;
};

struct Warning {
  int line = 0;  // 0: the file as a whole
  std::string message;
  bool operator==(const Warning&) const = default;
};

enum class Format { Gsi, Sdr, Nikon, Topcon, Delimited };
enum class AngleUnit { Gon, Degree, Dms, Mil };
enum class DistanceUnit { Metre, Foot, UsFoot };

// The user's choices; the units and columns apply where the file itself declares nothing.
struct ReadOptions {
  std::optional<Format> format;
  std::optional<AngleUnit> angles;
  std::optional<DistanceUnit> distances;
  std::string columns;  // delimited lists: P E N Z and C (code), '-' a column passed over
};

struct ReadResult {
  Format format = Format::Delimited;
  std::vector<Record> records;
  std::vector<Warning> warnings;
  std::string columns;  // delimited lists: the column order used
};

// Files are refused above this size before they are read.
inline constexpr size_t kMaxFileBytes = 50u << 20;

// Reads an instrument file of the given or recognised format. Bad input is an error whose
// message names the line.
Result<ReadResult> readInstrumentFile(std::string_view bytes, const ReadOptions& options = {});

Result<ReadResult> readGsi(std::string_view bytes, const ReadOptions& options);
Result<ReadResult> readSdr(std::string_view bytes, const ReadOptions& options);
Result<ReadResult> readNikon(std::string_view bytes, const ReadOptions& options);
Result<ReadResult> readTopcon(std::string_view bytes, const ReadOptions& options);
Result<ReadResult> readDelimited(std::string_view bytes, const ReadOptions& options);

// The format a file's first lines show; nullopt when none fits.
std::optional<Format> detectFormat(std::string_view bytes);

// Column order suggested for a delimited list: from a header that names its columns, else from
// the values (northings in the millions beside eastings below a million), else P E N Z.
struct ColumnGuess {
  std::string columns;
  bool certain = false;
};
ColumnGuess suggestColumns(std::string_view bytes);

// Option words as the command line gives them; nullopt for an unknown word.
std::optional<Format> formatFromName(std::string_view s);
std::optional<AngleUnit> angleUnitFromName(std::string_view s);
std::optional<DistanceUnit> distanceUnitFromName(std::string_view s);

// The file's text as UTF-8: kept when it is UTF-8 already, else read as Windows-1253.
Result<std::string> instrumentText(std::string bytes);

// Where the command line's FILE is: a path as given, else a bare name in the text folder.
// Empty when neither exists.
std::string findInstrumentFile(const std::string& root, const std::string& file);

// Warnings as lines of text, "ΓΡΑΜΜΗ n: ..." where a line is known.
std::string warningText(const Warning& w);

// The records as CSV, header `line,kind,station,point,hz,zenith,sd,hd,dh,ih,th,x,y,z,code`,
// numbers in the shortest form that reads back the same.
std::string recordsCsv(const std::vector<Record>& records);

}  // namespace zenko::instruments
