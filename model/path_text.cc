/*
 * Works on paths purely as text, with backslash and slash alike. RootLength splits off a drive,
 * UNC share or leading separator, and FolderNames splits the rest into non-empty names. NormalPath
 * rebuilds root plus folded names; RelativePath needs equal roots, skips shared leading folders
 * and climbs with ".." for each remaining one.
 */
#include "model/path_text.h"

#include <vector>

#include "model/text.h"
#include "platform/platform.h"

namespace model {

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// The end of the folder name that begins at `from`, its separator included when there is one.
std::size_t PastName(std::string_view path, std::size_t from) {
  while (from < path.size() && !IsSeparator(path[from])) {
    ++from;
  }
  // Steps past the separator only when one was found, so a name running to the end gives
  // path.size().
  return from < path.size() ? from + 1 : from;
}

// The length of the root at the front: "C:\" 3, "C:" 2, a UNC share "\\host\share\" in
// whole (no relative path leads from one share to another), "\" or "/" 1, else 0.
std::size_t RootLength(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') {
    return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // For "\\host\share\x" the first PastName skips "host\" from offset 2 to 7, and the second
    // skips "share\", giving 13.
    return PastName(path, PastName(path, 2));
  }
  return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

std::vector<std::string_view> FolderNames(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  // Running to i == size pushes the last name; neighbouring separators give empty spans, which are
  // skipped.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || IsSeparator(path[i])) {
      if (i > start) {
        names.push_back(path.substr(start, i - start));
      }
      start = i + 1;
    }
  }
  return names;
}

bool SameRoot(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Roots compare case-insensitively with any two separators equal, so "c:/" matches "C:\".
    const bool bothSeparators = IsSeparator(a[i]) && IsSeparator(b[i]);
    if (!bothSeparators && base::UpperByte(static_cast<unsigned char>(a[i])) !=
                               base::UpperByte(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsAbsolutePath(std::string_view path) {
  return (path.size() >= 2 && path[1] == ':') ||
         (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) ||
         platform::IsRootedPath(std::string(path));
}

std::string AbsolutePath(std::string_view path, std::string_view currentFolder) {
  if (IsAbsolutePath(path)) {
    return std::string(path);
  }
  if (!path.empty() && IsSeparator(path[0]) && currentFolder.size() >= 2 &&
      currentFolder[1] == ':') {
    return std::string(currentFolder.substr(0, 2)) + std::string(path);
  }
  return std::string(currentFolder) + std::string(path);
}

std::string NormalPath(std::string_view path, char separator) {
  const std::size_t rootLength = RootLength(path);
  std::string out(path.substr(0, rootLength));
  for (char& c : out) {
    c = IsSeparator(c) ? separator : c;
  }
  std::vector<std::string_view> kept;
  for (std::string_view name : FolderNames(path.substr(rootLength))) {
    if (name == ".") {
      continue;
    }
    if (name == "..") {
      // A ".." pops the last name unless that is itself a ".."; then a rooted path drops it and a
      // relative one keeps it, so "../../a" stays as written.
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (rootLength == 0) {
        kept.push_back(name);
      }
      continue;
    }
    kept.push_back(name);
  }
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (i > 0) {
      out += separator;
    }
    out += kept[i];
  }
  // Only when some name remains, so "C:\" does not get a second separator.
  if (!kept.empty() && IsSeparator(path.back())) {
    out += separator;
  }
  return out;
}

std::string RelativePath(std::string_view fromFolder, std::string_view to, char separator) {
  const std::size_t fromRoot = RootLength(fromFolder);
  const std::size_t toRoot = RootLength(to);
  if (!SameRoot(fromFolder.substr(0, fromRoot), to.substr(0, toRoot))) {
    return {};
  }
  const std::vector<std::string_view> from = FolderNames(fromFolder.substr(fromRoot));
  const std::vector<std::string_view> target = FolderNames(to.substr(toRoot));
  std::size_t common = 0;
  // The bound keeps the last target name, the file, out of the shared part: from "C:\a\b\" to
  // "C:\a\c\x.png" with '/', common is 1 and the result is "../c/x.png".
  while (common < from.size() && common + 1 < target.size() && from[common] == target[common]) {
    ++common;
  }
  std::string out;
  for (std::size_t i = common; i < from.size(); ++i) {
    out += "..";
    out += separator;
  }
  for (std::size_t i = common; i < target.size(); ++i) {
    if (i > common) {
      out += separator;
    }
    out += target[i];
  }
  return out;
}

}  // namespace model
