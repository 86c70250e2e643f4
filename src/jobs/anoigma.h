#pragma once
// The job manager: title page, new job, the job archive.

#include "jobs/job_lock.h"
#include "platform/desktop.h"

namespace zenko::jobs {

class ANOIGMA : public platform::Form {
 public:
  explicit ANOIGMA(platform::Desktop& d);

  enum class Mode { Start, NewJob, Archive };
  Mode mode() const { return mode_; }

  platform::Control BUTTONNEA, BUTTONARXEIOY, Label4, Label5, Label7, Label6, Label2, List1,
      Label1, Text1, BUTTONOK, BUTTONDIAGRAFH, BUTTONSAVEAS, BUTTONSYNENOSH, BUTTONAKYRO, Label3;

  void activate() override;
  void click(platform::Control& c) override;
  void selectRow(platform::Control& list, int row) override;
  bool closeBox() override;

 private:
  void enterMode(Mode m);
  void fillList();
  void openOrCreate();

  Mode mode_ = Mode::Start;
};

// Into the job's options screen, holding its lock; without one the job is open to read only.
void enterJob(platform::Desktop& d, const std::string& name, const std::string& notice,
              JobLockHandle lock);

// Back to the manager from a job task: it comes back in archive mode with a fresh list.
void backToManager(platform::Desktop& d, const std::string& from);

}  // namespace zenko::jobs
