// Paths as text: "\" and "/" both separate folders, and nothing here asks the disk.
#pragma once

#include <string>
#include <string_view>

namespace model {

// True when the path needs no current folder: a drive letter and colon, a UNC path ("\\host"),
// or a path rooted by this system's rules ("/x" on POSIX).
[[nodiscard]] bool IsAbsolutePath(std::string_view path);

// `path` made absolute against `currentFolder` (absolute, ending in a separator). A path that
// begins with one separator takes the drive of the current folder when it has one.
[[nodiscard]] std::string AbsolutePath(std::string_view path, std::string_view currentFolder);

// The path with "." and ".." folded, empty folder names dropped and every separator written as
// `separator`. The root (a drive, the two separators of a UNC path, a leading separator) is
// kept, and ".." at the root is dropped; a relative path keeps its leading "..". A trailing
// separator stays.
[[nodiscard]] std::string NormalPath(std::string_view path, char separator);

// The path of the file `to` seen from the folder `fromFolder` (both absolute and normal, the
// folder ending in its separator), written with `separator`: "../data/x.png". Empty when the
// two have different roots, so that no relative path leads from one to the other.
[[nodiscard]] std::string RelativePath(std::string_view fromFolder, std::string_view to,
                                       char separator);

}  // namespace model
