#include "intake/includes.h"

#include <algorithm>

#include "model/path_text.h"
#include "model/text.h"
#include "platform/platform.h"
#include "report/diagnostics.h"
#include "textio/codec.h"
#include "textio/text_file.h"

namespace intake {

namespace {

// Include paths and IncludePath folders are taken to at most this many characters.
constexpr std::size_t kMaxPathText = 260;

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

// Note: plain literals. An argument that is one string literal is taken as the reader always
// took it, with the limit of 260 characters behind the opening quote (counted in the path's
// bytes, one for each character); every other argument is evaluated, so that paths built from
// #PB_Compiler_FilePath or a #Separator constant name the files the compiler reads.
std::string PlainIncludePath(std::string_view statement, textio::TextFormat textFormat) {
  const std::size_t quote = statement.find('"');
  std::string written = textio::PathFromText(statement.substr(quote + 1), textFormat);
  written.resize(std::min(written.size(), kMaxPathText));
  if (!written.empty()) {
    written.pop_back();  // the closing quote in a well-formed statement
  }
  return written;
}

constexpr std::size_t kIncludeFileLength = 11;  // "IncludeFile"; "XIncludeFile" has one more
constexpr std::size_t kIncludePathLength = 11;  // "IncludePath"

// The folder of an IncludePath statement whose argument is a plain literal: its text behind the
// keyword as a path, at most 260 characters, every double quote removed.
std::string PlainIncludePathFolder(std::string_view statement, textio::TextFormat textFormat) {
  std::string folder;
  if (statement.size() > kIncludePathLength) {
    const std::string path = textio::PathFromText(statement.substr(kIncludePathLength), textFormat);
    for (char c : std::string_view(path).substr(0, kMaxPathText)) {
      if (c != '"') {
        folder += c;
      }
    }
  }
  return folder;
}

// The include base for the folder an IncludePath names (see Note: IncludePath).
std::string IncludeBaseFor(std::string_view folder, std::string_view fileFolder,
                           std::string_view driverBase) {
  std::string_view named = model::Trim(folder);
  if (named.empty()) {
    return std::string(driverBase);
  }
  std::string base = model::IsAbsolutePath(named) ? std::string(named)
                                                  : std::string(fileFolder) + std::string(named);
  if (base.back() != '\\' && base.back() != '/') {
    base += '\\';
  }
  return base;
}

// Notes the IncludePath in force on the output's side after a statement that names `folder`
// there; `known` is false when its argument cannot be evaluated there. Such a folder is in
// force all the same, somewhere the writer cannot tell. Whether the folder is empty (no
// IncludePath in force) may depend on the output's place, so the writer decides it.
void SetOutputIncludePath(ReadState& state, model::OutputSideText folder, bool known) {
  model::OutputIncludePath& there = state.outputIncludePath;
  there.seen = true;
  there.known = known;
  there.folder = known ? std::move(folder) : model::OutputSideText{};
}

// Note: where an include is looked for. With an IncludePath in force, a relative path stands
// behind it. When no file is found there and the folder of the including file is another
// folder, the path is tried beside the including file, as the compiler does since 5.30:
// projects whose subfolder files include their neighbours would otherwise lose those files.
std::string PlaceIncludePath(const std::string& includeBase, std::string_view written,
                             std::string_view includerFolder) {
  if (model::IsAbsolutePath(written)) {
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

// Note: the holding folder first. With no IncludePath in force, the compiler (since 5.30) looks
// for a relative include beside the file that holds the statement; only when no file is there
// is it looked for at the base, the main file's folder, where older projects keep their files.
// Where both folders hold a file of that name, the one beside the holding file is the one
// compiled. A file found in neither place is named beside the holding file, where the compiler
// looks. With an IncludePath in force, the path stands behind it, and beside the holding file
// only when no file is there (see Note: where an include is looked for).
std::string LookupInclude(const ReadState& state, std::string_view written,
                          std::string_view holderFolder) {
  if (state.includePathInForce || model::IsAbsolutePath(written)) {
    return PlaceIncludePath(state.includeBase, written, holderFolder);
  }
  std::string beside = std::string(holderFolder) + std::string(written);
  if (holderFolder == state.includeBase || NamesFile(beside)) {
    return beside;
  }
  std::string atBase = state.includeBase + std::string(written);
  return NamesFile(atBase) ? atBase : beside;
}

std::string ResolveInclude(model::AnalysisModel& model, ReadState& state,
                           std::string_view statement, const StatementFile& file) {
  IncludeIndex& index = state.includes;
  const bool onceOnly =
      !statement.empty() && base::UpperByte(static_cast<unsigned char>(statement[0])) == 'X';
  const std::string_view argument =
      ArgumentOf(statement, onceOnly ? kIncludeFileLength + 1 : kIncludeFileLength);
  std::string written;
  if (IsPlainLiteral(argument)) {
    written = PlainIncludePath(statement, state.textFormat);
  } else {
    Evaluation evaluated = EvaluateArgument(argument, PlaceIn(state, file), state.constants);
    if (!evaluated.ok) {
      ReportUnevaluated(state, file, statement, evaluated, "include skipped");
      return {};
    }
    written = std::move(evaluated.text);
  }
  std::string path = LookupInclude(state, written, file.folder);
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
  return IncludeBaseFor(PlainIncludePathFolder(statement, textio::TextFormat::Ansi), fileFolder,
                        driverBase);
}

void TakeIncludePath(ReadState& state, std::string_view statement, const StatementFile& file) {
  const std::string_view argument = ArgumentOf(statement, kIncludePathLength);
  if (IsPlainLiteral(argument)) {
    const std::string folder = PlainIncludePathFolder(statement, state.textFormat);
    state.includeBase = IncludeBaseFor(folder, file.folder, state.mainFolder);
    state.includePathInForce = !model::Trim(folder).empty();
    SetOutputIncludePath(state, {folder, {}}, true);
    return;
  }
  const Evaluation here = EvaluateArgument(argument, PlaceIn(state, file), state.constants);
  if (here.ok) {
    state.includeBase = IncludeBaseFor(here.text, file.folder, state.mainFolder);
    state.includePathInForce = !model::Trim(here.text).empty();
  } else {
    ReportUnevaluated(state, file, statement, here, "IncludePath skipped");
  }
  Evaluation there = EvaluateArgument(argument, OutputSidePlace(state), state.constants);
  SetOutputIncludePath(state, {std::move(there.text), std::move(there.marks)}, there.ok);
}

ReadState RunReadState(const std::string& sourcePath) {
  ReadState state{std::string(model::DirectoryPart(sourcePath))};
  state.currentFolder = platform::CurrentFolder();
  state.separator = platform::PathSeparator();
  std::string home;
  if (platform::EnvironmentValue("PUREBASIC_HOME", home) && !home.empty()) {
    if (home.back() != '\\' && home.back() != '/') {
      home += state.separator;
    }
    state.hasHome = true;
    state.home = home;
  }
  return state;
}

std::string CompilerPath(const ReadState& state, std::string_view path) {
  return model::NormalPath(model::AbsolutePath(path, state.currentFolder), state.separator);
}

namespace {

// The compiler constants for a statement standing in `file`, whose folder is `folder`.
CompilerPlace PlaceOf(const ReadState& state, std::string_view file, std::string_view folder) {
  return CompilerPlace{file, folder, state.hasHome ? &state.home : nullptr, state.separator,
                       state.textFormat};
}

}  // namespace

CompilerPlace PlaceIn(const ReadState& state, const StatementFile& file) {
  return PlaceOf(state, file.compilerFile, file.compilerFolder);
}

CompilerPlace OutputSidePlace(const ReadState& state) {
  return PlaceOf(state, {}, {});
}

std::string ShownPath(const ReadState& state, std::string_view path) {
  const std::string full = CompilerPath(state, path);
  const std::string& here = state.currentFolder;
  if (!here.empty() && full.size() > here.size() && full.compare(0, here.size(), here) == 0) {
    return full.substr(here.size());
  }
  return full;
}

void WarnAtStatement(const ReadState& state, const StatementFile& file, std::string_view statement,
                     const std::string& problem) {
  const std::string path(file.path);
  const std::int64_t line = file.lineStart < 0 ? 0 : textio::LineNumberAt(path, file.lineStart);
  // The statement is told in the platform's bytes, as the paths beside it.
  report::ReportWarningAt(ShownPath(state, path), line,
                          textio::PathFromText(statement, state.textFormat) + ": " + problem);
}

void ReportUnevaluated(const ReadState& state, const StatementFile& file,
                       std::string_view statement, const Evaluation& evaluation,
                       std::string_view outcome) {
  // The pieces of the statement are told in the platform's bytes, as the paths beside them.
  std::string what =
      evaluation.failed.empty()
          ? std::string("an empty argument")
          : report::Quoted(textio::PathFromText(evaluation.failed, state.textFormat));
  if (!state.hasHome && model::UpperCase(evaluation.failed) == "#PB_COMPILER_HOME") {
    what += " (PUREBASIC_HOME is not set)";
  }
  WarnAtStatement(state, file, statement, "cannot evaluate " + what + ", " + std::string(outcome));
}

}  // namespace intake
