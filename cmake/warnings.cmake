# Warning and sanitizer settings for the project's own targets.
set(KELVARIN_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror)

option(KELVARIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KELVARIN_SANITIZE)
  set(KELVARIN_SANITIZER_FLAGS
      -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1)
  add_compile_options(${KELVARIN_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzzing: the library gets coverage instrumentation and the sanitizers (cmake/fuzz.cmake
# adds the targets).
option(KELVARIN_FUZZ "Build the libFuzzer targets of tests/fuzz (clang)" OFF)
if(KELVARIN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
