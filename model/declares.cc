/*
 * Gathers the name keys of kept procedures whose header is tied to its place, sorted so that
 * HasKey can binary-search them.
 */
#include "model/declares.h"

#include <algorithm>

namespace model {

std::vector<std::uint32_t> KeysDeclaredInPlace(const AnalysisModel& model) {
  std::vector<std::uint32_t> keys;
  for (const ProcedureRecord& record : model.Procedures) {
    if (record.level != 0 && record.headerInPlace) {
      keys.push_back(record.nameKey);
    }
  }
  // Sorting comes first because unique drops only neighbouring repeats.
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  return keys;
}

bool HasKey(const std::vector<std::uint32_t>& keys, std::uint32_t key) {
  return std::binary_search(keys.begin(), keys.end(), key);
}

}  // namespace model
