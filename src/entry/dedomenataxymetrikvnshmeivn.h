#pragma once
// The tacheometric points of every station: a header a station and a paged grid of its points,
// walked station by station; each station is stored when it is left.

#include <memory>

#include "entry/paged_grid.h"

namespace zenko::entry {

class DEDOMENATAXYMETRIKVNSHMEIVN : public platform::Form {
 public:
  explicit DEDOMENATAXYMETRIKVNSHMEIVN(platform::Desktop& d);

  platform::Control Label2, Label3, Label4, Text2, Label10, Text3, Label11, Text4, Label12, Text5;
  platform::ControlArray Label5;  // column captions, five a block
  platform::Control Label22, Label21, Label20, Label19, Label18, Label28;
  platform::Control Command5, Command6, Command2, Command3, Command4, Command1;

  void activate() override;
  void click(platform::Control& c) override;
  void enterKey(platform::Control& c) override;
  void lostFocus(platform::Control& c) override;
  bool closeBox() override;

  // The screen's public operations.
  void ACTIVATESTASHS(int STASH);
  void ENHMERVSHFORMAS(int SELIDES, int EPOMENH, int ARTAXYMETRIKVN);
  bool JUSTFILESELIDAS();
  bool EGGRAFHARXEIOYSTASHS(int ARSTASEVN, int STASH, int ARTAXYMETRIKVN);
  void ALLAGHTAXYMETRIKVN();

  PagedGrid& grid() { return *grid_; }

 private:
  void jumpToRow();
  int stations() const;  // S_tot
  int station() const;
  // Station STASH read from the job file into the scratch file and the screen; on a failure
  // nothing on the screen changes.
  Status loadStation(int STASH);
  // Every shown field of the station holds what it takes (a station with points is oriented);
  // otherwise the message, the focus on the first field refused, and false.
  bool stationAccepted();
  void walk(int step);
  void back();

  std::unique_ptr<PagedGrid> grid_;
  int station_ = 0;  // Label3 shows it with the number of stations
  bool changingCount_ = false;
};

}  // namespace zenko::entry
