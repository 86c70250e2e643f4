#include "jobs/job_file.h"

#include "text/codec.h"
#include "text/files.h"

namespace zenko::jobs {
namespace {

constexpr std::array<std::string_view, kSectionCount> kNames = {
    "ΘΕΣΗ ΣΤΟΙΧΕΙΑ",
    "ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ",
    "VISIBLE ΔΕΔΟΜΕΝΩΝ",
    "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ",
    "ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΑΣΕΩΝ",
    "ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ",
    "ΣΤΑΣΕΙΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ",
    "ΔΕΔΟΜΕΝΑ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ",
    "ΣΗΜΕΙΑ",
    "ΓΡΑΜΜΕΣ",
};

// A job file bigger than this is not one the program wrote (its capacities keep files far
// smaller); refusing it keeps a stray file from being read whole into memory.
constexpr size_t kMaxFileBytes = 64u << 20;

// Markers in file order, encoded as their Windows-1253 text (without quotes).
const std::array<std::string, 2 * kSectionCount>& encodedMarkers() {
  static const auto markers = [] {
    std::array<std::string, 2 * kSectionCount> m;
    for (int i = 0; i < kSectionCount; ++i) {
      m[2 * i] = *text::encodeCp1253("<<" + std::string(kNames[i]));
      m[2 * i + 1] = *text::encodeCp1253(">>" + std::string(kNames[i]));
    }
    return m;
  }();
  return markers;
}

// The text of a text field on a raw line, or nullopt when the line is not a text field.
std::optional<std::string_view> textOf(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (i == line.size() || line[i] != '"') return std::nullopt;
  auto close = line.find('"', i + 1);
  if (close == std::string_view::npos) close = line.size();
  return line.substr(i + 1, close - i - 1);
}

int idx(Section s) { return static_cast<int>(s); }

}  // namespace

std::string_view sectionName(Section s) { return kNames[idx(s)]; }
std::string startMarker(Section s) { return "<<" + std::string(kNames[idx(s)]); }
std::string endMarker(Section s) { return ">>" + std::string(kNames[idx(s)]); }

std::string msgJobMissing(const JobRef& job) {
  return "ΔΕΝ ΒΡΕΘΗΚΕ ΤΟ ΑΡΧΕΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ " + job.name;
}
std::string msgJobDamaged(const JobRef& job, const std::string& detail) {
  return "ΤΟ ΑΡΧΕΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ " + job.name + " ΕΙΝΑΙ ΚΑΤΕΣΤΡΑΜΜΕΝΟ: " + detail +
         ". ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ";
}
std::string msgJobTooLarge(const JobRef& job) {
  return "ΤΟ ΑΡΧΕΙΟ ΤΗΣ ΕΡΓΑΣΙΑΣ " + job.name +
         " ΞΕΠΕΡΝΑ ΤΑ ΟΡΙΑ ΤΟΥ ΠΡΟΓΡΑΜΜΑΤΟΣ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ";
}

Status JobFileImage::fail(const std::string& what) const {
  return Error{msgJobDamaged(job_, what)};
}

std::string_view JobFileImage::line(size_t i) const {
  size_t b = lineStart_[i], e = lineStart_[i + 1];
  if (e > b && bytes_[e - 1] == '\n') --e;
  if (e > b && bytes_[e - 1] == '\r') --e;
  return std::string_view(bytes_).substr(b, e - b);
}

Result<JobFileImage> JobFileImage::load(const JobRef& job) {
  JobFileImage img;
  img.job_ = job;
  auto bytes = text::readFileBytes(job.path());
  if (!bytes) return Error{msgJobMissing(job)};
  img.bytes_ = std::move(*bytes);
  if (img.bytes_.size() > kMaxFileBytes) return Error{msgJobTooLarge(job)};

  const std::string& b = img.bytes_;
  img.lineStart_.reserve(b.size() / 8 + 2);
  img.lineStart_.push_back(0);
  for (size_t i = 0; i < b.size(); ++i) {
    auto c = static_cast<unsigned char>(b[i]);
    if (c == '\n') {
      img.lineStart_.push_back(i + 1);
    } else if (c >= 0x80 && !text::isCp1253Defined(c)) {
      return Error{img.fail("ΠΕΡΙΕΧΕΙ ΧΑΡΑΚΤΗΡΕΣ ΕΚΤΟΣ ΤΟΥ ΕΛΛΗΝΙΚΟΥ ΚΩΔΙΚΑ (WINDOWS-1253)")
                       .error()};
    }
  }
  if (img.lineStart_.back() != b.size()) img.lineStart_.push_back(b.size());
  size_t lines = img.lineStart_.size() - 1;

  // Markers must all be there, in their fixed order, and an "EOF" after them.
  const auto& markers = encodedMarkers();
  size_t next = 0;
  size_t i = 0;
  for (; i < lines && next < markers.size(); ++i) {
    auto t = textOf(img.line(i));
    if (t && *t == markers[next]) img.marker_[next++] = i;
  }
  if (next < markers.size()) {
    std::string m = (next % 2 == 0 ? "<<" : ">>") + std::string(kNames[next / 2]);
    return Error{img.fail("ΛΕΙΠΕΙ Η ΣΗΜΑΝΣΗ \"" + m + "\"").error()};
  }
  for (; i < lines; ++i) {
    auto t = textOf(img.line(i));
    if (t && *t == "EOF") break;
  }
  if (i == lines) return Error{img.fail("ΛΕΙΠΕΙ ΤΟ ΤΕΛΟΣ ΑΡΧΕΙΟΥ \"EOF\"").error()};
  img.eofLine_ = i;
  return img;
}

size_t JobFileImage::bodySize(Section s) const {
  return marker_[2 * idx(s) + 1] - marker_[2 * idx(s)] - 1;
}

std::vector<Field> JobFileImage::body(Section s) const {
  std::vector<Field> out;
  size_t from = marker_[2 * idx(s)] + 1, to = marker_[2 * idx(s) + 1];
  out.reserve(to - from);
  for (size_t i = from; i < to; ++i) {
    // load() checked every byte, so decoding cannot fail here.
    out.push_back(Field::parseLine(text::decodeCp1253(line(i)).value_or(std::string())));
  }
  return out;
}

Status JobFileImage::rewrite(Section from, Section to, std::string_view encodedMiddle,
                             bool extraEof) const {
  size_t startLine = marker_[2 * idx(from)];
  size_t endLine = marker_[2 * idx(to) + 1];
  if (startLine + 1 > kMaxHeadFields || eofLine_ - endLine > kMaxTailFields)
    return Error{msgJobTooLarge(job_)};

  std::string_view all(bytes_);
  std::string_view head = all.substr(0, lineStart_[startLine + 1]);
  std::string_view tail =
      all.substr(lineStart_[endLine + 1], lineStart_[eofLine_ + 1] - lineStart_[endLine + 1]);
  std::string out;
  out.reserve(head.size() + encodedMiddle.size() + tail.size() + 64);
  out += head;
  out += encodedMiddle;
  out += '"';
  out += encodedMarkers()[2 * idx(to) + 1];
  out += "\"\r\n";
  out += tail;
  if (out.back() != '\n') out += "\r\n";  // an "EOF" that ended the file without a line end
  if (extraEof) out += "\"EOF\"\r\n";
  return text::writeFileAtomic(job_.path(), out);
}

Status appendField(std::string& out, const Field& f) {
  auto line = f.toLine();
  if (!line) return line.error();
  auto enc = text::encodeCp1253(*line);
  if (!enc) return Error{"ΤΟ ΚΕΙΜΕΝΟ \"" + *line + "\" ΠΕΡΙΕΧΕΙ ΧΑΡΑΚΤΗΡΕΣ ΠΟΥ ΔΕΝ ΓΡΑΦΟΝΤΑΙ ΣΤΟ ΑΡΧΕΙΟ"};
  out += *enc;
  out += "\r\n";
  return {};
}

Status appendFields(std::string& out, const std::vector<Field>& fields) {
  for (const auto& f : fields) {
    auto st = appendField(out, f);
    if (!st) return st;
  }
  return {};
}

Status rewriteSection(const JobRef& job, Section s, const std::vector<Field>& body) {
  std::string middle;
  auto st = appendFields(middle, body);
  if (!st) return st;
  auto img = JobFileImage::load(job);
  if (!img) return img.error();
  return img->rewrite(s, s, middle, false);
}

Result<std::vector<Field>> readSection(const JobRef& job, Section s) {
  auto img = JobFileImage::load(job);
  if (!img) return img.error();
  return img->body(s);
}

}  // namespace zenko::jobs
