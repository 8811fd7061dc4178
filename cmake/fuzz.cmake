# libFuzzer targets (clang): every tests/fuzz/*_fuzz.cc becomes one binary. The compile flags
# are set in cmake/warnings.cmake, before the library is defined.
file(GLOB KELVARIN_FUZZ_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cc
     ${CMAKE_SOURCE_DIR}/tests/support/reference_statement.cc)
file(GLOB KELVARIN_FUZZ_TARGETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cc)
foreach(target_source IN LISTS KELVARIN_FUZZ_TARGETS)
  get_filename_component(target_name ${target_source} NAME_WE)
  add_executable(${target_name} ${target_source} ${KELVARIN_FUZZ_SUPPORT})
  target_compile_options(${target_name} PRIVATE ${KELVARIN_WARNINGS})
  target_link_libraries(${target_name} PRIVATE kelvarin_core)
  target_link_options(${target_name} PRIVATE -fsanitize=fuzzer)
endforeach()
