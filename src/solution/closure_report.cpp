/*
 * Turns a solve's closure errors into what the report shows. roundErrors rounds them once, and
 * reportSkipped tests those rounded values. linearClosure builds the total linear error, the
 * length and their ratio as texts, each passed through formatRounded.
 */
#include "solution/closure_report.h"

#include <cmath>
#include <cstdio>

#include "text/number.h"

namespace zenko::solution {

RoundedErrors roundErrors(const ClosureErrors& e) {
  return {text::roundTo(e.FB, 4), text::roundTo(e.FX, 3), text::roundTo(e.FY, 3),
          text::roundTo(e.FZ, 3)};
}

bool reportSkipped(const RoundedErrors& r) {
  return r.FB == 0 && r.FX == 0 && r.FY == 0 && r.FZ == 0;
}

std::string formatRounded(double rounded, int decimals) {
  // With a null buffer, snprintf only measures the text. The buffer is then one longer for the
  // terminator, which resize drops. For example, 1.2500 with 4 decimals trims to 1.25, and -0.0
  // with 3 decimals prints -0.000, trims to -0 and becomes 0.
  int len = std::snprintf(nullptr, 0, "%.*f", decimals, rounded);
  if (len <= 0) return "0";
  std::string s(static_cast<size_t>(len) + 1, '\0');
  std::snprintf(s.data(), s.size(), "%.*f", decimals, rounded);
  s.resize(static_cast<size_t>(len));
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

LinearClosure linearClosure(const ClosureErrors& e) {
  LinearClosure c{"-", "-", "-"};
  if (e.L != 0) c.L = formatRounded(text::roundTo(e.L, 3), 3);
  if (!e.linear) return c;
  const double fs = std::hypot(e.FX, e.FY);
  const double shown = text::roundTo(fs, 3);
  c.FS = formatRounded(shown, 3);
  // A length made negative by negative distances has no ratio worth showing.
  if (shown == 0 || !(e.L > 0)) return c;
  // The ratio uses the unrounded fs. For example, L = 500 and fs = 0.0412 give floor(12135.92...)
  // = 12135.
  const double n = std::floor(e.L / fs);
  if (std::isfinite(n)) c.RATIO = formatRounded(n, 0);
  return c;
}

}  // namespace zenko::solution
