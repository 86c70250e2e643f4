// Writes the seed corpora of the fuzz targets with the program's own writers: a new job, a
// job of coordinates solved into a drawing with lines, a job with a station block.
// Usage: make_seeds FUZZ_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "jobs/drawing_tables.h"
#include "fuzz_job.h"
#include "jobs/sections.h"
#include "solution/solve.h"
#include "text/files.h"

using namespace zenko;
namespace fs = std::filesystem;

namespace {

void put(const fs::path& dir, const std::string& name, const std::string& bytes) {
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

std::string bytesOf(const jobs::JobRef& job) { return *text::readFileBytes(job.path()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  fs::path corpus = fs::path(argv[1]) / "corpus";
  jobs::JobRef job{fuzz::fuzzRoot(), "SEED"};

  if (!jobs::NEWJOBFILE(job)) return 1;
  const std::string fresh = bytesOf(job);

  // Coordinates entered as a list (the first option cleared), three points, solved.
  jobs::GeneralData g;
  g.options[5] = true;  // heights
  g.texts[0] = "3";
  if (!jobs::WRITEGENERAL(job, g)) return 1;
  auto c = [](double x, double y, double z) {
    return jobs::CoordRecord{jobs::Field::number(x), jobs::Field::number(y), jobs::Field::number(z)};
  };
  if (!jobs::WRITEPOINTCOORDS(job, {c(100, 200, 10.5), c(130.25, 180, 11), c(90, 240.5, 9.75)}))
    return 1;
  if (!jobs::WRITESITE(job, {"ΟΙΚΟΠΕΔΟ", "ΙΔΙΟΚΤΗΤΗΣ"})) return 1;
  auto r = solution::solveProcedure(job);
  if (!r.written) return 1;
  auto points = jobs::READPOINTS(job);
  jobs::LinesTable lines;
  for (int k = 1; k <= 3; ++k) {
    auto& l = lines.append();
    l.START = jobs::Field::number(k);
    l.END = jobs::Field::number(k % 3 + 1);
    l.COLOUR = jobs::Field::number(192);
    l.STATUS = jobs::Field::number(1);
  }
  if (!points || !jobs::WRITEDRAWING(job, *points, lines)) return 1;
  const std::string drawn = bytesOf(job);

  jobs::StationBlock b;
  b.header = {jobs::Field::number(2), jobs::Field::number(0), jobs::Field::number(1.5),
              jobs::Field::number(1)};
  b.points.push_back({jobs::Field::number(50), jobs::Field::number(20.5),
                      jobs::Field::number(-1.2), jobs::Field::number(1.5)});
  if (!jobs::WRITESTATIONPOINTS(job, 2, 1, b)) return 1;
  const std::string block = bytesOf(job);

  for (const char* target : {"job_file", "solve"}) {
    put(corpus / target, "new_job", fresh);
    put(corpus / target, "drawn_job", drawn);
    put(corpus / target, "station_block", block);
  }
  // The export's first three bytes choose scale, heights and grid.
  put(corpus / "dxf", "drawn_job", std::string("\x02\x03\x00", 3) + drawn);
  put(corpus / "dxf", "drawn_job_plain", std::string("\x00\x00\x00", 3) + drawn);
  int k = 0;
  for (const char* n : {"0", "-12.5", "1e3", "0,5", ".25", "1.0000", "123456789012345678"})
    put(corpus / "number", "n" + std::to_string(++k), n);
  put(corpus / "codec", "greek", "\xC1\xC2\xC3 \xE1\xE2 ABC \xA2\xB6");
  put(corpus / "codec", "utf8", "ΘΕΣΗ ΣΤΟΙΧΕΙΑ ΆΈ");
  std::puts("seeds written");
  return 0;
}
