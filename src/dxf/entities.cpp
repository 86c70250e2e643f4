/*
 * Writes DXF entities as text in Windows-1253 into a DxfOut buffer, one group per CR LF line. head
 * writes the groups each entity shares, including a hex handle made from the entity number, and
 * first hands the buffer to the sink once it passes kSpillBytes. DxfOut::line writes ASCII as it
 * is and encodes any other text through a small cache, marking the output unencodable when a
 * character cannot be held. MODUL formats a number for a label with a fixed count of places before
 * the point, and MXMN finds the extents of the live points and of the ends of live lines.
 */
#include "dxf/entities.h"

#include <charconv>
#include <cmath>

#include "text/codec.h"
#include "text/number.h"

namespace zenko::dxf {
namespace {

constexpr std::string_view kEol = "\r\n";

// Appends the pieces in order: literals carry the group codes and line ends around the values,
// so an entity is a dozen appends rather than a line at a time.
std::string_view piece(std::string_view s) { return s; }
// String literals lose their terminating NUL; every other piece, Str included, reaches the
// string_view overload.
template <size_t N>
constexpr std::string_view piece(const char (&literal)[N]) {
  return {literal, N - 1};
}

// The fold expression appends the pieces left to right.
template <class... Pieces>
void emit(DxfOut& out, const Pieces&... pieces) {
  (out.bytes.append(piece(pieces)), ...);
}

void put(DxfOut& out, std::string_view ascii) { emit(out, ascii, kEol); }

// Four digits as long as they hold the handle, then as many as it needs, so handles past FFFF
// stay unique.
std::string_view hexHandle(int n, char (&h)[8]) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Example: n 0 gives 1000, or "03E8". n 64536 gives 0x10000; since v >> 16 is nonzero, five
  // digits are written: "10000".
  unsigned v = static_cast<unsigned>(n + 1000);
  int digits = 4;
  while (digits < 8 && (v >> (4 * digits)) != 0) ++digits;
  for (int i = 0; i < digits; ++i) h[i] = kHex[(v >> (4 * (digits - 1 - i))) & 15];
  return {h, static_cast<size_t>(digits)};
}

// The groups every entity starts with, up to its layer.
void head(DxfOut& out, std::string_view type, int n, std::string_view layer) {
  // The spill check comes only at the start of an entity, so each chunk handed to the sink ends on
  // a whole entity.
  out.spillIfFull();
  char h[8];
  emit(out, "0\r\n", type, "\r\n5\r\n", hexHandle(n, h), "\r\n330\r\n5E\r\n100\r\nAcDbEntity\r\n8\r\n");
  out.line(layer);
}

}  // namespace

void DxfOut::line(std::string_view utf8) {
  // An all-ASCII line is written directly and never enters the cache.
  size_t ascii = 0;
  while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) ++ascii;
  if (ascii == utf8.size()) {
    put(*this, utf8);
    return;
  }
  // The cache key is the UTF-8 text, and the stored value already carries CR LF. The encoder runs
  // only on a miss.
  const std::string& enc = encoded_.get(utf8, [utf8] {
    auto e = text::encodeCp1253(utf8);
    return e ? *e + std::string(kEol) : std::string();
  });
  // For such a line nothing at all is appended, not even the line end.
  if (enc.empty()) unencodable = true;  // the export refuses the file; nothing is written
  bytes.append(enc);
}

bool DxfOut::flush() {
  // With no sink the bytes are kept, so the buffer ends up holding the whole file.
  if (!sink) return true;  // held whole
  // Once the sink has refused, later flushes drop the bytes without calling it again.
  if (!sinkFailed_ && !bytes.empty()) sinkFailed_ = !sink(bytes);
  bytes.clear();
  return !sinkFailed_;
}

double DxfOut::heightValue(std::string_view text) {
  return heights_.get(text, [text] { return text::numberOr0(text); });
}

std::string_view DxfOut::widthText(double w) {
  return widths_.get(w, [w] { return Str(w); });
}

Str::Str(double v) : len_(static_cast<std::uint8_t>(text::formatSignedTo(v, buf_))) {}

std::string DXFHANDLE(int n) {
  char h[8];
  return std::string(hexHandle(n, h));
}

void LINEDXF(DxfOut& out, std::string_view x1, std::string_view y1, std::string_view x2,
             std::string_view y2, int n, std::string_view layer) {
  head(out, "LINE", n, layer);
  emit(out, "100\r\nAcDbLine\r\n10\r\n", x1, "\r\n20\r\n", y1, "\r\n30\r\n0.0\r\n11\r\n", x2,
       "\r\n21\r\n", y2, "\r\n31\r\n0.0\r\n");
}

void PPOINT(DxfOut& out, std::string_view x, std::string_view y, std::string_view, int n) {
  head(out, "POINT", n, kLayerPoints);
  emit(out, "100\r\nAcDbPoint\r\n10\r\n", x, "\r\n20\r\n", y, "\r\n30\r\n0.0\r\n");
}

void CCIRCLE(DxfOut& out, std::string_view x, std::string_view y, std::string_view radius, int n) {
  head(out, "CIRCLE", n, kLayerCircles);
  emit(out, "100\r\nAcDbCircle\r\n10\r\n", x, "\r\n20\r\n", y, "\r\n30\r\n0.0\r\n40\r\n", radius,
       kEol);
}

void TEXTDXF(DxfOut& out, std::string_view text, std::string_view x, std::string_view y,
             std::string_view height, std::string_view layer, int n, std::string_view style,
             std::string_view angle, std::string_view attachment) {
  // The width is estimated as height times the count of code points; "ABC" at height 2.5 gives
  // 7.5.
  double w = out.heightValue(height) * static_cast<double>(text::codePointCount(text));
  // Degrees become radians; an angle of exactly "0" skips the parse.
  double rad = (angle == "0" ? 0 : text::numberOr0(angle)) * 3.14159 / 180;
  head(out, "MTEXT", n, layer);
  emit(out, "100\r\nAcDbMText\r\n10\r\n", x, "\r\n20\r\n", y, "\r\n40\r\n", height, "\r\n41\r\n",
       out.widthText(w), "\r\n71\r\n", attachment, "\r\n1\r\n");
  out.line(text);
  out.bytes.append("7\r\n");
  out.line(style);
  if (rad == 0)  // most labels: Str(1) and Str(0)
    out.bytes.append("11\r\n 1\r\n21\r\n 0\r\n31\r\n0.0\r\n");
  else
    emit(out, "11\r\n", Str(std::cos(rad)), "\r\n21\r\n", Str(std::sin(rad)), "\r\n31\r\n0.0\r\n");
}

std::string MODUL(double value, int mode, int signFlag, int width, int decimals) {
  static constexpr double kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  auto pow10 = [](int k) { return k >= 0 && k <= 6 ? kPow10[k] : std::pow(10.0, k); };
  double p = pow10(decimals);
  // Half a unit of the last decimal is added and then floored. 3.14159 with 2 decimals gives
  // floor(314.659) = 314, which is 3.14.
  double k = std::floor(p * (value + 5 / pow10(decimals + 1)));  // rounded: k / p
  // The Str text, cut after `decimals` decimals; its sign place apart from the rest.
  char str[text::kSignedTextMax];
  // For 0 to 4 decimals and a k that fits, the integer k is formatted with its decimal places;
  // otherwise k / p is formatted as a double.
  size_t n = decimals >= 0 && decimals <= 4 && std::fabs(k) < 1e15
                 ? text::formatSignedDecimalTo(static_cast<long long>(k), decimals, str)
                 : text::formatSignedTo(k / p, str);
  // str[0] is the sign place, and body is everything after it.
  std::string_view body(str + 1, n - 1);
  size_t dot = body.find('.');
  // Decimals beyond the count asked for are cut off.
  if (dot != std::string_view::npos && body.size() > dot + 1 + static_cast<size_t>(decimals))
    body = body.substr(0, dot + 1 + static_cast<size_t>(decimals));

  // The number: mode 2 writes the point always, a zero before it, the sign if asked and the
  // decimals in full; mode 1 the text as it stands.
  char num[text::kSignedTextMax + 2];
  size_t len = 0, zeros = 0;
  size_t before = dot == std::string_view::npos ? body.size() : dot;
  if (mode == 2) {
    // The sign character is written only when signFlag is 2.
    if (signFlag == 2) num[len++] = str[0];
    // A body that starts with the point gets a leading zero.
    if (body.front() == '.') num[len++] = '0';
    before += len;
    body.copy(num + len, body.size());
    len += body.size();
    size_t after = 0;
    // A number without a point gets one, and all its decimals are added as zeros.
    if (dot == std::string_view::npos) num[len++] = '.';
    else after = body.size() - dot - 1;
    zeros = after < static_cast<size_t>(decimals) ? static_cast<size_t>(decimals) - after : 0;
  } else {
    body.copy(num, body.size());
    len = body.size();
  }
  std::string s;
  // Spaces pad the digits before the point up to width. A body of "3.1" with 2 decimals and width
  // 4 has before 1, so it gets three spaces and one zero: "   3.10".
  if (before < static_cast<size_t>(width)) s.assign(static_cast<size_t>(width) - before, ' ');
  s.append(num, len);
  s.append(zeros, '0');
  return s;
}

int lineEnd(double v, int N) {
  // Only a whole number from 1 to N names a point; 2.5 or N + 1 give 0.
  if (v < 1 || v > N || v != std::floor(v)) return 0;
  return static_cast<int>(v);
}

Extents MXMN(const jobs::DrawingValues& d) {
  Extents e;
  auto widen = [&e](double x, double y) {
    e.xmin = std::min(e.xmin, x);
    e.xmax = std::max(e.xmax, x);
    e.ymin = std::min(e.ymin, y);
    e.ymax = std::max(e.ymax, y);
  };
  const int N = d.N();
  // Points are numbered from 1, so index 0 is never read.
  for (int i = 1; i <= N; ++i) {
    if (!isLive(d.points[static_cast<size_t>(i)].STATUS)) continue;
    widen(d.points[static_cast<size_t>(i)].X, d.points[static_cast<size_t>(i)].Y);
    ++e.live;
  }
  for (int i = 1; i <= d.M(); ++i) {
    const auto& l = d.lines[static_cast<size_t>(i)];
    if (!isLive(l.STATUS)) continue;
    int s = lineEnd(l.START, N), t = lineEnd(l.END, N);
    // A line with either end unnamed adds nothing, not even its valid end.
    if (s == 0 || t == 0) continue;
    widen(d.points[static_cast<size_t>(s)].X, d.points[static_cast<size_t>(s)].Y);
    widen(d.points[static_cast<size_t>(t)].X, d.points[static_cast<size_t>(t)].Y);
  }
  // With nothing live, the starting values remain, so xmin exceeds xmax and live is 0.
  return e;
}

}  // namespace zenko::dxf
