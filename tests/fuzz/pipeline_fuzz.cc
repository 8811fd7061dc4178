// The whole run over a project in a scratch folder: a main file and include files whose names
// and contents the input chooses. The input is the main file's bytes, then any number of
// sections, each a line "\n=== <name>" followed by that file's bytes. A name is a file name or
// "folder/name", keeping the bytes A-Z a-z 0-9 . _ -; a file that cannot be made (a name taken by
// a folder) is left out. The tool's output goes to a folder of its own.
//
// Whatever the project holds, the run must leave every input byte for byte as it was, create
// nothing but the output and its log, close every file it opened, and tell each problem on
// standard error in one line that begins with "kelvarin: ". Standard output goes to /dev/null.
// Standard error is captured during a run; sanitizer reports still reach the real one.
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/driver.h"
#include "model/model.h"
#include "tests/fuzz/fuzz_files.h"
#include "textio/text_file.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kSection = "\n=== ";
constexpr std::size_t kMaxFiles = 12;

void Check(bool ok) {
  if (!ok) {
    __builtin_trap();
  }
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string SafePart(std::string_view raw) {
  std::string part;
  for (char c : raw.substr(0, 40)) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '.' ||
        c == '_' || c == '-') {
      part += c;
    }
  }
  return part == "." || part == ".." ? std::string() : part;
}

// "name" or "folder/name", each part cleaned; a name that is left empty is made up.
std::string SafeName(std::string_view raw, std::size_t index) {
  std::string folder;
  const std::size_t slash = raw.find('/');
  if (slash != std::string_view::npos) {
    folder = SafePart(raw.substr(0, slash));
    raw.remove_prefix(slash + 1);
  }
  std::string name = SafePart(raw);
  if (name.empty()) {
    name = std::string(1, static_cast<char>('a' + index)) + ".pbi";
  }
  return folder.empty() ? name : folder + "/" + name;
}

// Relative path -> bytes, the main file first as "main.pb".
std::map<std::string, std::string> SplitProject(std::string_view input) {
  std::map<std::string, std::string> files;
  std::size_t cut = input.find(kSection);
  files["main.pb"] = std::string(input.substr(0, cut));
  while (cut != std::string_view::npos && files.size() < kMaxFiles) {
    input.remove_prefix(cut + kSection.size());
    const std::size_t nameEnd = input.find('\n');
    const std::string name = SafeName(input.substr(0, nameEnd), files.size());
    input.remove_prefix(nameEnd == std::string_view::npos ? input.size() : nameEnd + 1);
    cut = input.find(kSection);
    files[name] = std::string(input.substr(0, cut));
  }
  return files;
}

std::set<std::string> FilesUnder(const std::string& dir) {
  std::set<std::string> found;
  std::error_code error;
  for (fs::recursive_directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    if (!it->is_directory()) {
      found.insert(fs::relative(it->path(), dir).generic_string());
    }
  }
  return found;
}

struct Scratch {
  std::string project;
  std::string out;
  int errorCapture = -1;
  int realError = -1;
};

const Scratch& Setup() {
  static const Scratch scratch = [] {
    Scratch s;
    s.project = fuzzfiles::ScratchDir() + "project/";
    s.out = fuzzfiles::ScratchDir() + "out/";
    const int null = ::open("/dev/null", O_WRONLY);
    Check(null > 2 && ::dup2(null, 1) == 1);
    ::close(null);
    s.realError = ::dup(2);
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(s.realError)));
    s.errorCapture = ::open((fuzzfiles::ScratchDir() + "stderr").c_str(),
                            O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(s.realError > 2 && s.errorCapture > 2);
    return s;
  }();
  return scratch;
}

void CheckDiagnostics(const std::string& captured) {
  std::size_t at = 0;
  while (at < captured.size()) {
    std::size_t end = captured.find('\n', at);
    Check(end != std::string::npos);
    // "kelvarin: " and a quoted file, or a place in a source: "file:line: warning: ".
    const bool placed = captured.find(": warning: ", at) < end;
    Check(placed || captured.compare(at, 10, "kelvarin: ") == 0);
    Check(placed || captured.find('\'', at) < end);
    at = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Scratch& scratch = Setup();
  std::error_code error;
  fs::remove_all(scratch.project, error);
  fs::remove_all(scratch.out, error);
  Check(fs::create_directory(scratch.project, error) && fs::create_directory(scratch.out, error));

  std::map<std::string, std::string> files;
  for (auto& [name, bytes] :
       SplitProject(std::string_view(reinterpret_cast<const char*>(data), size))) {
    if (fuzzfiles::WriteFile(scratch.project + name, bytes)) {
      files.emplace(name, std::move(bytes));
    }
  }

  Check(::ftruncate(scratch.errorCapture, 0) == 0 &&
        ::lseek(scratch.errorCapture, 0, SEEK_SET) == 0);
  Check(::dup2(scratch.errorCapture, 2) == 2);
  {
    model::AnalysisModel model;
    (void)app::RunAnalysis(model, {scratch.project + "main.pb", scratch.out + "Kel_main.pb"});
  }
  Check(::dup2(scratch.realError, 2) == 2);
  CheckDiagnostics(Slurp(fuzzfiles::ScratchDir() + "stderr"));

  // Every file that was opened is closed: the next handle is the first one.
  const int probe = textio::OpenForReading(scratch.project + "main.pb");
  Check(probe == 1);
  Check(textio::Close(probe));

  std::set<std::string> inputs;
  for (const auto& [name, bytes] : files) {
    Check(Slurp(scratch.project + name) == bytes);
    inputs.insert(name);
  }
  Check(FilesUnder(scratch.project) == inputs);
  for (const std::string& made : FilesUnder(scratch.out)) {
    Check(made == "Kel_main.pb" || made == "Kel_main.pb.log");
  }
  return 0;
}
