/*
 * Table-driven checks of the three path helpers. NormalPath folds ".", ".." and doubled separators
 * and writes the separator it is given. RelativePath leads from a directory to a file, or gives
 * the empty text when the two share no root. AbsolutePath resolves a path against a current
 * directory. Each case runs under SCOPED_TRACE, so a failure names its input.
 */
#include "model/path_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace model {
namespace {

TEST(NormalPath, Cases) {
  struct Case {
    std::string path;
    char separator;
    std::string want;
  };
  // A ".." above a root is dropped, while the leading ".." of a relative path are kept, and a
  // trailing separator stays.
  const Case cases[] = {
      {"C:\\proj\\src\\..\\data\\x.png", '\\', "C:\\proj\\data\\x.png"},
      {"C:/proj/./src//x.pbi", '\\', "C:\\proj\\src\\x.pbi"},
      {"/proj/src/../../../x", '/', "/x"},
      {"C:\\..\\x", '\\', "C:\\x"},
      {"\\\\host\\share\\a\\..\\b", '\\', "\\\\host\\share\\b"},
      {"../../a/./b", '/', "../../a/b"},
      {"a/../../b", '/', "../b"},
      {"/proj/src/", '/', "/proj/src/"},
      {"C:\\proj\\src\\..\\", '/', "C:/proj/"},
      {"/", '/', "/"},
      {"", '/', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.want, NormalPath(c.path, c.separator));
  }
}

TEST(RelativePath, Cases) {
  struct Case {
    const char* name;
    std::string from;
    std::string to;
    char separator;
    std::string want;
  };
  // Drive letters and share hosts compare without case; another drive, another share, or a rooted
  // path against a drive path yields the empty text.
  const Case cases[] = {
      {"below", "C:\\proj\\", "C:\\proj\\sub\\icons\\a.png", '/', "sub/icons/a.png"},
      {"beside", "C:\\proj\\", "C:\\proj\\a.png", '/', "a.png"},
      {"up and down", "C:\\proj\\out\\", "C:\\proj\\data\\a.png", '\\', "..\\data\\a.png"},
      {"up only", "/p/out/deep/", "/p/a.png", '/', "../../a.png"},
      {"a folder of the same name deeper", "/p/a/", "/p/b/a/x", '/', "../b/a/x"},
      {"drive letters in either case", "c:\\proj\\", "C:\\proj\\a.png", '/', "a.png"},
      {"another drive", "C:\\proj\\", "D:\\data\\a.png", '/', ""},
      {"another share", "\\\\one\\s\\", "\\\\two\\s\\a.png", '/', ""},
      {"the same share", "\\\\one\\s\\out\\", "\\\\ONE\\s\\a.png", '/', "../a.png"},
      {"rooted and not", "/p/", "C:\\p\\a.png", '/', ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, RelativePath(c.from, c.to, c.separator));
  }
}

TEST(AbsolutePath, Cases) {
  // Whether "/x" counts as rooted depends on the platform; where it does not, it is appended to
  // the current directory as it stands, doubled slash included.
  const bool rooted = platform::IsRootedPath("/x");
  struct Case {
    std::string path;
    std::string current;
    std::string want;
  };
  const Case cases[] = {
      {"src\\main.pb", "C:\\work\\", "C:\\work\\src\\main.pb"},
      {"main.pb", "/work/", "/work/main.pb"},
      {"D:\\x\\main.pb", "C:\\work\\", "D:\\x\\main.pb"},
      {"\\\\host\\s\\main.pb", "C:\\work\\", "\\\\host\\s\\main.pb"},
      {"\\x\\main.pb", "C:\\work\\", "C:\\x\\main.pb"},
      {"/x/main.pb", "/work/", rooted ? "/x/main.pb" : "/work//x/main.pb"},
      {"", "/work/", "/work/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.want, AbsolutePath(c.path, c.current));
  }
}

}  // namespace
}  // namespace model
