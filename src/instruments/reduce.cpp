#include "instruments/reduce.h"

#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "text/number.h"

namespace zenko::instruments {
namespace {

double wrap400(double a) {
  a = std::fmod(a, 400);
  return a < 0 ? a + 400 : a;
}

// Directions are averaged as differences from the first, so 399.99 and 0.01 give 0.
struct AngleMean {
  std::optional<double> first;
  double sum = 0;
  int n = 0;
  void add(double a) {
    if (!first) first = a;
    sum += angleDifference(a, *first);
    ++n;
  }
  std::optional<double> value() const {
    if (!n) return std::nullopt;
    return wrap400(*first + sum / n);
  }
};

struct Mean {
  double sum = 0;
  int n = 0;
  void add(double v) {
    sum += v;
    ++n;
  }
  std::optional<double> value() const { return n ? std::optional<double>(sum / n) : std::nullopt; }
};

struct Pending {
  AngleMean hz[2];  // by face, face II already turned
  Mean zenith[2];   // face I zenith, face II as 400 less its own
  Mean hd, ground;  // ground: height difference less target height
  std::optional<double> th;
  std::optional<double> firstHz;  // the first reading and its face
  bool firstTwo = false;
};

bool sameSetup(const Record& a, const Record& b) {
  return a.point == b.point && a.x == b.x && a.y == b.y && a.z == b.z && a.ih == b.ih;
}

std::string gon4(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

std::string linesText(const std::vector<int>& lines) {
  std::string s;
  for (size_t i = 0; i < lines.size(); ++i)
    s += (i == 0 ? "" : i + 1 == lines.size() ? " ΚΑΙ " : ", ") + std::to_string(lines[i]);
  return s;
}

}  // namespace

double angleDifference(double a, double b) {
  double d = std::fmod(a - b, 400);
  if (d > 200) d -= 400;
  if (d <= -200) d += 400;
  return d;
}

Reduction reduceObservations(const std::vector<Record>& records, double faceTolerance) {
  Reduction out;
  std::vector<std::vector<Pending>> pending;
  std::unordered_map<std::string, size_t> index;  // target name -> sight of the current set-up
  const Record* current = nullptr;
  auto open = [&](const Record* setup) {
    Setup s;
    if (setup) {
      s.point = setup->point;
      s.code = setup->code;
      s.line = setup->line;
      s.x = setup->x;
      s.y = setup->y;
      s.z = setup->z;
      s.ih = setup->ih;
    }
    out.setups.push_back(std::move(s));
    pending.emplace_back();
    index.clear();
  };
  for (const Record& r : records) {
    if (r.kind == RecordKind::Station) {
      // The same set-up written twice is still one.
      if (current && sameSetup(*current, r)) continue;
      current = &r;
      open(&r);
      continue;
    }
    if (r.kind != RecordKind::Observation) continue;
    // Shots before any set-up: a station the file does not name.
    if (out.setups.empty()) open(nullptr);
    Setup& s = out.setups.back();
    auto& ps = pending.back();
    size_t k = s.sights.size();
    if (!r.point.empty()) {
      auto [it, added] = index.emplace(r.point, k);
      k = it->second;
    }
    if (k == s.sights.size()) {
      Sight t;
      t.point = r.point;
      t.code = r.code;
      s.sights.push_back(std::move(t));
      ps.emplace_back();
    }
    Sight& t = s.sights[k];
    Pending& p = ps[k];
    t.lines.push_back(r.line);
    if (t.code.empty()) t.code = r.code;
    t.backsight = t.backsight || r.backsight;
    if (!t.azimuth) t.azimuth = r.azimuth;
    // Without a zenith or the file's word on the face, a reading half a circle from the
    // target's first one is the other face.
    bool two = r.zenith ? *r.zenith > 200 : r.face == 2;
    if (!r.zenith && !r.face && r.hz && p.firstHz)
      two = std::abs(angleDifference(*r.hz, *p.firstHz)) > 100 ? !p.firstTwo : p.firstTwo;
    if (r.hz && !p.firstHz) {
      p.firstHz = r.hz;
      p.firstTwo = two;
    }
    if (r.hz) p.hz[two].add(two ? wrap400(*r.hz - 200) : *r.hz);
    if (r.zenith) p.zenith[two].add(two ? 400 - *r.zenith : *r.zenith);
    if (r.hd) p.hd.add(*r.hd);
    if (r.dh) p.ground.add(*r.dh - r.th.value_or(0));
    if (!p.th) p.th = r.th;
  }

  for (size_t i = 0; i < out.setups.size(); ++i) {
    Setup& s = out.setups[i];
    for (size_t k = 0; k < s.sights.size(); ++k) {
      Sight& t = s.sights[k];
      Pending& p = pending[i][k];
      AngleMean hz;
      for (auto& face : p.hz)
        if (auto v = face.value()) hz.add(*v);
      t.hz = hz.value();
      t.hd = p.hd.value();
      t.th = p.th;
      if (auto g = p.ground.value()) t.dh = *g + t.th.value_or(0);
      // Each face is averaged first, so repeats on one face do not outweigh the other.
      auto warn = [&](const char* what, std::optional<double> a, std::optional<double> b) {
        if (!a || !b) return;
        const double d = angleDifference(*a, *b);
        if (std::abs(d) <= faceTolerance) return;
        out.warnings.push_back({t.lines.front(), std::string(what) + " " + gon4(d) +
                                                     " GRAD ΣΤΗ ΣΚΟΠΕΥΣΗ ΑΠΟ ΤΗ ΣΤΑΣΗ " + s.point +
                                                     " ΠΡΟΣ ΤΟ " + t.point + " (ΓΡΑΜΜΕΣ " +
                                                     linesText(t.lines) + "), ΠΑΝΩ ΑΠΟ ΤΗΝ ΑΝΟΧΗ " +
                                                     gon4(faceTolerance)});
      };
      warn("ΔΙΑΦΟΡΑ ΘΕΣΕΩΝ ΣΤΗΝ ΟΡΙΖΟΝΤΙΑ ΓΩΝΙΑ", p.hz[0].value(), p.hz[1].value());
      warn("ΔΙΑΦΟΡΑ ΘΕΣΕΩΝ ΣΤΗ ΖΕΝΙΘΙΑ ΓΩΝΙΑ", p.zenith[0].value(), p.zenith[1].value());
    }
  }
  return out;
}

}  // namespace zenko::instruments
