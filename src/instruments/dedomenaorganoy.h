#pragma once
// An instrument's file as the job's data, opened from the general data: the file, its format,
// units and columns, a look at its records, the warnings and what the import would make, and
// then the import itself in one rewrite of the job.

#include <optional>
#include <string>
#include <vector>

#include "instruments/records.h"
#include "instruments/to_job.h"
#include "platform/desktop.h"

namespace zenko::instruments {

class DEDOMENAORGANOY : public platform::Form {
 public:
  explicit DEDOMENAORGANOY(platform::Desktop& d);

  // Frames: format, angle units, distance units, list columns, what is imported.
  platform::ControlArray Frame1;
  platform::ControlArray Option1;  // format: automatic, GSI, SDR, Nikon, Topcon, delimited
  platform::ControlArray Option2;  // angles: the file's own, grads, degrees, DMS, mils
  platform::ControlArray Option3;  // distances: the file's own, metres, feet
  platform::ControlArray Option4;  // columns: PENZ, PNEZ, PENZC, PNEZC
  platform::ControlArray Option5;  // coordinates or the observations of the set-ups
  platform::ControlArray Option6;  // the table shows the records or the numbering
  platform::Control Label1, Label2, Text1, Command3, Label9, List1, Label10, Label11, Text2, Label4,
      List2, Command4, Label5, Command5, Label6, List3, Label7, Command1, Command2, Command6,
      Label8, OXI, NAI, Label12, Text3, Label13, Text4;

  void activate() override;
  void click(platform::Control& c) override;
  void enterKey(platform::Control& c) override;
  void lostFocus(platform::Control& c) override;
  void selectRow(platform::Control& list, int row) override;
  bool closeBox() override;

  // Rows of the table a page holds; a file of any size builds no more than this.
  static constexpr int kPageRows = 100;
  // Warnings listed; the rest are counted.
  static constexpr int kWarningRows = 200;

 private:
  void listFiles();
  void fileChosen();
  bool read();
  void reread();
  void remap();
  void showColumns();
  void showPage(int page);
  void clearResult();
  ReadOptions options() const;
  void importRecords();
  void store(bool replace);
  void askReplace(bool asking);
  void browse();
  void backToGeneral();

  std::string chosenFile_;          // the file the format was detected for
  std::optional<Format> detected_;  // the format the file showed, once known
  std::string guessedColumns_;      // columns suggested without a header or telling values
  std::optional<ReadResult> read_;  // the records shown
  std::optional<JobMapping> mapping_;
  int page_ = 0;
};

// One row of the records table, in fixed columns under kRecordsHeader.
std::string recordRow(const Record& r);
extern const char* const kRecordsHeader;

}  // namespace zenko::instruments
