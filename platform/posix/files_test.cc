#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace platform {
namespace {

// Sources written on Windows name files with backslashes and in any letter case.
TEST(HostPath, FindsFilesAsWindowsWould) {
  testsupport::TempDir dir;
  const std::string d = dir.path();
  dir.Write("Lib/Sub/File.pbi", "12345");
  dir.Write("Twin/a.txt", "1");
  dir.Write("twin/a.txt", "2");
  dir.Write("Caf\xC3\xA9.pbi", "1");
  struct Case {
    const char* name;
    std::string path;
    std::int64_t size;
  };
  const Case cases[] = {
      {"as written", d + "Lib/Sub/File.pbi", 5},
      {"backslashes", d + "Lib\\Sub\\File.pbi", 5},
      {"letter case", d + "lib/SUB/file.PBI", 5},
      {"both", d + "LIB\\sub/FILE.pbi", 5},
      {"dot-dot between folders", d + "lib/../LIB/sub/file.pbi", 5},
      {"doubled separator", d + "lib\\\\sub\\file.pbi", 5},
      {"folder in another case", d + "LIB\\SUB", kIsDirectory},
      {"exact name among two spellings", d + "twin/a.txt", 1},
      {"two spellings match: none is taken", d + "TWIN/a.txt", kNoSuchFile},
      {"only ASCII letters fold", d + "CAF\xC3\x89.pbi", kNoSuchFile},
      {"a Windows-1252 name of a UTF-8 name", d + "Caf\xE9.pbi", 1},
      {"the same in another letter case", d + "lib\\..\\CAF\xE9.PBI", 1},
      {"no other Windows-1252 name", d + "Caf\xC9.pbi", kNoSuchFile},
      {"missing", d + "lib/sub/other.pbi", kNoSuchFile},
      {"missing folder", d + "none\\file.pbi", kNoSuchFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.size, FileSize(c.path));
    EXPECT_EQ(c.size > 0, IsRegularFile(c.path));
  }
}

TEST(HostPath, OpensAndIdentifiesUnderAnySpelling) {
  testsupport::TempDir dir;
  const std::string exact = dir.Write("Lib/File.pbi", "abc");
  const std::string other = dir.path() + "lib\\FILE.PBI";
  const FileIdentity id = IdentifyFile(exact);
  ASSERT_TRUE(id.valid);
  EXPECT_TRUE(id == IdentifyFile(other));
  EXPECT_FALSE(id == IdentifyFile(dir.Write("lib2/File.pbi", "abc")));
  EXPECT_FALSE(IdentifyFile(dir.path() + "none.pbi").valid);
  int handle = OpenForReading(other);
  ASSERT_NE(0, handle);
  char bytes[8] = {};
  EXPECT_EQ(3, ReadBlock(handle, bytes, sizeof bytes));
  EXPECT_EQ(std::string("abc"), bytes);
  EXPECT_TRUE(CloseFile(handle));
}

// The reader never opens a FIFO (opening one may wait for a writer): it must not pass as a file.
TEST(Files, FifoIsNoRegularFile) {
  testsupport::TempDir dir;
  const std::string fifo = dir.path() + "pipe.pb";
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  EXPECT_EQ(0, FileSize(fifo));
  EXPECT_FALSE(IsRegularFile(fifo));
  EXPECT_TRUE(IsRegularFile(dir.Write("file.pb", "")));
}

// Folder listings are kept between lookups; a name added, removed or doubled in another case
// since an earlier lookup is seen at once, and again once the folder has aged past the window
// in which it is always read afresh.
TEST(HostPath, LookupIgnoringCaseSeesTheFolderAsItIsNow) {
  testsupport::TempDir dir;
  const std::string d = dir.path();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round == 1) {
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
    EXPECT_EQ(kNoSuchFile, FileSize(d + "NEW.PBI"));
    dir.Write("new.pbi", "12");
    EXPECT_EQ(2, FileSize(d + "NEW.PBI"));
    dir.Write("New.pbi", "123");
    EXPECT_EQ(kNoSuchFile, FileSize(d + "NEW.PBI"));  // two candidates: none is taken
    ASSERT_EQ(0, std::remove((d + "new.pbi").c_str()));
    EXPECT_EQ(3, FileSize(d + "NEW.PBI"));
    ASSERT_EQ(0, std::remove((d + "New.pbi").c_str()));
    if (round == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
  }
}

TEST(HostPath, ASlashRootsAPath) {
  EXPECT_TRUE(IsRootedPath("/usr"));
  EXPECT_FALSE(IsRootedPath("usr/x"));
  EXPECT_FALSE(IsRootedPath("\\usr"));
  EXPECT_FALSE(IsRootedPath(""));
}

}  // namespace
}  // namespace platform
