// Leica GSI-8 and GSI-16. A block is a run of words "WI info sign data" separated by blanks;
// GSI-16 blocks start with '*'. A block normally fills one line; where a file has no line ends
// between blocks, a '*' or a word 11 (point) or 41 (code) after other words starts the next.
// The sixth character of a word is its unit; data without a decimal point has the unit's
// fixed number of decimals.
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "instruments/reader_support.h"

namespace zenko::instruments {
namespace {

// Holds characters 3 to 6 of a word; info[3] is the unit digit, followed by the sign at the
// seventh character and the data after it.
struct Word {
  std::string_view info;  // characters 3 to 6
  char sign = '+';
  std::string_view data;
  bool present = false;
};

// Words are indexed by their two-digit WI, so a repeated WI in one block keeps its last value.
// order lets clear reset only the slots used, and first records the WI that opened the block.
struct Block {
  int line = 0;
  std::array<Word, 100> words{};
  std::array<unsigned char, 100> order{};  // indexes present, in file order
  int count = 0;
  int first = -1;

  void clear() {
    for (int i = 0; i < count; ++i) words[order[i]].present = false;
    count = 0;
    first = -1;
  }
  const Word* get(int wi) const { return words[wi].present ? &words[wi] : nullptr; }
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

enum class Kind { Angle, Length };

// Decimals of data written without a point, by unit digit.
int decimalsOf(char unit) {
  switch (unit) {
    case '0': case '1': case '2': case '3': case '4': return unit <= '1' ? 3 : 5;
    case '5': case '6': case '7': return 4;
    case '8': return 5;
    default: return -1;
  }
}

// Words collect in block_ until flush builds a record. station_ passes the last set-up's point to
// the observations that follow. pendingCode_ carries a code block's text to the next record built.
class GsiReader {
 public:
  explicit GsiReader(const ReadOptions& o) : units_(o) {}

  Result<ReadResult> run(std::string_view bytes) {
    result_.format = Format::Gsi;
    const auto lines = splitFileLines(bytes);
    // Mostly a record a line: one allocation, no moves as the list grows.
    result_.records.reserve(lines.size());
    for (const auto& line : lines) {
      std::string_view t = line.text;
      size_t i = 0;
      while (i < t.size()) {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
        size_t s = i;
        while (i < t.size() && t[i] != ' ' && t[i] != '\t') ++i;
        if (i == s) break;
        auto st = word(line.number, t.substr(s, i - s));
        if (!st) return st.error();
      }
      // A block ends with its line.
      auto st = flush();
      if (!st) return st.error();
    }
    // A code block after the last record goes to that record only if it has no code.
    if (!pendingCode_.empty() && !result_.records.empty() && result_.records.back().code.empty())
      result_.records.back().code = pendingCode_;
    units_.finish(result_.warnings);
    return std::move(result_);
  }

 private:
  Status word(int line, std::string_view w) {
    bool star = !w.empty() && w.front() == '*';
    if (star) w.remove_prefix(1);
    // A lone '*' ends the current block.
    if (w.empty() && star) return flush();
    if (w.size() < 7 || !isDigit(w[0]) || !isDigit(w[1]) || (w[6] != '+' && w[6] != '-'))
      return lineError(line, "ΑΛΛΟΙΩΜΕΝΗ ΛΕΞΗ GSI \"" + std::string(w.substr(0, 24)) + "\"");
    int wi = (w[0] - '0') * 10 + (w[1] - '0');
    // A '*', a point word (11) or a code word (41) starts a new block when words are already
    // pending.
    if (block_.count > 0 && (star || wi == 11 || wi == 41)) {
      auto st = flush();
      if (!st) return st;
    }
    if (block_.count == 0) {
      block_.line = line;
      block_.first = wi;
    }
    Word& slot = block_.words[wi];
    if (!slot.present) block_.order[block_.count++] = static_cast<unsigned char>(wi);
    slot = Word{w.substr(2, 4), w[6], w.substr(7), true};
    return {};
  }

  // The value of a numeric word in grads or metres.
  Result<double> value(const Word& w, int wi, Kind kind) {
    const int line = block_.line;
    const char unit = w.info[3];
    const int decimals = decimalsOf(unit);
    // Angles use units 2 to 5 and lengths use 0, 1 and 6 to 8; a mismatch or an unknown digit is
    // an error.
    const bool angleUnit = unit >= '2' && unit <= '5';
    if (decimals < 0 || angleUnit != (kind == Kind::Angle))
      return lineError(line, std::string("ΑΓΝΩΣΤΗ ΜΟΝΑΔΑ '") + unit + "' ΣΤΗ ΛΕΞΗ GSI " +
                                 (wi < 10 ? "0" : "") + std::to_string(wi));
    std::string_view d = w.data;
    bool point = false;
    // Only digits and one decimal point pass; a second point fails as not a digit.
    for (char c : d) {
      if (c == '.' && !point)
        point = true;
      else if (!isDigit(c))
        return lineError(line, std::string(kMsgBadNumber) + " \"" + std::string(d) + "\"");
    }
    if (d.empty() || d == ".")
      return lineError(line, std::string(kMsgBadNumber) + " \"" + std::string(d) + "\"");
    const double sign = w.sign == '-' ? -1 : 1;
    if (kind == Kind::Angle) {
      AngleUnit u = unit == '2' ? AngleUnit::Gon
                    : unit == '3' ? AngleUnit::Degree
                    : unit == '4' ? AngleUnit::Dms
                                  : AngleUnit::Mil;
      units_.declareAngles(u);
      if (point) {
        auto g = angleToGon(d, u);
        if (!g) return lineError(line, std::string(kMsgBadAngle) + " \"" + std::string(d) + "\"");
        return sign * *g;
      }
      // Up to 18 digits stay below 1e18, within long long.
      if (d.size() > 18)
        return lineError(line, std::string(kMsgBadNumber) + " \"" + std::string(d) + "\"");
      long long k = 0;
      for (char c : d) k = k * 10 + (c - '0');
      static constexpr double kPow[] = {1, 10, 100, 1000, 10000, 100000};
      switch (u) {
        // For unit 2 with 5 decimals, data 0012345678 gives 123.45678 gon.
        case AngleUnit::Gon: return sign * (static_cast<double>(k) / kPow[decimals]);
        // 400 gon to 360 degrees: 90 degrees gives 100 gon.
        case AngleUnit::Degree: return sign * (static_cast<double>(k) * 10 / 9 / kPow[decimals]);
        // 6400 mils to 400 gon, so one gon is 16 mils.
        case AngleUnit::Mil: return sign * (static_cast<double>(k) / 16 / kPow[decimals]);
        case AngleUnit::Dms: break;
      }
      // DDD MM SS s: in tenths of a second, 32400 to the grad, the numerator whole.
      const long long tenths = k % 100000, mm = tenths / 1000, ss = tenths % 1000;
      if (mm >= 60 || ss >= 600)
        return lineError(line, std::string(kMsgBadAngle) + " \"" + std::string(d) + "\"");
      // 12330150 gives 123 degrees, 30 minutes and 150 tenths of a second:
      // (123*36000+30*600+150)/32400 = 137.2269 gon.
      return sign * (static_cast<double>((k / 100000) * 36000 + mm * 600 + ss) / 32400);
    }
    units_.declareDistances(unit == '1' || unit == '7' ? DistanceUnit::Foot : DistanceUnit::Metre);
    if (point) {
      auto n = lengthFromText(d, units_.distances);
      if (!n) return lineError(line, std::string(kMsgBadNumber) + " \"" + std::string(d) + "\"");
      return sign * *n;
    }
    if (d.size() > 18)
      return lineError(line, std::string(kMsgBadNumber) + " \"" + std::string(d) + "\"");
    long long k = 0;
    for (char c : d) k = k * 10 + (c - '0');
    // For unit 0 with 3 decimals, data 00012345 gives 12.345.
    return sign * scaledLength(k, decimals, units_.distances);
  }

  Status number(int wi, Kind kind, std::optional<double>& out) {
    const Word* w = block_.get(wi);
    // An absent word leaves out unchanged and is not an error.
    if (!w) return {};
    auto v = value(*w, wi, kind);
    if (!v) return v.error();
    out = *v;
    return {};
  }

  static std::string textOf(const Word& w) { return std::string(stripZeros(w.data)); }

  // Codes and remarks of a block, joined by blanks.
  std::string codeOf(int from, int to) const {
    std::string code;
    for (int wi = from; wi <= to; ++wi)
      if (const Word* w = block_.get(wi)) {
        auto t = stripZeros(w->data);
        // Empty or "0" code words are skipped.
        if (t.empty() || t == "0") continue;
        if (!code.empty()) code += ' ';
        code += t;
      }
    return code;
  }

  Status flush() {
    if (block_.count == 0) return {};
    Status st = build();
    // The block is cleared even when building fails.
    block_.clear();
    return st;
  }

  Status build() {
    // A block led by word 41 yields no record; its codes wait for the next one.
    if (block_.first == 41) {
      pendingCode_ = codeOf(41, 49);
      return {};
    }
    Record r;
    r.line = block_.line;
    if (const Word* p = block_.get(11)) r.point = textOf(*p);
    std::string code = codeOf(41, 49);
    std::string remark = codeOf(71, 79);
    if (!remark.empty()) code += (code.empty() ? "" : " ") + remark;
    if (code.empty()) code = pendingCode_;
    // Any block that gets this far uses up the pending code, even a set-up or one skipped below.
    pendingCode_.clear();
    r.code = std::move(code);

    const bool setup = block_.get(84) || block_.get(85) || block_.get(86) || block_.get(88);
    if (setup) {
      r.kind = RecordKind::Station;
      std::optional<double> e, n, h;
      for (auto [wi, out] : {std::pair{84, &e}, std::pair{85, &n}, std::pair{86, &h}}) {
        auto st = number(wi, Kind::Length, *out);
        if (!st) return st;
      }
      // Absent or all zero: the set-up has no known coordinates.
      if ((e || n || h) && !(e.value_or(0) == 0 && n.value_or(0) == 0 && h.value_or(0) == 0)) {
        r.x = e;
        r.y = n;
        r.z = h;
      }
      auto st = number(88, Kind::Length, r.ih);
      if (!st) return st;
      station_ = r.point;
      result_.records.push_back(std::move(r));
      return {};
    }
    const bool observed = block_.get(21) || block_.get(22) || block_.get(31) || block_.get(32) ||
                          block_.get(33);
    const bool coords = block_.get(81) || block_.get(82) || block_.get(83);
    if (!observed && !coords) {
      result_.warnings.push_back({r.line, "ΜΠΛΟΚ ΧΩΡΙΣ ΜΕΤΡΗΣΕΙΣ Η ΣΥΝΤΕΤΑΓΜΕΝΕΣ: ΠΑΡΑΛΕΙΦΘΗΚΕ"});
      return {};
    }
    // A block with measurements is an observation even if it also carries coordinates.
    r.kind = observed ? RecordKind::Observation : RecordKind::Point;
    if (observed) {
      r.station = station_;
      for (auto [wi, kind, out] :
           {std::tuple{21, Kind::Angle, &r.hz}, std::tuple{22, Kind::Angle, &r.zenith},
            std::tuple{31, Kind::Length, &r.sd}, std::tuple{32, Kind::Length, &r.hd},
            std::tuple{33, Kind::Length, &r.dh}, std::tuple{87, Kind::Length, &r.th}}) {
        auto st = number(wi, kind, *out);
        if (!st) return st;
      }
    }
    for (auto [wi, out] : {std::pair{81, &r.x}, std::pair{82, &r.y}, std::pair{83, &r.z}}) {
      auto st = number(wi, Kind::Length, *out);
      if (!st) return st;
    }
    // A failure in reduceRecord aborts the whole read.
    auto st = reduceRecord(r);
    if (!st) return st;
    result_.records.push_back(std::move(r));
    return {};
  }

  UnitDefaults units_;
  ReadResult result_;
  Block block_;
  std::string station_;
  std::string pendingCode_;
};

}  // namespace

Result<ReadResult> readGsi(std::string_view bytes, const ReadOptions& options) {
  // A fresh reader for each call, since block, station and pending code carry state from word to
  // word.
  return GsiReader(options).run(bytes);
}

}  // namespace zenko::instruments
