// Topcon GTS-7 style comma records. STN opens a set-up, BS, FS and SS name a target (point,
// target height, code); the HV, SD or HD line after it holds the observation; XYZ (easting,
// northing, height) or NEZ (northing, easting, height) gives the coordinates of the set-up or
// target above it; BKB is a backsight by azimuth. UNITS gives the distance unit (M, F) and the
// angle unit (G grads, D degrees written DDD.MMSS, M mils).
#include <string>

#include "instruments/reader_support.h"

namespace zenko::instruments {
namespace {

class TopconReader {
 public:
  explicit TopconReader(const ReadOptions& o) : units_(o) {}

  // Every line goes through record(), and the first error stops the read. The last target has no
  // header after it to flush it, so flush() runs once more after the loop; the unit warnings are
  // added last.
  Result<ReadResult> run(std::string_view bytes) {
    result_.format = Format::Topcon;
    auto read = eachTrimmedLine(bytes, result_.records,
                                [this](int number, std::string_view t) { return record(number, t); });
    if (!read) return read.error();
    auto st = flush();
    if (!st) return st.error();
    units_.finish(result_.warnings);
    return std::move(result_);
  }

 private:
  // A missing field reads as empty, so a short record such as "STN,P1" gives an empty height and
  // code instead of an error.
  static std::string_view at(const std::vector<std::string_view>& f, size_t i) {
    return i < f.size() ? trimView(f[i]) : std::string_view{};
  }

  // Stores the held record. A target with neither observation nor coordinates is dropped with a
  // warning. One with coordinates only becomes a plain point, without station or target height.
  // Set-ups are stored as they are.
  Status flush() {
    if (!pending_) return {};
    Record r = std::move(*pending_);
    pending_.reset();
    if (r.kind != RecordKind::Station) {
      const bool observed = r.hz || r.zenith || r.sd || r.hd || r.dh;
      if (!observed && !r.x && !r.y && !r.z) {
        result_.warnings.push_back({r.line, "ΣΗΜΕΙΟ ΧΩΡΙΣ ΜΕΤΡΗΣΗ Η ΣΥΝΤΕΤΑΓΜΕΝΕΣ: ΠΑΡΑΛΕΙΦΘΗΚΕ"});
        return {};
      }
      if (!observed) {
        r.kind = RecordKind::Point;
        r.station.clear();
        r.th.reset();
      }
    }
    auto st = reduceRecord(r);
    if (!st) return st;
    result_.records.push_back(std::move(r));
    return {};
  }

  // Only the first letter of each field counts, in either case, so "METRE" and "m" both declare
  // metres; 'M' means metres in the distance field but mils in the angle field. An empty field
  // leaves that unit unchanged.
  Status units(int line, const std::vector<std::string_view>& f) {
    auto d = at(f, 1), a = at(f, 2);
    if (!d.empty()) {
      if (d[0] == 'M' || d[0] == 'm')
        units_.declareDistances(DistanceUnit::Metre);
      else if (d[0] == 'F' || d[0] == 'f')
        units_.declareDistances(DistanceUnit::Foot);
      else
        return lineError(line, "ΑΓΝΩΣΤΗ ΜΟΝΑΔΑ ΜΗΚΩΝ \"" + std::string(d) + "\"");
    }
    if (!a.empty()) {
      if (a[0] == 'G' || a[0] == 'g')
        units_.declareAngles(AngleUnit::Gon);
      else if (a[0] == 'D' || a[0] == 'd')
        units_.declareAngles(AngleUnit::Dms);
      else if (a[0] == 'M' || a[0] == 'm')
        units_.declareAngles(AngleUnit::Mil);
      else
        return lineError(line, "ΑΓΝΩΣΤΗ ΜΟΝΑΔΑ ΓΩΝΙΩΝ \"" + std::string(a) + "\"");
    }
    return {};
  }

  // A line without a comma is an error; a line whose key matches none below is skipped without a
  // word.
  Status record(int line, std::string_view t) {
    if (t.find(',') == std::string_view::npos)
      return lineError(line, "ΑΛΛΟΙΩΜΕΝΗ ΕΓΓΡΑΦΗ TOPCON");
    auto f = splitAt(t, ',');
    auto key = trimView(f[0]);
    if (key == "UNITS") return units(line, f);
    if (key == "STN" || key == "BS" || key == "FS" || key == "SS") {
      // A new header completes the target before it, so that one is stored first and records keep
      // file order.
      auto st = flush();
      if (!st) return st;
      Record r;
      r.line = line;
      r.point = at(f, 1);
      r.code = at(f, 3);
      if (key == "STN") {
        r.kind = RecordKind::Station;
        st = units_.length(line, at(f, 2), r.ih);
        // The station name is remembered so that later BS, FS, SS and BKB records carry it.
        station_ = r.point;
      } else {
        r.kind = RecordKind::Observation;
        r.station = station_;
        r.backsight = key == "BS";
        st = units_.length(line, at(f, 2), r.th);
      }
      if (!st) return st;
      pending_ = std::move(r);
      return {};
    }
    if (key == "BKB") {  // backsight point, azimuth, circle reading
      // BKB is complete on its own line, so it is reduced and stored at once instead of being
      // held; it still flushes the held target first to keep file order.
      auto st = flush();
      if (!st) return st;
      Record r;
      r.line = line;
      r.kind = RecordKind::Observation;
      r.backsight = true;
      r.station = station_;
      r.point = at(f, 1);
      st = units_.angle(line, at(f, 2), r.azimuth);
      if (st) st = units_.angle(line, at(f, 3), r.hz);
      if (st) st = reduceRecord(r);
      if (!st) return st;
      result_.records.push_back(std::move(r));
      return {};
    }
    if (key == "HV" || key == "SD" || key == "HD") {
      // An observation must follow a BS, FS or SS line; after STN, or with nothing held, it is an
      // error.
      if (!pending_ || pending_->kind == RecordKind::Station)
        return lineError(line, "ΜΕΤΡΗΣΗ ΧΩΡΙΣ ΣΗΜΕΙΟ ΣΤΟΧΕΥΣΗΣ");
      Record& r = *pending_;
      auto st = units_.angle(line, at(f, 1), r.hz);
      if (!st) return st;
      // HD gives horizontal distance and height difference; HV gives the zenith angle only, and SD
      // adds the slope distance.
      if (key == "HD") {
        st = units_.length(line, at(f, 2), r.hd);
        if (st) st = units_.length(line, at(f, 3), r.dh);
      } else {
        st = units_.angle(line, at(f, 2), r.zenith);
        if (st && key == "SD") st = units_.length(line, at(f, 3), r.sd);
      }
      if (!st) return st;
      // Impossible values are named on the observation's own line.
      Record probe = r;
      probe.line = line;
      // Only the copy is reduced, as a check. The held record stays unreduced until flush, so a
      // later XYZ or NEZ line can still add to it.
      return reduceRecord(probe);
    }
    if (key == "XYZ" || key == "NEZ") {
      // Unlike observations, coordinates may also follow an STN line.
      if (!pending_) return lineError(line, "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΧΩΡΙΣ ΣΗΜΕΙΟ");
      Record& r = *pending_;
      std::optional<double> a, b;
      auto st = units_.length(line, at(f, 1), a);
      if (st) st = units_.length(line, at(f, 2), b);
      if (st) st = units_.length(line, at(f, 3), r.z);
      if (!st) return st;
      // XYZ gives easting first and NEZ northing first, so a and b swap places into x and y; the
      // height is the third field either way.
      r.x = key == "XYZ" ? a : b;
      r.y = key == "XYZ" ? b : a;
      return {};
    }
    return {};
  }

  UnitDefaults units_;
  ReadResult result_;
  std::optional<Record> pending_;
  std::string station_;
};

}  // namespace

Result<ReadResult> readTopcon(std::string_view bytes, const ReadOptions& options) {
  return TopconReader(options).run(bytes);
}

}  // namespace zenko::instruments
