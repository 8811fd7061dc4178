# libFuzzer targets (clang): every tests/fuzz/*_fuzz.cc becomes one binary. This file is
# included before the library is defined: the coverage instrumentation and the sanitizers
# apply to every target defined after them. The targets themselves need the library and come
# from kelvarin_add_fuzz_targets(), called once it exists.
option(KELVARIN_FUZZ "Build the libFuzzer targets of tests/fuzz (clang)" OFF)
if(KELVARIN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer -g -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

function(kelvarin_add_fuzz_targets)
  if(NOT KELVARIN_FUZZ)
    return()
  endif()
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cc
       ${CMAKE_SOURCE_DIR}/tests/support/reference_statement.cc)
  file(GLOB targets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cc)
  foreach(target_source IN LISTS targets)
    get_filename_component(target_name ${target_source} NAME_WE)
    add_executable(${target_name} ${target_source} ${support})
    target_compile_options(${target_name} PRIVATE ${KELVARIN_WARNINGS})
    target_link_libraries(${target_name} PRIVATE kelvarin_core)
    target_link_options(${target_name} PRIVATE -fsanitize=fuzzer)
  endforeach()
endfunction()
