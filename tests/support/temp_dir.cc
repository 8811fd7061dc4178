/*
 * Each object makes a fresh directory under the system temp folder, named after the running gtest
 * test plus a random number, and removes it again on destruction unless that test has failed.
 * path_ ends in a separator, and every relative path given to Write, Read, Exists and Listing is
 * resolved under it.
 */
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device random;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // A '/' in the name, as in parameterised test names, would otherwise nest directories.
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
  for (char& c : name) {
    if (c == '/') {
      c = '_';
    }
  }
  // The random number keeps repeated or concurrent runs of the same test apart.
  fs::path dir = fs::temp_directory_path() / ("kelvarin-" + name + "-" + std::to_string(random()));
  fs::create_directories(dir);
  path_ = dir.string() + static_cast<char>(fs::path::preferred_separator);
}

TempDir::~TempDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The failure is checked when the object is destroyed, so it must be destroyed while its test is
  // still the current one.
  if (info && info->result() && info->result()->Failed()) {
    std::cerr << "test files kept in " << path_ << "\n";
    return;
  }
  // The error_code overload means a removal that fails is ignored rather than thrown from a
  // destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& relative, const std::string& bytes) const {
  fs::path file = fs::path(path_) / fs::path(relative);
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return file.string();
}

std::string TempDir::Read(const std::string& relative) const {
  std::ifstream in(fs::path(path_) / fs::path(relative), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool TempDir::Exists(const std::string& relative) const {
  return fs::exists(fs::path(path_) / fs::path(relative));
}

std::string TempDir::Listing() const {
  // A std::set sorts the entries by their text, so the listing does not depend on the order in
  // which the directory is walked.
  std::set<std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path_)) {
    const std::string relative = fs::relative(entry.path(), path_).generic_string();
    if (entry.is_symlink()) {
      entries.insert(relative + " -> " + fs::read_symlink(entry.path()).string());
    } else if (entry.is_directory()) {
      entries.insert(relative + "/");
    } else {
      entries.insert(relative + "=" + Read(relative));
    }
  }
  std::string listing;
  for (const std::string& entry : entries) {
    listing += entry + "\n";
  }
  return listing;
}

}  // namespace testsupport
