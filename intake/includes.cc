#include "intake/includes.h"

#include "model/text.h"
#include "platform/platform.h"

namespace intake {

namespace {

// Include paths and IncludePath folders are taken to at most this many characters.
constexpr std::size_t kMaxPathText = 260;

// A drive letter and colon, or a path rooted by this system's rules ("/x" on POSIX).
bool IsAbsolute(std::string_view path) {
  return (path.size() >= 2 && path[1] == ':') || platform::IsRootedPath(std::string(path));
}

bool NamesFile(const std::string& path) {
  return platform::FileSize(path) >= 0;
}

void TakeIn(IncludeIndex& index, const model::IncludeRecord& record,
            const platform::FileIdentity& id) {
  index.keys.insert(record.pathKey);
  if (id.valid) {
    index.files.emplace(id.volume, id.index);
  }
  ++index.indexed;
}

void CatchUp(const model::AnalysisModel& model, IncludeIndex& index) {
  while (index.indexed < model.Includes.size()) {
    const model::IncludeRecord& record = model.Includes[index.indexed];
    TakeIn(index, record, platform::IdentifyFile(record.path));
  }
}

// Note: where an include is looked for. A relative path stands behind the include base. When
// no file is found there and the folder of the including file is another folder, the path is
// tried beside the including file, as the compiler does since 5.30: projects whose subfolder
// files include their neighbours would otherwise lose those files.
std::string PlacePath(const std::string& includeBase, std::string_view written,
                      std::string_view includerFolder) {
  if (IsAbsolute(written)) {
    return std::string(written);
  }
  std::string path = includeBase + std::string(written);
  if (includerFolder != includeBase && !NamesFile(path)) {
    std::string beside = std::string(includerFolder) + std::string(written);
    if (NamesFile(beside)) {
      return beside;
    }
  }
  return path;
}

}  // namespace

std::string ResolveInclude(model::AnalysisModel& model, ReadState& state,
                           std::string_view statement, std::string_view includerFolder) {
  IncludeIndex& index = state.includes;
  const bool onceOnly =
      !statement.empty() && model::UpperByte(static_cast<unsigned char>(statement[0])) == 'X';
  const std::size_t quote = statement.find('"');
  std::string_view written =
      statement.substr(quote == std::string_view::npos ? 0 : quote + 1, kMaxPathText);
  if (!written.empty()) {
    written.remove_suffix(1);  // the closing quote in a well-formed statement
  }
  std::string path = PlacePath(state.includeBase, written, includerFolder);
  const std::uint32_t key = model::Crc32(path);
  if (key == 0) {
    return {};
  }
  CatchUp(model, index);
  const platform::FileIdentity id = platform::IdentifyFile(path);
  // Note: once only. XIncludeFile refuses a path recorded before, and also the same file
  // reached under another spelling ("windows\Unknwn.pbi" and "unknwn.pbi"): read twice, its
  // structures and procedures would stand twice in the output.
  if (onceOnly &&
      (index.keys.count(key) != 0 || (id.valid && index.files.count({id.volume, id.index}) != 0))) {
    return {};
  }
  model::IncludeRecord& record = model.Includes.emplace_back();
  record.path = path;
  record.pathKey = key;
  record.onceOnly = onceOnly;
  TakeIn(index, record, id);
  return path;
}

// Note: IncludePath. The folder replaces the include base, as the compiler's own rule has it:
// appending would send code that switches between sibling folders, or names an absolute
// folder, to folders that do not exist. A relative folder stands behind the folder of the file
// that holds the statement; an empty one goes back to the base the run started with.
std::string IncludeBaseAfter(std::string_view statement, std::string_view fileFolder,
                             std::string_view driverBase) {
  constexpr std::size_t kKeywordLength = 11;  // "IncludePath"
  std::string folder;
  if (statement.size() > kKeywordLength) {
    statement = statement.substr(kKeywordLength, kMaxPathText);
  } else {
    statement = {};
  }
  for (char c : statement) {
    if (c != '"') {
      folder += c;
    }
  }
  std::string_view named = model::Trim(folder);
  if (named.empty()) {
    return std::string(driverBase);
  }
  std::string base =
      IsAbsolute(named) ? std::string(named) : std::string(fileFolder) + std::string(named);
  if (base.back() != '\\' && base.back() != '/') {
    base += '\\';
  }
  return base;
}

}  // namespace intake
