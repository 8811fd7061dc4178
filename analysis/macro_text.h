// What the text of a macro names. A macro is text put in place of its use, so the procedures its
// body names are reached wherever it is used: every word of the body that names a procedure, and
// every name a word joined with "#" can form from the parameters. At a use of a macro that takes
// parameters, an argument that is a bare name may be a procedure the body calls or takes the
// address of.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace analysis {

// Name keys: the CRC-32 of the upper-cased name.
using KeySet = std::unordered_set<std::uint32_t>;

// The statement "Macro Name" or "Macro Name(parameters)".
struct MacroHeader {
  std::uint32_t nameKey = 0;  // 0 when no name follows the keyword
  bool takesParameters = false;
  std::vector<std::uint32_t> parameterKeys;  // in their order
  std::string_view rest;                     // what follows the name: the parameters and defaults
};
// `statement` begins with the word Macro.
[[nodiscard]] MacroHeader ReadMacroHeader(std::string_view statement);

// A word of a macro body joined with "#" that holds a parameter: literal pieces, upper-cased, and
// parameters, each standing for any run of name characters (none included). A parameter is an
// empty piece; two never stand side by side.
struct NamePattern {
  std::vector<std::string> pieces;
};
// True when the upper-cased name is one the pattern can form.
[[nodiscard]] bool CanForm(const NamePattern& pattern, std::string_view upperName);

// The names in one statement of macro text (outside strings): the key of each whole word but the
// parameters, a word joined with "#" of literal pieces only taken as the word they make; and each
// word joined with "#" that holds one of the parameters, as a pattern. A word that begins with "#"
// is a constant and names nothing.
struct MacroTextNames {
  std::vector<std::uint32_t> words;
  std::vector<NamePattern> patterns;
};
void FindMacroTextNames(std::string_view statement, const std::vector<std::uint32_t>& parameterKeys,
                        MacroTextNames& names);

// Adds to `keys` the key of every bare-name argument (a name, or Module::Name) of every use in the
// statement of a macro whose key is in `macros`: "Name(" or "Module::Name(" outside strings.
void FindMacroArguments(std::string_view statement, const KeySet& macros,
                        std::vector<std::uint32_t>& keys);

// The names of the procedures, upper-cased, sorted from the front and from the back, so that a
// pattern is tried only on the names that begin with its first piece or end with its last.
class NameIndex {
 public:
  void Add(std::string_view name, std::uint32_t key);
  // Call once all names are added, before Find.
  void Sort();
  // Adds to `keys` the key of every name the pattern can form, each once.
  void Find(const NamePattern& pattern, std::vector<std::uint32_t>& keys) const;

 private:
  struct Name {
    std::string upper;
    std::string reversed;
    std::uint32_t key;
  };
  std::vector<Name> names_;
  std::vector<std::uint32_t> byFront_;  // indices into names_, by `upper`
  std::vector<std::uint32_t> byBack_;   // by `reversed`
};

}  // namespace analysis
