#pragma once
// The job file: preamble, ten sections between their markers, "EOF".
// A job file is read whole, checked, and rewritten one section at a time; everything
// outside the rewritten section is copied byte for byte.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/field.h"
#include "jobs/folders.h"
#include "jobs/job_lock.h"
#include "text/result.h"

namespace zenko::jobs {

enum class Section {
  Site,           // 1 <<ΘΕΣΗ ΣΤΟΙΧΕΙΑ
  General,        // 2 <<ΓΕΝΙΚΑ ΔΕΔΟΜΕΝΑ
  Visible,        // 3 <<VISIBLE ΔΕΔΟΜΕΝΩΝ
  PointCoords,    // 4 <<ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΗΜΕΙΩΝ
  StationCoords,  // 5 <<ΣΥΝΤΕΤΑΓΜΕΝΕΣ ΣΤΑΣΕΩΝ
  TraverseObs,    // 6 <<ΤΑΧΥΜΕΤΡΙΚΑ ΔΕΔΟΜΕΝΑ ΣΤΑΣΕΩΝ
  Branch,         // 7 <<ΣΤΑΣΕΙΣ ΣΕ ΔΙΑΚΛΑΔΩΣΗ
  StationPoints,  // 8 <<ΔΕΔΟΜΕΝΑ ΤΑΧΥΜΕΤΡΙΚΩΝ ΣΗΜΕΙΩΝ
  Points,         // 9 <<ΣΗΜΕΙΑ
  Lines,          // 10 <<ΓΡΑΜΜΕΣ
};
inline constexpr int kSectionCount = 10;

std::string_view sectionName(Section s);  // e.g. "ΘΕΣΗ ΣΤΟΙΧΕΙΑ"
std::string startMarker(Section s);       // "<<" + name
std::string endMarker(Section s);         // ">>" + name

inline constexpr const char* kHeaderText = "ZENKO ΕΚΔΟΣΗ 4 2007";
inline constexpr const char* kMakerText = "ΓΡΑΦΕΙΟ ΤΟΠΟΓΡΑΦΙΚΩΝ ΕΦΑΡΜΟΓΩΝ ZENKO";

// Capacities of the section rewrite: fields kept before and after the rewritten part. Room
// for every section full at once: the work points of sections 4 and 5 (800 000 fields with
// their positions), section 8 with the most shots all its stations hold (412 000), the drawing
// tables (900 000 and 700 000), the traverse and the rest (some 20 000); about 2 830 000, so a
// job within its other capacities can always save any section.
inline constexpr size_t kMaxHeadFields = 3000000;
inline constexpr size_t kMaxTailFields = 3000000;
static_assert(kMaxHeadFields == kMaxTailFields);

// A job file as it is on disk, with the positions of its markers.
class JobFileImage {
 public:
  static Result<JobFileImage> load(const JobRef& job);
  // The same for a rewrite: the job's OS lock is held from the reading until the image goes,
  // so no other program's rewrite comes between this one's reading and writing.
  static Result<JobFileImage> loadForRewrite(const JobRef& job);

  // The fields of one section's body, read one at a time: a big table is not held twice.
  class Reader {
   public:
    bool done() const { return pos_ >= end_; }
    Field next();
    // next().num() and next() unused, without making the field.
    double nextNumber();
    void skip();

   private:
    friend class JobFileImage;
    std::string_view bytes_;
    size_t pos_ = 0, end_ = 0;
  };
  Reader reader(Section s) const;

  // The body of one section, decoded.
  std::vector<Field> body(Section s) const;
  size_t bodySize(Section s) const;

  // Rewrites [from's start marker .. to's end marker] as: from's start marker, `bodyLines`
  // (already encoded, each line ended by CR LF), then whatever `trailer` holds; the tail after
  // to's end marker up to the first "EOF" is kept byte for byte, and `extraEof` adds one more
  // "EOF" after it. Atomic.
  Status rewrite(Section from, Section to, std::string_view encodedMiddle, bool extraEof) const;

 private:
  // Where a marker line stands: its line index, its first byte, the first byte after its
  // line end. Only these are kept: a rewrite copies the bytes between them whole.
  struct Mark {
    size_t line = 0;
    size_t begin = 0;
    size_t next = 0;
  };

  JobRef job_;
  JobLockHandle lock_;
  std::string bytes_;
  std::array<Mark, 2 * kSectionCount> marker_{};  // each marker, in file order
  Mark eof_;                                      // first "EOF" after the last marker

  Status fail(const std::string& what) const;
};

// Encodes fields as job file lines (Windows-1253, CR LF) appended to out.
Status appendFields(std::string& out, const std::vector<Field>& fields);
Status appendField(std::string& out, const Field& f);

// Rewrites one section with a new body (the writers of sections 1 to 8).
Status rewriteSection(const JobRef& job, Section s, const std::vector<Field>& body);
// Rewrites consecutive sections of 1 to 8, from `first` on, one body each, in one atomic
// rewrite: what one user action stores changes whole or not at all.
Status rewriteSections(const JobRef& job, Section first,
                       const std::vector<std::vector<Field>>& bodies);
// Reads one section body.
Result<std::vector<Field>> readSection(const JobRef& job, Section s);

// A text that would read back as a section marker ("<<" or ">>" and a section name) or as
// the end of the file ("EOF"): no field may hold one.
bool isStructureText(std::string_view utf8);
std::string msgStructureText(const std::string& utf8);

// Messages.
std::string msgJobMissing(const JobRef& job);
std::string msgJobDamaged(const JobRef& job, const std::string& detail);
std::string msgJobTooLarge(const JobRef& job);

}  // namespace zenko::jobs
