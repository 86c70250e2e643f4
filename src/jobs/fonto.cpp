/*
 * Builds the maximised white backdrop form, its caption joining the product and maker lines with
 * separators.
 */
#include "jobs/fonto.h"

#include "jobs/screen_texts.h"

namespace zenko::jobs {

FONTO::FONTO(platform::Desktop& d) : Form(d, "FONTO") {
  caption = std::string("ZENKO  -  ") + kProductLine + "  -  " + kMakerLine;
  maximised = true;
  backdrop = true;
  width = 24000;
  height = 14400;
  backColour = 0xFFFFFF;
}

}  // namespace zenko::jobs
