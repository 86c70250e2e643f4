#include "jobs/job_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

int idx(Section s) {
  return static_cast<int>(s);
}

bool isStructureEncoded(std::string_view t) {
  if (t == "EOF") return true;
  if (t.size() < 3 || !(t.starts_with("<<") || t.starts_with(">>"))) return false;
  const auto& m = encodedMarkers();
  return std::find(m.begin(), m.end(), t) != m.end();
}

}  // namespace

bool isStructureText(std::string_view utf8) {
  auto enc = text::encodeCp1253(utf8);
  return enc && isStructureEncoded(*enc);
}

std::string msgStructureText(const std::string& utf8) {
  return "ΤΟ ΚΕΙΜΕΝΟ \"" + utf8 +
         "\" ΔΕΝ ΕΠΙΤΡΕΠΕΤΑΙ, ΓΙΑΤΙ ΕΙΝΑΙ ΣΗΜΑΝΣΗ ΤΟΥ ΑΡΧΕΙΟΥ ΤΗΣ ΕΡΓΑΣΙΑΣ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ";
}

std::string_view sectionName(Section s) {
  return kNames[idx(s)];
}
std::string startMarker(Section s) {
  return "<<" + std::string(kNames[idx(s)]);
}
std::string endMarker(Section s) {
  return ">>" + std::string(kNames[idx(s)]);
}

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

namespace {

// The line from `begin`: its text without the line end, and where the next line begins.
struct LineView {
  std::string_view text;
  size_t next;
};

LineView lineAt(std::string_view bytes, size_t begin) {
  const void* nl = std::memchr(bytes.data() + begin, '\n', bytes.size() - begin);
  size_t end = nl ? static_cast<size_t>(static_cast<const char*>(nl) - bytes.data()) : bytes.size();
  size_t next = nl ? end + 1 : end;
  if (end > begin && bytes[end - 1] == '\r') --end;
  return {bytes.substr(begin, end - begin), next};
}

constexpr size_t npos = std::string_view::npos;

// The first line at or after `from` (a line start) whose text field is exactly `text`.
// The text itself is searched for: markers begin with "<<" or ">>", rare elsewhere in a job
// file, so the lines between them are never looked at one by one.
// Each line is looked at once at most: after a hit the search goes on from the next line, so
// a line made of the text repeated costs no more than its length.
size_t findTextLine(std::string_view b, size_t from, std::string_view text) {
  size_t lineStart = from;  // a line start at or before every position searched
  for (size_t pos = b.find(text, from); pos != npos; pos = b.find(text, lineStart)) {
    const void* nl =
        pos > lineStart ? memrchr(b.data() + lineStart, '\n', pos - lineStart) : nullptr;
    size_t start =
        nl ? static_cast<size_t>(static_cast<const char*>(nl) - b.data()) + 1 : lineStart;
    LineView l = lineAt(b, start);
    auto t = textOf(l.text);
    if (t && *t == text) return start;
    if (l.next >= b.size()) break;
    lineStart = l.next;
  }
  return npos;
}

// How many LF bytes: eight bytes at a time, each LF byte turned into a set top bit.
size_t countLineEnds(std::string_view b) {
  constexpr uint64_t kLf = 0x0A0A0A0A0A0A0A0AULL, kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const char* p = b.data();
  size_t i = 0, n = b.size(), count = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    uint64_t x = w ^ kLf;  // a zero byte where w held an LF
    uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);
    count += static_cast<size_t>(((zero >> 7) * 0x0101010101010101ULL) >> 56);
  }
  for (; i < n; ++i) count += p[i] == '\n';
  return count;
}

// The first byte the code page leaves undefined, or npos. Runs of plain ASCII go eight at once.
size_t firstUndefinedByte(std::string_view b) {
  static const auto defined = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = text::isCp1253Defined(static_cast<unsigned char>(c));
    return t;
  }();
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  size_t i = 0, n = b.size();
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (!(w & 0x8080808080808080ULL)) continue;
    for (size_t k = i; k < i + 8; ++k)
      if (!defined[p[k]]) return k;
  }
  for (; i < n; ++i)
    if (!defined[p[i]]) return i;
  return npos;
}

}  // namespace

Result<JobFileImage> JobFileImage::load(const JobRef& job) {
  JobFileImage img;
  img.job_ = job;
  // Every reader and writer comes through here: no path is built from a name that is not
  // a plain file name, whoever passed it in.
  if (auto st = checkJobName(job.name); !st) return st.error();
  bool tooLarge = false;
  auto bytes = text::readFileBytes(job.path(), kMaxFileBytes, tooLarge);
  if (tooLarge) return Error{msgJobTooLarge(job)};
  if (!bytes) return Error{msgJobMissing(job)};
  img.bytes_ = std::move(*bytes);

  const std::string_view b(img.bytes_);
  if (firstUndefinedByte(b) != npos)
    return Error{img.fail("ΠΕΡΙΕΧΕΙ ΧΑΡΑΚΤΗΡΕΣ ΕΚΤΟΣ ΤΟΥ ΕΛΛΗΝΙΚΟΥ ΚΩΔΙΚΑ (WINDOWS-1253)").error()};

  // Markers must all be there, in their fixed order, and an "EOF" after them.
  const auto& markers = encodedMarkers();
  size_t from = 0, lineNo = 0;
  auto mark = [&](size_t start) {
    lineNo += countLineEnds(b.substr(from, start - from));
    Mark m{lineNo, start, lineAt(b, start).next};
    from = m.next;
    ++lineNo;
    return m;
  };
  for (size_t next = 0; next < markers.size(); ++next) {
    size_t start = findTextLine(b, from, markers[next]);
    if (start == npos) {
      std::string m = (next % 2 == 0 ? "<<" : ">>") + std::string(kNames[next / 2]);
      return Error{img.fail("ΛΕΙΠΕΙ Η ΣΗΜΑΝΣΗ \"" + m + "\"").error()};
    }
    img.marker_[next] = mark(start);
  }
  size_t eof = findTextLine(b, from, "EOF");
  if (eof == npos) return Error{img.fail("ΛΕΙΠΕΙ ΤΟ ΤΕΛΟΣ ΑΡΧΕΙΟΥ \"EOF\"").error()};
  img.eof_ = mark(eof);
  return img;
}

Result<JobFileImage> JobFileImage::loadForRewrite(const JobRef& job) {
  if (auto st = checkJobName(job.name); !st) return st.error();
  auto lock = holdJobForRewrite(job);
  if (!lock) return lock.error();
  auto img = load(job);
  if (img) img->lock_ = std::move(*lock);
  return img;
}

size_t JobFileImage::bodySize(Section s) const {
  return marker_[2 * idx(s) + 1].line - marker_[2 * idx(s)].line - 1;
}

JobFileImage::Reader JobFileImage::reader(Section s) const {
  Reader r;
  r.bytes_ = bytes_;
  r.pos_ = marker_[2 * idx(s)].next;
  r.end_ = marker_[2 * idx(s) + 1].begin;
  return r;
}

namespace {

// Numbers and Latin texts, most of a job file, read as they stand: ASCII decodes to itself.
bool isAscii(std::string_view bytes) {
  bool ascii = true;
  for (char c : bytes) ascii &= static_cast<unsigned char>(c) < 0x80;
  return ascii;
}

// load() checked every byte, so decoding cannot fail.
std::string decoded(std::string_view bytes) {
  return text::decodeCp1253(bytes).value_or(std::string());
}

}  // namespace

Field JobFileImage::Reader::next() {
  if (done()) return Field();
  LineView l = lineAt(bytes_, pos_);
  pos_ = l.next;
  if (isAscii(l.text)) return Field::parseLine(l.text);
  return Field::parseLine(decoded(l.text));
}

double JobFileImage::Reader::nextNumber() {
  if (done()) return 0.0;
  LineView l = lineAt(bytes_, pos_);
  pos_ = l.next;
  if (isAscii(l.text)) return Field::lineNumber(l.text);
  return Field::lineNumber(decoded(l.text));
}

void JobFileImage::Reader::skip() {
  if (!done()) pos_ = lineAt(bytes_, pos_).next;
}

std::vector<Field> JobFileImage::body(Section s) const {
  std::vector<Field> out;
  out.reserve(bodySize(s));
  for (Reader r = reader(s); !r.done();) out.push_back(r.next());
  return out;
}

namespace {

// The lines of a rewritten part that read back as structure must be exactly the markers
// between its first and last section, in order: a field holding such a text would cut the
// file differently when it is read again.
Status checkStructure(std::string_view middle, Section from, Section to) {
  const auto& markers = encodedMarkers();
  size_t expect = 2 * idx(from) + 1, last = 2 * idx(to);
  // Only a line with a quote holds a text: the lines of numbers between are passed over.
  for (size_t pos = 0; pos < middle.size();) {
    const void* quote = std::memchr(middle.data() + pos, '"', middle.size() - pos);
    if (!quote) break;
    const size_t at = static_cast<size_t>(static_cast<const char*>(quote) - middle.data());
    const void* nl = at > pos ? memrchr(middle.data() + pos, '\n', at - pos) : nullptr;
    const size_t start =
        nl ? static_cast<size_t>(static_cast<const char*>(nl) - middle.data()) + 1 : pos;
    LineView l = lineAt(middle, start);
    pos = l.next;
    auto t = textOf(l.text);
    if (!t || !isStructureEncoded(*t)) continue;
    if (expect <= last && *t == markers[expect]) {
      ++expect;
      continue;
    }
    return Error{msgStructureText(text::decodeCp1253(*t).value_or(std::string(*t)))};
  }
  if (expect <= last)
    return Error{"ΛΕΙΠΟΥΝ ΣΗΜΑΝΣΕΙΣ ΑΠΟ ΤΑ ΔΕΔΟΜΕΝΑ ΠΡΟΣ ΕΓΓΡΑΦΗ. ΔΕΝ ΕΓΙΝΕ ΚΑΜΙΑ ΑΛΛΑΓΗ"};
  return {};
}

}  // namespace

Status JobFileImage::rewrite(Section from, Section to, std::string_view encodedMiddle,
                             bool extraEof) const {
  if (auto st = checkStructure(encodedMiddle, from, to); !st) return st;
  const Mark& start = marker_[2 * idx(from)];
  const Mark& end = marker_[2 * idx(to) + 1];
  if (start.line + 1 > kMaxHeadFields || eof_.line - end.line > kMaxTailFields)
    return Error{msgJobTooLarge(job_)};

  // The file is written in pieces straight from the old bytes: no copy of the whole file.
  std::string_view all(bytes_);
  std::string_view head = all.substr(0, start.next);
  std::string_view tail = all.substr(end.next, eof_.next - end.next);
  std::string marker = "\"" + encodedMarkers()[2 * idx(to) + 1] + "\"\r\n";
  std::string_view lineEnd = tail.back() != '\n' ? "\r\n" : "";  // an "EOF" without one
  std::string_view more = extraEof ? "\"EOF\"\r\n" : "";
  return text::writeFileAtomic(job_.path(), {head, encodedMiddle, marker, tail, lineEnd, more});
}

namespace {

// A line break, or a quote where the field is a text: what the format cannot hold.
bool breaksTheLine(std::string_view s, bool text) {
  for (char c : s)
    if (c == '\r' || c == '\n' || (text && c == '"')) return true;
  return false;
}

// The usual case, written straight into out: a field the format can hold.
bool appendFieldFast(std::string& out, const Field& f) {
  switch (f.kind()) {
    case Field::Kind::Empty:
      break;
    case Field::Kind::Flag:
      out += f.str();
      break;
    case Field::Kind::Number:
      if (breaksTheLine(f.raw(), false)) return false;
      if (!text::appendCp1253(out, f.raw())) return false;
      break;
    case Field::Kind::Text:
      if (breaksTheLine(f.raw(), true)) return false;
      out += '"';
      if (!text::appendCp1253(out, f.raw())) return false;
      out += '"';
      break;
  }
  out += "\r\n";
  return true;
}

}  // namespace

Status appendField(std::string& out, const Field& f) {
  size_t keep = out.size();
  if (appendFieldFast(out, f)) return {};
  out.resize(keep);  // the slow road below names what is wrong
  auto line = f.toLine();
  if (!line) return line.error();
  auto enc = text::encodeCp1253(*line);
  if (!enc)
    return Error{"ΤΟ ΚΕΙΜΕΝΟ \"" + *line + "\" ΠΕΡΙΕΧΕΙ ΧΑΡΑΚΤΗΡΕΣ ΠΟΥ ΔΕΝ ΓΡΑΦΟΝΤΑΙ ΣΤΟ ΑΡΧΕΙΟ"};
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
  middle.reserve(body.size() * 16);
  auto st = appendFields(middle, body);
  if (!st) return st;
  auto img = JobFileImage::loadForRewrite(job);
  if (!img) return img.error();
  return img->rewrite(s, s, middle, false);
}

Status rewriteSections(const JobRef& job, Section first,
                       const std::vector<std::vector<Field>>& bodies) {
  if (bodies.empty()) return {};
  const int last = idx(first) + static_cast<int>(bodies.size()) - 1;
  // Sections 9 and 10 end the file with their own "EOF": WRITEDRAWING writes them.
  if (last > idx(Section::StationPoints))
    return Error{"ΕΣΩΤΕΡΙΚΟ ΣΦΑΛΜΑ: ΕΓΓΡΑΦΗ ΠΕΡΑ ΑΠΟ ΤΙΣ ΕΝΟΤΗΤΕΣ ΔΕΔΟΜΕΝΩΝ"};
  std::string middle;
  for (size_t k = 0; k < bodies.size(); ++k) {
    if (k > 0) {
      auto prev = static_cast<Section>(idx(first) + static_cast<int>(k) - 1);
      auto next = static_cast<Section>(idx(first) + static_cast<int>(k));
      auto st =
          appendFields(middle, {Field::text(endMarker(prev)), Field::text(startMarker(next))});
      if (!st) return st;
    }
    auto st = appendFields(middle, bodies[k]);
    if (!st) return st;
  }
  auto img = JobFileImage::loadForRewrite(job);
  if (!img) return img.error();
  return img->rewrite(first, static_cast<Section>(last), middle, false);
}

Result<std::vector<Field>> readSection(const JobRef& job, Section s) {
  auto img = JobFileImage::load(job);
  if (!img) return img.error();
  return img->body(s);
}

}  // namespace zenko::jobs
