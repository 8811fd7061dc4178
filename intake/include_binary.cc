#include "intake/include_binary.h"

#include "intake/include_argument.h"
#include "intake/line_rules.h"
#include "intake/path_text.h"
#include "intake/statement.h"
#include "platform/platform.h"
#include "textio/codec.h"

namespace intake {

namespace {

constexpr std::size_t kKeywordLength = 13;  // "IncludeBinary"

// The separator a relative path is written with: a backslash when the argument as written uses
// backslashes only, else "/", which every system the compiler runs on takes. The argument as
// written, not its value: #PS$ and #PB_Compiler_FilePath differ from system to system, and the
// output is to be the same on all of them.
char WrittenSeparator(std::string_view text) {
  const bool backslash = text.find('\\') != std::string_view::npos;
  const bool slash = text.find('/') != std::string_view::npos;
  return backslash && !slash ? '\\' : '/';
}

// The file an IncludeBinary argument names from the output; empty when it names none there
// that the reader can tell.
std::string OutputSidePath(const ReadState& state, std::string_view argument) {
  const Evaluation there = EvaluateArgument(argument, OutputPlace(state), state.constants);
  if (!there.ok) {
    return {};
  }
  if (IsAbsolutePath(there.text)) {
    return there.text;
  }
  if (state.outputIncludePath) {
    return state.outputIncludeBase.empty() ? std::string() : state.outputIncludeBase + there.text;
  }
  return state.outputFolder + there.text;
}

// True when `outside`, the path the argument gives from the output, names `found`: the same
// file when it exists, else the same place.
bool NamesFromOutput(const ReadState& state, const std::string& outside, const std::string& found,
                     bool exists) {
  if (outside.empty()) {
    return false;
  }
  if (exists) {
    return platform::IdentifyFile(outside) == platform::IdentifyFile(found);
  }
  return CompilerPath(state, outside) == CompilerPath(state, found);
}

// Note: IncludeBinary in the output. The compiler looks for the file of an IncludeBinary
// beside the file that holds the statement, behind the IncludePath in force when there is
// one. In the merged output that file is the output itself, so an argument such as
// "../Data/icon.png" written in Includes/Logger.pbi names another file there, or none. The
// argument is evaluated and placed as the reader places an include; when the same argument in
// the output would not name that very file, the argument becomes one literal naming it from
// the output: relative to the output's folder, or absolute when an IncludePath is in force
// there (the compiler would look behind it) or when no relative path leads there (another
// drive). Everything else in the statement stays. A file that exists nowhere the reader looks
// (not yet made, or left out of a copy of the project) is named where the compiler would look
// for it, so that the output fails, or builds, as the project itself does.
bool ArgumentForOutput(const ReadState& state, const StatementFile& file,
                       std::string_view statement, std::string_view argument,
                       std::string& literal) {
  const Evaluation here = EvaluateArgument(argument, PlaceIn(state, file), state.constants);
  if (!here.ok) {
    ReportUnevaluated(state, file, statement, here, "IncludeBinary left as written");
    return false;
  }
  std::string found = PlaceIncludePath(state.includeBase, here.text, file.folder);
  const bool exists = platform::FileSize(found) >= 0;
  if (!exists) {
    found = CompilerLookupPath(state, here.text, file.folder);
  }
  if (NamesFromOutput(state, OutputSidePath(state, argument), found, exists)) {
    return false;  // it names the same file from the output already
  }
  const std::string target = CompilerPath(state, found);
  std::string path;
  if (!state.outputIncludePath) {
    path = RelativePath(state.outputFolder, target, WrittenSeparator(argument));
  }
  if (path.empty()) {
    path = target;
  }
  if (path.find('"') != std::string::npos) {
    return false;  // no literal can hold it
  }
  literal = "\"" + textio::TextFromPath(path, state.textFormat) + "\"";
  return true;
}

}  // namespace

// Note: IncludeBinary behind a label. Inside a data section the reader keeps a line whole, so
// `Icon: : IncludeBinary "icon.png"` is one statement there. It is looked at in the pieces that
// its colons would split it into outside a data section (intake/line_rules.h).
bool HoldsIncludeBinary(std::string_view statement) {
  bool holds = false;
  ForEachPiece(statement, [&holds](std::string_view piece) {
    holds = holds || BeginsWithWord(piece, "INCLUDEBINARY");
  });
  return holds;
}

std::string_view IncludeBinaryForOutput(std::string_view statement, const ReadState& state,
                                        const StatementFile& file, std::string& scratch) {
  if (state.outputFile.empty()) {
    return statement;
  }
  std::string out;
  std::size_t copied = 0;
  ForEachPiece(statement, [&](std::string_view piece) {
    if (!BeginsWithWord(piece, "INCLUDEBINARY")) {
      return;
    }
    const std::string_view argument = ArgumentOf(piece, kKeywordLength);
    std::string literal;
    if (!ArgumentForOutput(state, file, piece, argument, literal)) {
      return;
    }
    const auto argumentAt = static_cast<std::size_t>(argument.data() - statement.data());
    out.append(statement.substr(copied, argumentAt - copied));
    out += literal;
    copied = argumentAt + argument.size();
  });
  if (copied == 0) {
    return statement;
  }
  out.append(statement.substr(copied));
  scratch = std::move(out);
  return scratch;
}

}  // namespace intake
