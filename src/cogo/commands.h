#pragma once
// The construction commands of the editor, one family a file.

#include <vector>

#include "drawing/commands.h"

namespace zenko::cogo {

std::vector<drawing::Command> intersectionCommands();   // line-line, circle-line, circle-circle
std::vector<drawing::Command> perpendicularCommands();  // foot, mirror image, tangent points
std::vector<drawing::Command> observationCommands();  // polar, coordinates, forward, trilateration
std::vector<drawing::Command> densificationCommands();  // point on a line, arc points
std::vector<drawing::Command> parallelCommands();       // parallel line, parallel polyline
std::vector<drawing::Command> partitionCommands();      // partitions of a parcel
std::vector<drawing::Command> circleCommands();         // the temporary circle (construction.cpp)
std::vector<drawing::Command> freeStationCommands();    // free station from known points

}  // namespace zenko::cogo
