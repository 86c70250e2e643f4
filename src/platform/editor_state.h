#pragma once
// The drawing editor's records: they live while the program runs, beside the other global
// state, so leaving the editor, its close box and another job keep them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zenko::platform {

// A number field that starts empty; an empty one reads 0.
using Real = std::optional<double>;
inline double num(const Real& r) {
  return r.value_or(0.0);
}

// The editor's history of commands. The editor keeps its steps; here is only the holder, so the
// history lives as long as the other editor records.
struct EditorHistory {
  virtual ~EditorHistory() = default;
};

struct EditorState {  // EISAGVGH
  std::string BUTTONCLICK;
  Real PRVTO, DEYTERO, TRITO, TETARTO;
  Real XMIN, XMAX, YMIN, YMAX;
  std::string KORYFES;
  Real EMBADO;
  std::string KYKLAKIA;
  Real XDOWN, YDOWN, XUP, YUP;
  // The job the view window was set in: another job's window shows nothing of this one.
  std::string windowJob;
  std::shared_ptr<EditorHistory> history;
};

struct UndoRecord {  // UNDO
  Real ARSPR, AREPR, ASHM, XASHM, YASHM, BSHM, XBSHM, YBSHM;
  // The job the record was written in, and the drawing it may be applied to (its fingerprint,
  // label places left out): a record never reaches another job, nor a drawing rewritten since,
  // such as by a new solution.
  std::string job;
  std::optional<std::uint64_t> tables;
};

}  // namespace zenko::platform
