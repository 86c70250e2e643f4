#pragma once
// The DXF entity writer: LINE, POINT, CIRCLE and MTEXT with their handles, the label number
// form MODUL and the extents MXMN. The writers append to a buffer; the export writes it out.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "jobs/drawing_tables.h"
#include "text/number.h"

namespace zenko::dxf {

// Layers the writers name themselves.
inline constexpr std::string_view kLayerPoints = "ΣΗΜΕΙΑ";
inline constexpr std::string_view kLayerCircles = "ΚΥΚΛΟΙ";

// Handles are n + 1000 in hex, four digits up to FFFF and more beyond; a count past this is no
// drawing the tables can hold.
inline constexpr int kMaxEntities = 10000000;

// The sign-reserving conversion (Str) in a small buffer: the export formats tens of thousands
// of numbers and keeps them only while it writes them.
class Str {
 public:
  Str() = default;  // the empty text
  explicit Str(double v);
  std::string_view view() const { return {buf_, len_}; }
  operator std::string_view() const { return view(); }

 private:
  char buf_[text::kSignedTextMax];
  std::uint8_t len_ = 0;
};

// The last few values worked out for keys that come back with every entity (layer names,
// label heights and widths), kept so each is worked out once.
template <class Key, class Value, size_t N>
class Recent {
 public:
  template <class K, class Make>
  const Value& get(const K& key, Make make) {
    for (const auto& s : slots_)
      if (s.used && s.key == key) return s.value;
    Slot& s = slots_[next_];
    next_ = (next_ + 1) % N;
    s = {Key(key), make(), true};
    return s.value;
  }

 private:
  struct Slot {
    Key key{};
    Value value{};
    bool used = false;
  };
  std::array<Slot, N> slots_{};
  size_t next_ = 0;
};

// The file under construction: Windows-1253 bytes, each line ended by CR LF. Held whole, or
// with a sink handed on whenever an entity starts past kSpillBytes, so a large file is never
// held at once and its buffer is the same few pages throughout.
struct DxfOut {
  static constexpr size_t kSpillBytes = 32 * 1024;

  std::string bytes;
  bool unencodable = false;  // a text held a character Windows-1253 cannot hold
  std::function<bool(std::string_view)> sink;

  void line(std::string_view utf8);
  void spillIfFull() {
    if (sink && bytes.size() >= kSpillBytes) flush();
  }
  // Hands what is held to the sink; false once the sink has refused.
  bool flush();
  // The number a text height reads as: the few heights come back with every label.
  double heightValue(std::string_view text);
  // Str of a label's width: labels of one kind and length share it.
  std::string_view widthText(double w);

 private:
  Recent<std::string, double, 4> heights_;
  Recent<double, Str, 8> widths_;
  // A name's bytes with its line end; empty when Windows-1253 cannot hold it.
  Recent<std::string, std::string, 16> encoded_;
  bool sinkFailed_ = false;
};

std::string DXFHANDLE(int n);

void LINEDXF(DxfOut& out, std::string_view x1, std::string_view y1, std::string_view x2,
             std::string_view y2, int n, std::string_view layer);
void PPOINT(DxfOut& out, std::string_view x, std::string_view y, std::string_view height, int n);
void CCIRCLE(DxfOut& out, std::string_view x, std::string_view y, std::string_view radius, int n);
void TEXTDXF(DxfOut& out, std::string_view text, std::string_view x, std::string_view y,
             std::string_view height, std::string_view layer, int n, std::string_view style,
             std::string_view angle, std::string_view attachment);

// mode 1 integer form, 2 decimal form; signFlag 2 keeps the sign character, 1 drops it.
std::string MODUL(double value, int mode, int signFlag, int width, int decimals);

struct Extents {
  double xmin = 9000000, xmax = -9000000, ymin = 9000000, ymax = -9000000;
  int live = 0;  // live points
};

// A stored status counts as live unless it is 0.
inline bool isLive(double status) { return status != 0; }

// The point a line end names, or 0 when it names no point of the table.
int lineEnd(double end, int N);

// Lines whose ends name no point are left out; the export refuses them beforehand.
Extents MXMN(const jobs::DrawingValues& d);

}  // namespace zenko::dxf
