/*
 * Checks that only procedures with a level above 0 and a header in place are returned, that names
 * differing only in case share one key, and that HasKey finds exactly those keys.
 */
#include "model/declares.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/text.h"

namespace model {
namespace {

TEST(KeysDeclaredInPlace, KeptProceduresInPlaceOnceEachAscending) {
  AnalysisModel model;
  struct Procedure {
    const char* name;
    std::int32_t level;
    bool inPlace;
  };
  for (const Procedure& p :
       {Procedure{"Zeta", 1, true}, Procedure{"Alpha", 2, true}, Procedure{"zeta", 3, true},
        Procedure{"Front", 1, false}, Procedure{"Gone", 0, true}, Procedure{"Mid", 1, true}}) {
    ProcedureRecord record;
    record.nameKey = Crc32Upper(p.name);
    record.level = p.level;
    record.headerInPlace = p.inPlace;
    model.Procedures.push_back(record);
  }
  // Zeta and zeta give one key; Front is left out for its header and Gone for level 0.
  std::vector<std::uint32_t> want = {Crc32Upper("ZETA"), Crc32Upper("ALPHA"), Crc32Upper("MID")};
  // The result ascends by key value, not by the order the procedures were added.
  std::sort(want.begin(), want.end());
  const std::vector<std::uint32_t> keys = KeysDeclaredInPlace(model);
  EXPECT_EQ(want, keys);
  for (const char* name : {"Zeta", "alpha", "MID"}) {
    EXPECT_TRUE(HasKey(keys, Crc32Upper(name))) << name;
  }
  for (const char* name : {"Front", "Gone", ""}) {
    EXPECT_FALSE(HasKey(keys, Crc32Upper(name))) << name;
  }
}

}  // namespace
}  // namespace model
