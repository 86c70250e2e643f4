/*
 * Formats a traverse adjustment as fixed-width text rows. Two header functions and adjustmentTexts
 * share the column-width constants, so headers and rows line up. Padding counts UTF-8 characters
 * rather than bytes. Each observation and each station becomes one row, and the summary values are
 * turned into text alongside them.
 */
#include "solution/adjustment_report.h"

#include <cstdio>

#include "text/number.h"

namespace zenko::solution {
namespace {

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte Greek letter
// counts once.
size_t glyphs(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Padded by characters, not bytes: the Greek words are two bytes a letter.
std::string left(const std::string& s, size_t w) {
  size_t n = glyphs(s);
  return n >= w ? s + " " : s + std::string(w - n, ' ');
}
std::string right(const std::string& s, size_t w) {
  size_t n = glyphs(s);
  return n >= w ? " " + s : std::string(w - n, ' ') + s;
}

constexpr size_t kKind = 16, kAt = 7, kValue = 15, kSigma = 10, kRes = 12, kW = 8;
constexpr size_t kSt = 7, kXY = 15, kMm = 9, kAz = 11;

}  // namespace

// A result made only of minus, zeros and a point loses its minus, so −0.0004 at three decimals
// prints "0.000".
std::string fixedText(double v, int decimals) {
  const double r = text::roundTo(v, decimals);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
  std::string s = buf;
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
  return s;
}

std::string observationsHeader() {
  return left("ΜΕΤΡΗΣΗ", kKind) + left("ΣΤΑΣΗ", kAt) + right("ΤΙΜΗ", kValue) + right("σ", kSigma) +
         right("v", kRes) + right("w", kW);
}

std::string stationsHeader() {
  return left("ΣΤΑΣΗ", kSt) + right("X", kXY) + right("Y", kXY) + right("SX mm", kMm) +
         right("SY mm", kMm) + right("a mm", kMm) + right("b mm", kMm) + right("ΑΖ. a gon", kAz);
}

// Distances run from a station to the next, and the last one (station ≥ S) wraps to 1: with S = 5,
// station 5 prints "5-1". Angles past S are the closing angle, shown at station 1. chi2Result
// keeps its default when there is no pass or fail.
AdjustmentTexts adjustmentTexts(const adjust::TraverseAdjustment& a, int S) {
  AdjustmentTexts t;
  t.sigma0 = a.sigma0 ? fixedText(*a.sigma0, 3) : "-";
  t.dof = std::to_string(a.dof);
  if (a.chi2Pass) t.chi2Result = *a.chi2Pass ? kChi2Pass : kChi2Fail;
  t.chi2Interval = "ΤΙΜΗ " + fixedText(a.chi2, 3) + "   ΔΙΑΣΤΗΜΑ " + fixedText(a.chi2Low, 3) +
                   " - " + fixedText(a.chi2High, 3);
  for (const auto& o : a.observations) {
    std::string kind, at, value, sigma, res;
    if (o.kind == adjust::TraverseObsKind::Angle) {
      // The closing angle of a closed traverse stands at station 1, the routine's S + 1.
      const bool closing = o.station > S;
      kind = closing ? "ΓΩΝΙΑ ΚΛΕΙΣ." : "ΓΩΝΙΑ";
      at = std::to_string(closing ? 1 : o.station);
      value = fixedText(o.observed, 4) + " gon";
      sigma = fixedText(o.sigma, 1) + " cc";
      res = fixedText(o.residual, 1) + " cc";
    } else {
      kind = "ΑΠΟΣΤΑΣΗ";
      at = std::to_string(o.station) + "-" + std::to_string(o.station >= S ? 1 : o.station + 1);
      value = fixedText(o.observed, 3) + " m";
      sigma = fixedText(o.sigma, 1) + " mm";
      res = fixedText(o.residual, 1) + " mm";
    }
    std::string row = left(kind, kKind) + left(at, kAt) + right(value, kValue) +
                      right(sigma, kSigma) + right(res, kRes) +
                      right(o.w ? fixedText(*o.w, 2) : "-", kW);
    if (o.flagged) row += std::string("  ") + kFlagMark;
    t.observations.push_back(row);
  }
  for (const auto& s : a.stations) {
    // Metres become millimetres with one decimal, and a missing value prints "-".
    auto mm = [](const std::optional<double>& v) { return v ? fixedText(*v * 1000, 1) : "-"; };
    std::string row = left(std::to_string(s.station), kSt) + right(fixedText(s.X, 3), kXY) +
                      right(fixedText(s.Y, 3), kXY) + right(mm(s.SX), kMm) + right(mm(s.SY), kMm);
    // Without an ellipse, three dashes keep the last columns aligned.
    if (s.ellipse)
      row += right(fixedText(s.ellipse->A * 1000, 1), kMm) +
             right(fixedText(s.ellipse->B * 1000, 1), kMm) +
             right(fixedText(s.ellipse->azimuth, 2), kAz);
    else
      row += right("-", kMm) + right("-", kMm) + right("-", kAz);
    t.stations.push_back(row);
  }
  return t;
}

}  // namespace zenko::solution
