# Run-time checks: the standard library's assertions in Debug builds, and AddressSanitizer and
# UndefinedBehaviorSanitizer on request. Included before any target is defined, since the
# flags apply to the targets defined after them.
option(KELVARIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KELVARIN_SANITIZE)
  set(KELVARIN_SANITIZER_FLAGS
      -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1)
  add_compile_options(${KELVARIN_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
