/*
 * Exercises the Windows file layer from platform.h: sharing between open handles, size and
 * identity queries, what counts as a regular file, the one-line error text, rooted paths, and
 * writing, replacing and reading a file deeper than 260 characters. Each test builds its files in
 * a testsupport::TempDir, and a zero handle means the open failed.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

TEST(Win32Files, OthersMayReadButNotWrite) {
  testsupport::TempDir dir;
  const std::string path = dir.Write("main.pb", "x");

  // While the writer is open, both read and update opens are refused; several readers may share
  // the file, but no writer may join them.
  const int writer = CreateForWriting(path);
  ASSERT_NE(0, writer);
  EXPECT_EQ(0, OpenForReading(path)) << "the source of the output being written";
  EXPECT_EQ(0, OpenForUpdate(path));
  EXPECT_TRUE(CloseFile(writer));

  const int reader = OpenForReading(path);
  ASSERT_NE(0, reader);
  const int second = OpenForReading(path);
  EXPECT_NE(0, second) << "readers share the file";
  EXPECT_EQ(0, CreateForWriting(path)) << "no writer beside a reader";
  EXPECT_TRUE(CloseFile(second));
  EXPECT_TRUE(CloseFile(reader));

  const int updater = OpenForUpdate(path);
  EXPECT_NE(0, updater) << "free again once every handle is closed";
  EXPECT_TRUE(CloseFile(updater));
}

TEST(Win32Files, SizeTellsMissingFilesAndFolders) {
  testsupport::TempDir dir;
  dir.Write("three.pb", "abc");
  dir.Write("empty.pb", "");
  dir.Write("sub/inner.pb", "x");
  struct Case {
    const char* name;
    std::string path;
    std::int64_t want;
  };
  // A missing file and a missing folder both give kNoSuchFile, and a folder gives kIsDirectory
  // rather than a size, whether or not it ends in a backslash.
  const Case cases[] = {
      {"file", dir.path() + "three.pb", 3},
      {"empty file", dir.path() + "empty.pb", 0},
      {"missing", dir.path() + "none.pb", kNoSuchFile},
      {"missing folder", dir.path() + "none\\a.pb", kNoSuchFile},
      {"folder", dir.path() + "sub", kIsDirectory},
      {"folder with separator", dir.path() + "sub\\", kIsDirectory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, FileSize(c.path));
  }
}

TEST(Win32Files, IdentityIgnoresSpelling) {
  testsupport::TempDir dir;
  const std::string path = dir.Write("Lib\\Util.pbi", "x");
  const std::string other = dir.Write("Lib\\Other.pbi", "x");
  const FileIdentity id = IdentifyFile(path);
  ASSERT_TRUE(id.valid);
  // Letter case, forward slashes and "." or ".." segments leave the identity unchanged, while
  // another file differs and a missing one is not valid.
  EXPECT_TRUE(id == IdentifyFile(dir.path() + "lib/UTIL.PBI"));
  EXPECT_TRUE(id == IdentifyFile(dir.path() + "Lib\\..\\Lib\\.\\Util.pbi"));
  EXPECT_FALSE(id == IdentifyFile(other));
  EXPECT_FALSE(IdentifyFile(dir.path() + "none.pbi").valid);
}

TEST(Win32Files, OnlyDiskFilesAreRegular) {
  testsupport::TempDir dir;
  const std::string path = dir.Write("main.pb", "x");
  EXPECT_TRUE(IsRegularFile(path));
  EXPECT_FALSE(IsRegularFile(dir.path()));
  EXPECT_FALSE(IsRegularFile(dir.path() + "none.pb"));
  // NUL and CON are device names, so they are not regular files.
  EXPECT_FALSE(IsRegularFile("NUL"));
  EXPECT_FALSE(IsRegularFile("CON"));
}

TEST(Win32Files, ErrorTextIsOneLine) {
  testsupport::TempDir dir;
  // The failed open comes right before LastErrorText, so the text describes that failure.
  ASSERT_EQ(0, OpenForReading(dir.path() + "none.pb"));
  const std::string text = LastErrorText();
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(std::string::npos, text.find_first_of("\r\n")) << text;
  EXPECT_NE(' ', text.back());
}

TEST(Win32Files, OnlyDriveLettersMakePathsAbsolute) {
  EXPECT_FALSE(IsRootedPath("/usr/lib/a.pbi"));
  EXPECT_FALSE(IsRootedPath("\\lib\\a.pbi"));
}

// Deeper than the classic limit of 260 characters, a file is made, replaced, asked about and
// read as any other.
TEST(Win32Files, PathsPastTheClassicLimit) {
  testsupport::TempDir dir;
  std::string folder = dir.path();
  for (int i = 0; i < 6; ++i) {
    // Each level adds 50 letters and a backslash, which is 51 characters, so six levels add 306
    // and the path passes 300 whatever the temporary folder's length.
    folder += std::string(50, static_cast<char>('a' + i)) + "\\";
    const std::wstring extended = L"\\\\?\\" + std::wstring(folder.begin(), folder.end());
    ASSERT_TRUE(CreateDirectoryW(extended.c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS);
  }
  const std::string path = folder + "out.pb";
  ASSERT_GT(path.size(), 300u);
  // The second round replaces five bytes with seven, so a final size of 7 shows the replacement
  // took place.
  for (const char* bytes : {"first", "second!"}) {
    FreshFile fresh;
    const int file = CreateFresh(path, fresh);
    ASSERT_NE(0, file) << LastErrorText();
    EXPECT_TRUE(WriteBlock(file, bytes, std::char_traits<char>::length(bytes)));
    EXPECT_TRUE(CloseFile(file));
    EXPECT_TRUE(PutFreshInPlace(fresh)) << LastErrorText();
  }
  EXPECT_EQ(7, FileSize(path));
  EXPECT_TRUE(IsRegularFile(path));
  EXPECT_TRUE(IdentifyFile(path).valid);
  const int reader = OpenForReading(path);
  ASSERT_NE(0, reader);
  // The buffer is zeroed, so the seven bytes read still end in a terminator and can be compared as
  // a C string.
  char read[8] = {};
  EXPECT_EQ(7, ReadBlock(reader, read, sizeof read));
  EXPECT_EQ(std::string("second!"), read);
  EXPECT_TRUE(CloseFile(reader));
}

}  // namespace
}  // namespace platform
