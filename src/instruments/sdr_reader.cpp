// Sokkia SDR33 and the older SDR2x layout: fixed columns, a record a line, two digits of
// record type and two characters of derivation first. SDR33 fields are 16 characters wide;
// SDR2x names are 4 and values 10. The header gives the units and the coordinate order, the
// instrument record whether vertical angles are zenith angles, the job record whether point
// names are numbers (padded with zeros) or free text.
#include <string>

#include "instruments/reader_support.h"

namespace zenko::instruments {
namespace {

struct Layout {
  size_t id = 16, value = 16;
};

class SdrReader {
 public:
  explicit SdrReader(const ReadOptions& o) : units_(o) {}

  Result<ReadResult> run(std::string_view bytes) {
    result_.format = Format::Sdr;
    const auto lines = splitFileLines(bytes);
    // Mostly a record a line: one allocation, no moves as the list grows.
    result_.records.reserve(lines.size());
    for (const auto& l : lines) {
      std::string_view t = l.text;
      while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
      if (t.empty()) continue;
      auto st = record(l.number, t);
      if (!st) return st.error();
    }
    units_.finish(result_.warnings);
    return std::move(result_);
  }

 private:
  // Field text at 1-based column `from`, `width` characters; empty past the line's end.
  static std::string_view cut(std::string_view t, size_t from, size_t width) {
    if (from - 1 >= t.size()) return {};
    return trimView(t.substr(from - 1, width));
  }

  std::string name(std::string_view s) const {
    return std::string(numericIds_ ? stripZeros(s) : trimView(s));
  }

  void chooseLayout(std::string_view t) {
    if (layoutKnown_) return;
    // No header: the width of the first data record tells the layout.
    layoutKnown_ = true;
    if (t.size() <= 64) layout_ = Layout{4, 10};
  }

  Status header(int line, std::string_view t) {
    auto version = cut(t, 5, 16);
    layoutKnown_ = true;
    layout_ = version.starts_with("SDR2") ? Layout{4, 10} : Layout{16, 16};
    char a = t.size() >= 41 ? t[40] : ' ';
    char d = t.size() >= 42 ? t[41] : ' ';
    char c = t.size() >= 45 ? t[44] : ' ';
    switch (a) {
      case '1': units_.declareAngles(AngleUnit::Dms); break;
      case '2': units_.declareAngles(AngleUnit::Gon); break;
      case '4': units_.declareAngles(AngleUnit::Mil); break;
      case ' ': break;
      default: return lineError(line, std::string("ΑΓΝΩΣΤΗ ΜΟΝΑΔΑ ΓΩΝΙΩΝ '") + a + "'");
    }
    switch (d) {
      case '1': units_.declareDistances(DistanceUnit::Metre); break;
      case '2': units_.declareDistances(DistanceUnit::Foot); break;
      case ' ': break;
      default: return lineError(line, std::string("ΑΓΝΩΣΤΗ ΜΟΝΑΔΑ ΜΗΚΩΝ '") + d + "'");
    }
    if (c == '2')
      eastFirst_ = true;
    else if (c != '1' && c != ' ')
      return lineError(line, std::string("ΑΓΝΩΣΤΗ ΣΕΙΡΑ ΣΥΝΤΕΤΑΓΜΕΝΩΝ '") + c + "'");
    return {};
  }

  // North, east and height in the file's order into x (east), y (north), z.
  Status coordinates(int line, std::string_view a, std::string_view b, std::string_view h,
                     Record& r) {
    std::optional<double> first, second;
    auto st = units_.length(line, a, first);
    if (st) st = units_.length(line, b, second);
    if (st) st = units_.length(line, h, r.z);
    if (!st) return st;
    r.x = eastFirst_ ? first : second;
    r.y = eastFirst_ ? second : first;
    return {};
  }

  Status record(int line, std::string_view t) {
    if (t.size() < 4 || t[0] < '0' || t[0] > '9' || t[1] < '0' || t[1] > '9')
      return lineError(line, "ΑΛΛΟΙΩΜΕΝΗ ΕΓΓΡΑΦΗ SDR");
    const int type = (t[0] - '0') * 10 + (t[1] - '0');
    const std::string_view deriv = t.substr(2, 2);
    if (type == 0) return header(line, t);
    if (type == 1) {
      if (t.size() >= 51 && t[50] == '2') horizon_ = true;
      return {};
    }
    if (type == 10) {
      if (t.size() >= 21) numericIds_ = t[20] == '1';
      return {};
    }
    if (type != 2 && type != 3 && type != 7 && type != 8 && type != 9) return {};
    chooseLayout(t);
    const size_t I = layout_.id, V = layout_.value;
    Record r;
    r.line = line;
    Status st;
    switch (type) {
      case 2: {  // station: name, two coordinates, height, instrument height, description
        r.kind = RecordKind::Station;
        r.point = name(cut(t, 5, I));
        size_t p = 5 + I;
        st = coordinates(line, cut(t, p, V), cut(t, p + V, V), cut(t, p + 2 * V, V), r);
        if (st) st = units_.length(line, cut(t, p + 3 * V, V), r.ih);
        r.code = std::string(cut(t, p + 4 * V, 16));
        // Keyed-in stations without coordinates write zeros.
        if (r.x.value_or(0) == 0 && r.y.value_or(0) == 0 && r.z.value_or(0) == 0)
          r.x = r.y = r.z = std::nullopt;
        station_ = r.point;
        break;
      }
      case 3: {  // target height for the observations that follow
        std::optional<double> th;
        st = units_.length(line, cut(t, 5, V), th);
        if (!st) return st;
        targetHeight_ = th;
        return {};
      }
      case 7: {  // backsight: station, backsight point, azimuth, circle reading
        r.kind = RecordKind::Observation;
        r.backsight = true;
        r.station = name(cut(t, 5, I));
        r.point = name(cut(t, 5 + I, I));
        size_t p = 5 + 2 * I;
        st = units_.angle(line, cut(t, p, V), r.azimuth);
        if (st) st = units_.angle(line, cut(t, p + V, V), r.hz);
        break;
      }
      case 8: {  // coordinates: name, two coordinates, height, description
        r.kind = RecordKind::Point;
        r.point = name(cut(t, 5, I));
        size_t p = 5 + I;
        st = coordinates(line, cut(t, p, V), cut(t, p + V, V), cut(t, p + 2 * V, V), r);
        r.code = std::string(cut(t, p + 3 * V, 16));
        break;
      }
      case 9: {  // observation: station, point, slope distance, vertical angle, horizontal angle
        r.kind = RecordKind::Observation;
        r.face = deriv == "F1" ? 1 : deriv == "F2" ? 2 : 0;
        r.station = name(cut(t, 5, I));
        r.point = name(cut(t, 5 + I, I));
        size_t p = 5 + 2 * I;
        st = units_.length(line, cut(t, p, V), r.sd);
        if (st) st = units_.angle(line, cut(t, p + V, V), r.zenith);
        if (st) st = units_.angle(line, cut(t, p + 2 * V, V), r.hz);
        r.code = std::string(cut(t, p + 3 * V, 16));
        if (r.zenith && horizon_) r.zenith = 100 - *r.zenith;
        r.th = targetHeight_;
        break;
      }
    }
    if (st) st = reduceRecord(r);
    if (!st) return st;
    result_.records.push_back(std::move(r));
    return {};
  }

  UnitDefaults units_;
  ReadResult result_;
  Layout layout_;
  bool layoutKnown_ = false;
  bool numericIds_ = false;
  bool eastFirst_ = false;
  bool horizon_ = false;
  std::string station_;
  std::optional<double> targetHeight_;
};

}  // namespace

Result<ReadResult> readSdr(std::string_view bytes, const ReadOptions& options) {
  return SdrReader(options).run(bytes);
}

}  // namespace zenko::instruments
