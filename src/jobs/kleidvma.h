#pragma once
// A job another program holds: open it to read only, take it over after a confirmation where
// its holder cannot be checked from here, or go back to the job manager.

#include "jobs/job_lock.h"
#include "platform/desktop.h"

namespace zenko::jobs {

class KLEIDVMA : public platform::Form {
 public:
  explicit KLEIDVMA(platform::Desktop& d);

  platform::Control Label1, Label2, ANAGNVSH, ANALHPSH, EPISTROFH, OXI, NAI;

  // Before it is shown: the job, its kind notice and what the attempt to lock it said.
  void ask(const std::string& job, const std::string& notice, const LockAttempt& a);

  void activate() override;
  void click(platform::Control& c) override;
  bool closeBox() override;

 private:
  void choices(bool confirming);

  std::string job_, notice_;
};

inline constexpr const char* kMsgReadOnlyChoice =
    "ΜΠΟΡΕΙΤΕ ΝΑ ΤΗΝ ΑΝΟΙΞΕΤΕ ΜΟΝΟ ΓΙΑ ΑΝΑΓΝΩΣΗ Η ΝΑ ΕΠΙΣΤΡΕΨΕΤΕ";
inline constexpr const char* kMsgTakeOverChoice =
    "ΜΠΟΡΕΙΤΕ ΝΑ ΤΗΝ ΑΝΟΙΞΕΤΕ ΜΟΝΟ ΓΙΑ ΑΝΑΓΝΩΣΗ, ΝΑ ΤΗΝ ΑΝΑΛΑΒΕΤΕ Η ΝΑ ΕΠΙΣΤΡΕΨΕΤΕ";
inline constexpr const char* kMsgTakeOverConfirm =
    "ΘΕΛΕΤΕ ΣΙΓΟΥΡΑ ΝΑ ΑΝΑΛΑΒΕΤΕ ΤΗΝ ΕΡΓΑΣΙΑ; ΑΝ ΤΟ ΑΛΛΟ ΠΡΟΓΡΑΜΜΑ ΤΗΝ ΕΧΕΙ ΑΚΟΜΗ ΑΝΟΙΧΤΗ, "
    "ΟΣΑ ΑΠΟΘΗΚΕΥΟΥΝ ΤΑ ΔΥΟ ΠΡΟΓΡΑΜΜΑΤΑ ΘΑ ΓΡΑΦΟΥΝ ΤΟ ΕΝΑ ΠΑΝΩ ΣΤΟ ΑΛΛΟ";
inline constexpr const char* kNoticeReadOnly =
    "ΜΟΝΟ ΓΙΑ ΑΝΑΓΝΩΣΗ: Η ΕΡΓΑΣΙΑ ΕΙΝΑΙ ΑΝΟΙΧΤΗ ΑΠΟ ΑΛΛΟ ΠΡΟΓΡΑΜΜΑ. ΔΕΝ ΑΠΟΘΗΚΕΥΕΤΑΙ ΤΙΠΟΤΑ";

}  // namespace zenko::jobs
