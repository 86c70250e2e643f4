// Nikon RAW v2.00: comma records, a key first. Comment lines (CO) declare the units, the zero
// of vertical angles and the coordinate order. Degrees are written DDD.MMSS.
#include <string>

#include "instruments/reader_support.h"

namespace zenko::instruments {
namespace {

// Only the prefix's length is compared, with ASCII a–z folded to upper case on both sides; any
// other byte must match exactly.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char a = s[i], b = prefix[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    if (a != b) return false;
  }
  return true;
}

// Reads Nikon RAW lines in order; the CO declarations and the last ST set-up held in its members
// apply only to the records that follow them.
class NikonReader {
 public:
  explicit NikonReader(const ReadOptions& o) : units_(o) {}

  // The first refused line ends the reading with its error, and unit warnings are added only after
  // a full read. result_ is moved out, so one reader serves one run.
  Result<ReadResult> run(std::string_view bytes) {
    result_.format = Format::Nikon;
    auto read = eachTrimmedLine(bytes, result_.records,
                                [this](int number, std::string_view t) { return record(number, t); });
    if (!read) return read.error();
    units_.finish(result_.warnings);
    return std::move(result_);
  }

 private:

  // c is the text after the CO key's comma. Unknown comments pass silently, but an unrecognised
  // value for one of the four keys refuses the line.
  Status comment(int line, std::string_view c) {
    c = trimView(c);
    // Called only after c was seen to start with key, so there are always key.size() characters to
    // cut.
    auto valueOf = [&](std::string_view key) { return trimView(c.substr(key.size())); };
    if (startsWithNoCase(c, "Dist Units:")) {
      auto v = valueOf("Dist Units:");
      if (startsWithNoCase(v, "Met"))
        units_.declareDistances(DistanceUnit::Metre);
      else if (startsWithNoCase(v, "US"))
        units_.declareDistances(DistanceUnit::UsFoot);
      else if (startsWithNoCase(v, "Feet") || startsWithNoCase(v, "Ft"))
        units_.declareDistances(DistanceUnit::Foot);
      else
        return lineError(line, "ΑΓΝΩΣΤΗ ΜΟΝΑΔΑ ΜΗΚΩΝ \"" + std::string(v) + "\"");
    } else if (startsWithNoCase(c, "Angle Units:")) {
      auto v = valueOf("Angle Units:");
      // Degrees are read as packed DDD.MMSS, not as decimal degrees.
      if (startsWithNoCase(v, "Gon") || startsWithNoCase(v, "Grad"))
        units_.declareAngles(AngleUnit::Gon);
      else if (startsWithNoCase(v, "Deg") || startsWithNoCase(v, "DMS"))
        units_.declareAngles(AngleUnit::Dms);
      else if (startsWithNoCase(v, "Mil"))
        units_.declareAngles(AngleUnit::Mil);
      else
        return lineError(line, "ΑΓΝΩΣΤΗ ΜΟΝΑΔΑ ΓΩΝΙΩΝ \"" + std::string(v) + "\"");
    } else if (startsWithNoCase(c, "Zero VA:")) {
      auto v = valueOf("Zero VA:");
      // Horizon zero makes shot turn each vertical angle into a zenith angle; zenith zero is the
      // default.
      if (startsWithNoCase(v, "Horiz"))
        horizon_ = true;
      else if (startsWithNoCase(v, "Zenith"))
        horizon_ = false;
      else
        return lineError(line, "ΑΓΝΩΣΤΗ ΑΦΕΤΗΡΙΑ ΚΑΤΑΚΟΡΥΦΩΝ ΓΩΝΙΩΝ \"" + std::string(v) + "\"");
    } else if (startsWithNoCase(c, "Coord Order:")) {
      auto v = valueOf("Coord Order:");
      // Decides which of the first two coordinates of UP, MP, CC and RE records is east; NEZ is
      // the default.
      if (startsWithNoCase(v, "ENZ"))
        eastFirst_ = true;
      else if (startsWithNoCase(v, "NEZ"))
        eastFirst_ = false;
      else
        return lineError(line, "ΑΓΝΩΣΤΗ ΣΕΙΡΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ \"" + std::string(v) + "\"");
    }
    return {};
  }

  // A missing field reads as empty, which length and angle take as no value.
  static std::string_view at(const std::vector<std::string_view>& f, size_t i) {
    return i < f.size() ? trimView(f[i]) : std::string_view{};
  }

  // ht, sd, ha, va from field `from` on.
  Status shot(int line, const std::vector<std::string_view>& f, size_t from, Record& r) {
    // The four fields convert in turn, stopping at the first bad one.
    auto st = units_.length(line, at(f, from), r.th);
    if (st) st = units_.length(line, at(f, from + 1), r.sd);
    if (st) st = units_.angle(line, at(f, from + 2), r.hz);
    if (st) st = units_.angle(line, at(f, from + 3), r.zenith);
    // 5 grads above the horizon gives a zenith angle of 95, 5 below gives 105.
    if (st && r.zenith && horizon_) r.zenith = 100 - *r.zenith;
    return st;
  }

  // A refused record is not kept and, through run, ends the reading.
  Status push(Record r) {
    auto st = reduceRecord(r);
    if (!st) return st;
    result_.records.push_back(std::move(r));
    return {};
  }

  // f[0] always exists, since splitAt returns at least one field. Keys not listed below are
  // skipped without a record.
  Status record(int line, std::string_view t) {
    auto f = splitAt(t, ',');
    auto key = trimView(f[0]);
    if (f.size() < 2) return lineError(line, "ΑΛΛΟΙΩΜΕΝΗ ΕΓΓΡΑΦΗ NIKON");
    if (key == "CO") return comment(line, t.substr(t.find(',') + 1));
    Record r;
    r.line = line;
    // station_ and backsight_ now hold for every later shot; the backsight observation, with
    // azimuth and horizontal angle, is kept only when a backsight point is named.
    if (key == "ST") {  // stnpt, (stnid), bspt, (bsid), hi, bsazim, bsha
      r.kind = RecordKind::Station;
      r.point = at(f, 1);
      auto st = units_.length(line, at(f, 5), r.ih);
      if (!st) return st;
      station_ = r.point;
      backsight_ = at(f, 3);
      Record b;
      b.line = line;
      b.kind = RecordKind::Observation;
      b.backsight = true;
      b.station = station_;
      b.point = backsight_;
      st = units_.angle(line, at(f, 6), b.azimuth);
      if (st) st = units_.angle(line, at(f, 7), b.hz);
      if (st) st = push(std::move(r));
      if (st && !b.point.empty()) st = push(std::move(b));
      return st;
    }
    if (key == "BKB") {  // bspt, bsazim, bsha
      r.kind = RecordKind::Observation;
      r.backsight = true;
      r.station = station_;
      r.point = at(f, 1);
      auto st = units_.angle(line, at(f, 2), r.azimuth);
      if (st) st = units_.angle(line, at(f, 3), r.hz);
      return st ? push(std::move(r)) : st;
    }
    if (key == "F1" || key == "F2" || key == "BS" || key == "SS") {  // pt, ht, sd, ha, va, time
      r.kind = RecordKind::Observation;
      r.station = station_;
      r.point = at(f, 1);
      r.face = key == "F1" ? 1 : key == "F2" ? 2 : 0;
      // A face shot with no point, right after the set-up, is the backsight.
      if (key == "BS" || (r.face && (r.point.empty() || r.point == backsight_))) {
        r.backsight = true;
        if (r.point.empty()) r.point = backsight_;
      }
      // The shot fields start at 2; the SS code follows the time, at field 7.
      auto st = shot(line, f, 2, r);
      if (key == "SS") r.code = at(f, 7);
      return st ? push(std::move(r)) : st;
    }
    if (key == "CP" || key == "SO") {  // pt, (id), ht, sd, ha, va, time[, code]
      r.kind = RecordKind::Observation;
      r.station = station_;
      r.point = at(f, 1);
      // An id field comes first, so the shot starts at field 3 and the CP code sits at field 8.
      auto st = shot(line, f, 3, r);
      if (key == "CP") r.code = at(f, 8);
      return st ? push(std::move(r)) : st;
    }
    if (key == "UP" || key == "MP" || key == "CC" || key == "RE") {  // pt, (id), N, E, Z, code
      r.kind = RecordKind::Point;
      r.point = at(f, 1);
      std::optional<double> a, b;
      auto st = units_.length(line, at(f, 3), a);
      if (st) st = units_.length(line, at(f, 4), b);
      if (st) st = units_.length(line, at(f, 5), r.z);
      if (!st) return st;
      // x is east, y north: under NEZ, a holds north and goes to y.
      r.x = eastFirst_ ? a : b;
      r.y = eastFirst_ ? b : a;
      r.code = at(f, 6);
      return push(std::move(r));
    }
    return {};
  }

  UnitDefaults units_;
  ReadResult result_;
  bool horizon_ = false;
  bool eastFirst_ = false;
  std::string station_, backsight_;
};

}  // namespace

Result<ReadResult> readNikon(std::string_view bytes, const ReadOptions& options) {
  return NikonReader(options).run(bytes);
}

}  // namespace zenko::instruments
