#include "output/include_binary.h"

#include <string>
#include <string_view>
#include <utility>

#include "model/path_text.h"
#include "model/text.h"
#include "platform/platform.h"
#include "textio/codec.h"

namespace output {

namespace {

// The text with the output's folder or file put in at its marks.
std::string InOutput(const model::OutputSideText& value, const OutputPlace& output) {
  std::string text;
  std::size_t copied = 0;
  for (const model::PlaceMark& mark : value.marks) {
    text.append(value.text, copied, mark.at - copied);
    text += mark.file ? output.file : output.folder;
    copied = mark.at;
  }
  text.append(value.text, copied, std::string::npos);
  return text;
}

// The IncludePath in force at a point of the output: false when none is; else true, with the
// folder behind which the compiler looks, absolute, or empty where it cannot be told.
bool IncludePathInForce(const model::OutputIncludePath& includePath, const OutputPlace& output,
                        std::string& base) {
  base.clear();
  if (!includePath.seen) {
    return false;
  }
  const std::string folder = InOutput(includePath.folder, output);
  const std::string_view named = model::Trim(folder);
  if (includePath.known && named.empty()) {
    return false;
  }
  if (includePath.known && !output.folder.empty()) {
    const std::string absolute =
        model::IsAbsolutePath(named) ? std::string(named) : output.folder + std::string(named);
    base = model::NormalPath(absolute + output.separator, output.separator);
  }
  return true;
}

// The separator a relative path is written with: a backslash when the argument as written uses
// backslashes only, else "/", which every system the compiler runs on takes. The argument as
// written, not its value: #PS$ and #PB_Compiler_FilePath differ from system to system, and the
// output is to be the same on all of them.
char WrittenSeparator(std::string_view text) {
  const bool backslash = text.find('\\') != std::string_view::npos;
  const bool slash = text.find('/') != std::string_view::npos;
  return backslash && !slash ? '\\' : '/';
}

// True when the argument, whose value in the output is `value`, names the record's file from
// there: the same file when it exists, else the same place.
bool NamesFromOutput(const model::IncludeBinaryRecord& record, const std::string& value,
                     bool includePath, const std::string& includeBase, const OutputPlace& output) {
  std::string outside;
  if (model::IsAbsolutePath(value)) {
    outside = value;
  } else if (includePath) {
    outside = includeBase.empty() ? std::string() : includeBase + value;
  } else {
    outside = output.folder + value;
  }
  if (outside.empty()) {
    return false;
  }
  if (record.exists) {
    return platform::IdentifyFile(outside) == platform::IdentifyFile(record.file);
  }
  return output.CompilerPath(outside) == record.file;
}

// Note: IncludeBinary in the output. The compiler looks for the file of an IncludeBinary
// beside the file that holds the statement, behind the IncludePath in force when there is
// one. In the merged output that file is the output itself, so an argument such as
// "../Data/icon.png" written in Includes/Logger.pbi names another file there, or none. The
// reader notes the file each argument names; when the same argument in the output would not
// name that very file, the argument becomes one literal naming it from the output: relative to
// the output's folder, or absolute when an IncludePath is in force there (the compiler would
// look behind it) or when no relative path leads there (another drive). Everything else in the
// statement stays. A file the reader did not find is named where the compiler would look for it
// from the file that held the statement, so that the output fails, or builds, as the project
// itself does.
bool ArgumentForOutput(const model::IncludeBinaryRecord& record, std::string_view argument,
                       const OutputPlace& output, std::string& literal) {
  std::string includeBase;
  const bool includePath = IncludePathInForce(record.outputIncludePath, output, includeBase);
  if (NamesFromOutput(record, InOutput(record.value, output), includePath, includeBase, output)) {
    return false;  // it names the same file from the output already
  }
  std::string path;
  if (!includePath) {
    path = model::RelativePath(output.folder, record.file, WrittenSeparator(argument));
  }
  if (path.empty()) {
    path = record.file;
  }
  if (path.find('"') != std::string::npos) {
    return false;  // no literal can hold it
  }
  literal = "\"" + textio::TextFromPath(path, output.textFormat) + "\"";
  return true;
}

}  // namespace

void IncludeBinaryEdit(const model::IncludeBinaryRecord& record, const OutputPlace& output,
                       std::string_view statement, std::vector<Edit>& edits) {
  if (record.argumentLength > statement.size() ||
      record.argumentAt > statement.size() - record.argumentLength) {
    return;  // not where the record says: left as it is
  }
  std::string literal;
  if (ArgumentForOutput(record, statement.substr(record.argumentAt, record.argumentLength), output,
                        literal)) {
    edits.push_back({record.argumentAt, record.argumentLength, std::move(literal)});
  }
}

}  // namespace output
