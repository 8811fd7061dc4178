#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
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
  dir.Write("twin/a.txt", "22");
  dir.Write("Caf\xC3\xA9.pbi", "1");
  dir.Write("Odd\\Name.pbi", "123");  // a backslash in a POSIX name
  dir.Write("odd/name.pbi", "1");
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
      {"exact name among two spellings", d + "twin/a.txt", 2},
      {"two spellings match: none is taken", d + "TWIN/a.txt", kNoSuchFile},
      {"exact folder among two spellings", d + "twin\\a.txt", 2},
      {"only ASCII letters fold", d + "CAF\xC3\x89.pbi", kNoSuchFile},
      {"a Windows-1252 name of a UTF-8 name", d + "Caf\xE9.pbi", 1},
      {"the same in another letter case", d + "lib\\..\\CAF\xE9.PBI", 1},
      {"no other Windows-1252 name", d + "Caf\xC9.pbi", kNoSuchFile},
      {"a name with a backslash, as written", d + "Odd\\Name.pbi", 3},
      {"in another letter case: a folder and file", d + "ODD\\NAME.PBI", 1},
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
// since an earlier lookup is seen at once (once the answers kept for paths are forgotten, as
// at the start of a run), and again once the folder has aged past the window in which it is
// always read afresh.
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
    ForgetPaths();
    EXPECT_EQ(2, FileSize(d + "NEW.PBI"));
    dir.Write("New.pbi", "123");
    ForgetPaths();
    EXPECT_EQ(kNoSuchFile, FileSize(d + "NEW.PBI"));  // two candidates: none is taken
    ASSERT_EQ(0, std::remove((d + "new.pbi").c_str()));
    ForgetPaths();
    EXPECT_EQ(3, FileSize(d + "NEW.PBI"));
    ASSERT_EQ(0, std::remove((d + "New.pbi").c_str()));
    ForgetPaths();
    if (round == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
  }
}

// Answers about a path are kept, but what this tool writes is seen as it is now, under any
// spelling: each case asks about `asked`, then writes `bytes` to `written` (created or emptied
// first unless `update`), and asks again while the file is open and after it is closed; by
// then `asked` names the file `names` (none when empty).
TEST(KeptAnswers, WhatTheToolWritesIsSeen) {
  struct Case {
    const char* name;
    const char* before;  // a file there first, with "12345"; empty for none
    const char* asked;
    std::int64_t size;  // before the write
    const char* written;
    const char* bytes;
    bool update;
    std::int64_t sizeAfter;
    const char* names;
  };
  const char* const file = "Lib/File.pbi";
  const Case cases[] = {
      {"made after a miss", "Lib/keep.pbi", "LIB\\NEW.PBI", kNoSuchFile, "Lib/new.pbi", "123",
       false, 3, "Lib/new.pbi"},
      {"made under another spelling", "Lib/keep.pbi", "Lib/new.pbi", kNoSuchFile, "LIB\\NEW.PBI",
       "123", false, 3, "Lib/NEW.PBI"},
      {"emptied", file, "LIB\\FILE.PBI", 5, file, "", false, 0, file},
      {"emptied and refilled", file, "lib/file.pbi", 5, "LIB\\FILE.PBI", "1234567", false, 7, file},
      {"grown in place", file, "LIB/file.PBI", 5, "lib\\File.pbi", "1234567", true, 7, file},
      {"written over in place", file, "LIB/file.PBI", 5, file, "ab", true, 5, file},
      {"a file made beside leaves a miss missing", "Lib/keep.pbi", "LIB\\NONE.PBI", kNoSuchFile,
       "Lib/other.pbi", "1", false, kNoSuchFile, ""},
      {"a file made beside leaves a find found", "Lib/keep.pbi", "LIB\\KEEP.PBI", 5,
       "Lib/other.pbi", "1", false, 5, "Lib/keep.pbi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string d = dir.path();
    if (*c.before != '\0') {
      dir.Write(c.before, "12345");
    }
    const std::string asked = d + c.asked;
    EXPECT_EQ(c.size, FileSize(asked));
    EXPECT_EQ(c.size >= 0, IdentifyFile(asked).valid);
    const int handle = c.update ? OpenForUpdate(d + c.written) : CreateForWriting(d + c.written);
    ASSERT_NE(0, handle);
    ASSERT_TRUE(WriteBlock(handle, c.bytes, std::strlen(c.bytes)));
    EXPECT_EQ(c.sizeAfter, FileSize(asked));
    ASSERT_TRUE(CloseFile(handle));
    EXPECT_EQ(c.sizeAfter, FileSize(asked));
    EXPECT_EQ(c.sizeAfter >= 0, IsRegularFile(asked));
    const bool names = *c.names != '\0';
    EXPECT_EQ(names, IdentifyFile(asked).valid);
    if (names) {
      EXPECT_TRUE(IdentifyFile(asked) == IdentifyFile(d + c.names));
    }
  }
}

// The same file under every spelling; a missing file stays missing however often it is asked
// for; a folder stays a folder.
TEST(KeptAnswers, SpellingsAgreeWhenAskedAgain) {
  testsupport::TempDir dir;
  const std::string d = dir.path();
  const std::string exact = dir.Write("Lib/Sub/File.pbi", "12345");
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    const FileIdentity id = IdentifyFile(exact);
    ASSERT_TRUE(id.valid);
    for (const char* other : {"LIB\\SUB\\FILE.PBI", "lib/sub/file.pbi", "Lib\\Sub/File.pbi"}) {
      SCOPED_TRACE(other);
      EXPECT_TRUE(id == IdentifyFile(d + other));
      EXPECT_EQ(5, FileSize(d + other));
    }
    for (const char* missing : {"LIB\\SUB\\NONE.PBI", "none\\File.pbi", "Lib/Sub/File.pbi/x"}) {
      SCOPED_TRACE(missing);
      EXPECT_FALSE(IdentifyFile(d + missing).valid);
      EXPECT_EQ(kNoSuchFile, FileSize(d + missing));
      EXPECT_EQ(0, OpenForReading(d + missing));
    }
    EXPECT_EQ(kIsDirectory, FileSize(d + "LIB\\SUB"));
    EXPECT_FALSE(IsRegularFile(d + "lib/sub"));
  }
}

// A symbolic link that names a missing file makes that file, under its own name, when it is
// opened for writing: a name found in another case beside that file can become one of two.
TEST(KeptAnswers, AFileMadeThroughALinkIsSeen) {
  testsupport::TempDir dir;
  const std::string d = dir.path();
  dir.Write("data/other.pbi", "12");
  ASSERT_EQ(0, ::symlink((d + "data/Other.pbi").c_str(), (d + "link.pbi").c_str()));
  EXPECT_EQ(2, FileSize(d + "DATA\\OTHER.PBI"));
  const int file = CreateForWriting(d + "link.pbi");
  ASSERT_NE(0, file);
  ASSERT_TRUE(CloseFile(file));
  EXPECT_EQ(kNoSuchFile, FileSize(d + "DATA\\OTHER.PBI"));  // two candidates: none is taken
  EXPECT_EQ(0, FileSize(d + "data/Other.pbi"));
}

// A missing folder is looked up again once a file of its name in another case is made: an
// open beneath it then fails as beneath a file.
TEST(KeptAnswers, AFileMadeWithAMissingFoldersNameIsSeen) {
  testsupport::TempDir dir;
  const std::string d = dir.path();
  EXPECT_EQ(kNoSuchFile, FileSize(d + "none/file.pbi"));
  const int file = CreateForWriting(d + "NONE");
  ASSERT_NE(0, file);
  ASSERT_TRUE(CloseFile(file));
  EXPECT_EQ(0, OpenForReading(d + "none/file.pbi"));
  EXPECT_EQ(std::strerror(ENOTDIR), LastErrorText());
}

// Files changed by others are seen once the kept answers are forgotten.
TEST(KeptAnswers, ForgottenAnswersAreAskedAgain) {
  testsupport::TempDir dir;
  const std::string d = dir.path();
  EXPECT_EQ(kNoSuchFile, FileSize(d + "LIB\\FILE.PBI"));
  dir.Write("lib/file.pbi", "123");
  ForgetPaths();
  EXPECT_EQ(3, FileSize(d + "LIB\\FILE.PBI"));
  const FileIdentity first = IdentifyFile(d + "LIB\\FILE.PBI");
  ASSERT_EQ(0, std::remove((d + "lib/file.pbi").c_str()));
  dir.Write("lib/FILE.pbi", "1");
  ForgetPaths();
  EXPECT_EQ(1, FileSize(d + "LIB\\FILE.PBI"));
  EXPECT_TRUE(IdentifyFile(d + "lib/FILE.pbi") == IdentifyFile(d + "LIB\\FILE.PBI"));
  EXPECT_TRUE(first.valid);
}

TEST(HostPath, ASlashRootsAPath) {
  EXPECT_TRUE(IsRootedPath("/usr"));
  EXPECT_FALSE(IsRootedPath("usr/x"));
  EXPECT_FALSE(IsRootedPath("\\usr"));
  EXPECT_FALSE(IsRootedPath(""));
}

}  // namespace
}  // namespace platform
