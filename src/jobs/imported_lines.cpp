/*
 * Keeps a job's imported lines in a text file beside the job file, one line each, written as
 * start, end and the four end coordinates, comma separated. writeImportedLines and
 * readImportedLines are the two sides of that six-field format and must agree on it.
 * importedDrawingLines turns the read list into drawing rows, dropping lines whose ends no longer
 * sit on the job's points.
 */
#include "jobs/imported_lines.h"

#include <cmath>
#include <string_view>

#include "text/files.h"
#include "text/number.h"

namespace zenko::jobs {

std::string importedLinesPath(const JobRef& job) { return job.path() + ".LNS"; }

Status writeImportedLines(const JobRef& job, const std::vector<ImportedLine>& lines) {
  const std::string path = importedLinesPath(job);
  // An empty list leaves no file at all, so a later read gives no lines.
  if (lines.empty()) {
    if (!text::fileExists(path)) return {};
    return text::removeFile(path);
  }
  std::string out;
  out.reserve(lines.size() * 80);
  for (const auto& l : lines) {
    out += std::to_string(l.start) + "," + std::to_string(l.end);
    for (double v : {l.xs, l.ys, l.xe, l.ye}) out += "," + text::formatSigned(v);
    out += "\r\n";
  }
  return text::writeFileAtomic(path, out);
}

Result<std::vector<ImportedLine>> readImportedLines(const JobRef& job) {
  const std::string path = importedLinesPath(job);
  std::vector<ImportedLine> out;
  if (!text::fileExists(path)) return out;
  auto bytes = text::readFileBytes(path);
  if (!bytes) return bytes.error();
  int n = 0;
  // n counts every line, empty ones too, so the error names the line as it stands in the file.
  for (std::string_view line : text::splitLines(*bytes)) {
    ++n;
    if (line.empty()) continue;
    double v[6];
    int k = 0;
    for (size_t start = 0; k < 6; ++k) {
      size_t comma = line.find(',', start);
      auto num = text::readNumber(line.substr(start, comma - start));
      if (!num) break;
      v[k] = *num;
      // The last field has no comma after it and is counted here: 3,7,1,2,3,4 ends with k at 6,
      // while 3,7,1 stops at 3 and is refused; fields past six are not read.
      if (comma == std::string_view::npos) {
        ++k;
        break;
      }
      start = comma + 1;
    }
    if (k != 6)
      return Error{"Ο ΚΑΤΑΛΟΓΟΣ ΓΡΑΜΜΩΝ " + path + " ΕΙΝΑΙ ΚΑΤΕΣΤΡΑΜΜΕΝΟΣ ΣΤΗ ΓΡΑΜΜΗ " +
                   std::to_string(n)};
    out.push_back({static_cast<int>(v[0]), static_cast<int>(v[1]), v[2], v[3], v[4], v[5]});
  }
  return out;
}

LinesTable importedDrawingLines(const std::vector<ImportedLine>& lines, const PointsTable& points) {
  LinesTable t;
  // A number outside 1 to points.N is refused before indexing; 0.001 is the 1 mm tolerance.
  auto at = [&](int k, double x, double y) {
    return k >= 1 && k <= points.N && std::fabs(points[k].X.num() - x) <= 0.001 &&
           std::fabs(points[k].Y.num() - y) <= 0.001;
  };
  for (const auto& l : lines) {
    if (!at(l.start, l.xs, l.ys) || !at(l.end, l.xe, l.ye)) continue;
    // Only matched lines reach here, so unmatched ones take no room below kMaxLines.
    if (t.M >= kMaxLines) break;
    auto& r = t.append();
    r.START = Field::number(l.start);
    r.END = Field::number(l.end);
    r.COLOUR = Field::number(0);
    r.STATUS = Field::number(1);
    r.reserved5 = Field::number(0);
    r.reserved6 = Field::number(0);
  }
  return t;
}

}  // namespace zenko::jobs
