// The fresh files that a signal removes before the process ends (see CreateFresh).
#pragma once

#include <string>

namespace platform {

// Notes the file for removal by a signal that ends the process; a path longer than the room
// kept for it is not noted (it stays behind should such a signal come).
void KeepForRemoval(const std::string& path);
// The file is no longer removed by a signal.
void DropFromRemoval(const std::string& path);

}  // namespace platform
