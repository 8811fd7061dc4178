// The fresh files that the console events remove before the process ends (see CreateFresh).
#pragma once

#include <string>

namespace platform {

// Notes the file (its path as the wide calls take it) for removal when a console event ends
// the process; a path longer than the room kept for it is not noted.
void KeepForRemoval(const std::wstring& path);
// The file is no longer removed by a console event.
void DropFromRemoval(const std::wstring& path);

}  // namespace platform
