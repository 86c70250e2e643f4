/*
 * Helpers for table-driven reader tests. R builds an expected Record through chained setters, and
 * anything not set stays absent. expectRecords checks the record count first, then compares each
 * record's line, kind, names, code, face and backsight exactly, and its optional numbers through
 * expectValue. runCases reads each Case's file with its options, then checks the detected format,
 * the records and the line of each warning. runBadCases requires each file to be refused with
 * exactly the message given.
 */
#pragma once
// Expected records written as (line, kind, station, point) and the values that are present;
// a value absent from the expectation must be absent from the record.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "instruments/records.h"

namespace zenko::instruments::testing {

// Each setter assigns and then returns *this through the comma operator, so calls chain. Tables
// take the finished record from .r.
struct R {
  Record r;
  R(int line, RecordKind kind, std::string station, std::string point) {
    r.line = line;
    r.kind = kind;
    r.station = std::move(station);
    r.point = std::move(point);
  }
  R& hz(double v) { return r.hz = v, *this; }
  R& zenith(double v) { return r.zenith = v, *this; }
  R& sd(double v) { return r.sd = v, *this; }
  R& hd(double v) { return r.hd = v, *this; }
  R& dh(double v) { return r.dh = v, *this; }
  R& ih(double v) { return r.ih = v, *this; }
  R& th(double v) { return r.th = v, *this; }
  R& xyz(double x, double y, double z) { return r.x = x, r.y = y, r.z = z, *this; }
  R& xy(double x, double y) { return r.x = x, r.y = y, *this; }
  R& code(std::string c) { return r.code = std::move(c), *this; }
  R& face(int f) { return r.face = f, *this; }
  // If the azimuth is omitted it stays nullopt, and expectValue then requires the read record to
  // have no azimuth either.
  R& backsight(std::optional<double> azimuth = std::nullopt) {
    r.backsight = true;
    r.azimuth = azimuth;
    return *this;
  }
};

// Short kind names keep the expectation tables on one line per record.
inline const RecordKind S = RecordKind::Station, O = RecordKind::Observation, P = RecordKind::Point;

// The tolerance is relative: 1e-9 × max(1, |want|). For example, a want of 4200000.5 allows
// 0.0042, while 0.3 allows 1e-9. A failed ASSERT_TRUE returns only from this helper, so the caller
// goes on to check the remaining fields.
inline void expectValue(const char* name, const std::optional<double>& got,
                        const std::optional<double>& want, int index) {
  if (!want) {
    EXPECT_FALSE(got.has_value()) << "record " << index << ": " << name << " = " << got.value_or(0);
    return;
  }
  ASSERT_TRUE(got.has_value()) << "record " << index << ": " << name << " missing";
  EXPECT_NEAR(*got, *want, 1e-9 * std::max(1.0, std::abs(*want)))
      << "record " << index << ": " << name;
}

inline void expectRecords(const std::vector<Record>& got, const std::vector<R>& want) {
  // The loop indexes want by i, so a size mismatch stops here first and prints the records that
  // were read, as CSV.
  ASSERT_EQ(got.size(), want.size()) << recordsCsv(got);
  for (size_t i = 0; i < got.size(); ++i) {
    const Record &g = got[i], &w = want[i].r;
    int k = static_cast<int>(i);
    EXPECT_EQ(g.line, w.line) << "record " << k;
    EXPECT_EQ(g.kind, w.kind) << "record " << k;
    EXPECT_EQ(g.station, w.station) << "record " << k;
    EXPECT_EQ(g.point, w.point) << "record " << k;
    EXPECT_EQ(g.code, w.code) << "record " << k;
    EXPECT_EQ(g.face, w.face) << "record " << k;
    EXPECT_EQ(g.backsight, w.backsight) << "record " << k;
    expectValue("hz", g.hz, w.hz, k);
    expectValue("zenith", g.zenith, w.zenith, k);
    expectValue("sd", g.sd, w.sd, k);
    expectValue("hd", g.hd, w.hd, k);
    expectValue("dh", g.dh, w.dh, k);
    expectValue("ih", g.ih, w.ih, k);
    expectValue("th", g.th, w.th, k);
    expectValue("x", g.x, w.x, k);
    expectValue("y", g.y, w.y, k);
    expectValue("z", g.z, w.z, k);
    expectValue("azimuth", g.azimuth, w.azimuth, k);
  }
}

// A case of a reader's table: the file, the options, the records, the warnings' lines.
struct Case {
  const char* name;
  std::string file;
  ReadOptions options;
  std::vector<R> records;
  // A case that lists no warning lines requires the reader to give none.
  std::vector<int> warningLines = {};
};

inline void runCases(const std::vector<Case>& cases, Format format) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReadOptions o = c.options;
    auto r = readInstrumentFile(c.file, o);
    ASSERT_TRUE(r.ok()) << r.message();
    EXPECT_EQ(r->format, format);
    expectRecords(r->records, c.records);
    std::vector<int> lines;
    // Only each warning's line is compared, not its text.
    for (const auto& w : r->warnings) lines.push_back(w.line);
    EXPECT_EQ(lines, c.warningLines);
  }
}

struct BadCase {
  const char* name;
  std::string file;
  std::string message;
  ReadOptions options = {};
};

inline void runBadCases(const std::vector<BadCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = readInstrumentFile(c.file, c.options);
    ASSERT_FALSE(r.ok()) << recordsCsv(r->records);
    // The message must match in full, including its "ΓΡΑΜΜΗ n: " prefix where the reader names a
    // line.
    EXPECT_EQ(r.message(), c.message);
  }
}

}  // namespace zenko::instruments::testing
