/*
 * Collects every family's commands into one table that is built once, and looks commands up in it
 * by button or by key. dispatchOrder lists the keys in the order the OK button compares them.
 */
#include "drawing/commands.h"

#include "cogo/commands.h"

namespace zenko::drawing {

const std::vector<Command>& commandTable() {
  // The table is built on the first call and kept. Families are appended in this list's order, so
  // when two commands share a button, commandForButton returns the one from the earlier family.
  static const std::vector<Command> table = [] {
    std::vector<Command> all;
    for (auto family :
         {zoomCommands, linePointCommands, measureCommands, undoCommands, axisCommands,
          lengthCommands, cogo::intersectionCommands, cogo::perpendicularCommands,
          cogo::observationCommands, cogo::densificationCommands, cogo::parallelCommands, cogo::partitionCommands,
          cogo::circleCommands, cogo::freeStationCommands})
      for (auto& c : family()) all.push_back(std::move(c));
    return all;
  }();
  return table;
}

const Command* commandForButton(std::string_view button) {
  for (const Command& c : commandTable())
    if (c.button == button) return &c;
  return nullptr;
}

const Command* commandForKey(std::string_view key) {
  // A command without an operation is skipped, so a key whose only action is atOnce never matches
  // here.
  for (const Command& c : commandTable())
    if (c.key == key && c.operation) return &c;
  return nullptr;
}

const std::vector<std::string>& dispatchOrder() {
  static const std::vector<std::string> order = {
      "EYUEIANAI",     "EYUEIAOXI",   "SHMEIOOXI",  "SHMEIONAI", "OLANAI",      "ZOOM",
      "TOMH",          "KAUETH",      "PYKNOSH",    "POLIKES",   "PARALLHLH",   "TRIPLEYRISMOS",
      "EMPROSUOTOMIA", "EJOUEN",      "MHKOS",      "TAYTOTHTA", "EMBADO",      "GVNIA",
      "KATATMDIERX",   "KATATMPARAL", "POLYGVNIKH", "AFETHRIA",  "KAUORISMOSZ", "KINHSHAJONVN",
      "STROFHAJONVN",  "PROSARMOGH",  "AJONASX",    "KYKLOS",    "TOJO",        "TOMHKE",
      "TOMHKK",        "RENUMPER",    "EFAPTOMENH", "SYMMETRIKO", "ELEYUERHSTASH"};
  return order;
}

}  // namespace zenko::drawing
