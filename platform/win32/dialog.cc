// The open-file dialog: the system's Explorer-style dialog, asking for the source file.
#include <windows.h>
// windows.h first: commdlg.h needs its types.
#include <commdlg.h>

#include "platform/platform.h"

namespace platform {

namespace {

// "PB Quellcode öffnen" in Windows-1252.
const char kTitle[] =
    "PB Quellcode \xF6"
    "ffnen";

// Pairs of label and patterns; the list ends with an empty label.
const char kFilters[] =
    "Text (*.txt)\0*.txt;*.bat\0"
    "PureBasic (*.pb)\0*.pb;*.pbi\0"
    "Alle Dateien (*.*)\0*.*\0";
constexpr DWORD kPureBasicFilter = 2;  // 1-based

// A typed name of a file that does not exist is accepted (only its folder must exist), and the
// current directory stays as it was.
constexpr DWORD kFlags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
static_assert(kFlags == 0x8080C, "the dialog takes exactly these flags");

}  // namespace

std::string AskSourcePath() {
  char file[260] = "";
  OPENFILENAMEA request{};
  request.lStructSize = sizeof request;
  request.lpstrFilter = kFilters;
  request.nFilterIndex = kPureBasicFilter;
  request.lpstrFile = file;
  request.nMaxFile = sizeof file;
  request.lpstrTitle = kTitle;
  request.Flags = kFlags;
  if (!GetOpenFileNameA(&request)) {
    return {};  // cancelled, or the dialog could not be shown
  }
  return file;
}

}  // namespace platform
