# The unit-test binary (every *_test.cc plus tests/support) and one ctest entry per golden case.
if(CMAKE_CROSSCOMPILING)
  include(cmake/googletest.cmake)
else()
  find_package(GTest REQUIRED)
endif()

file(GLOB KELVARIN_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cc)
add_executable(kelvarin_tests ${KELVARIN_TESTS} ${KELVARIN_TEST_SUPPORT})
target_compile_options(kelvarin_tests PRIVATE ${KELVARIN_WARNINGS})
target_link_libraries(kelvarin_tests PRIVATE kelvarin_core GTest::gtest GTest::gtest_main)

if(CMAKE_CROSSCOMPILING)
  # One process per case would start Wine hundreds of times: run the binary once.
  add_test(NAME unit COMMAND kelvarin_tests)
  set_tests_properties(unit PROPERTIES LABELS unit)
else()
  include(GoogleTest)
  gtest_discover_tests(kelvarin_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit)
endif()

# Golden end-to-end cases: tests/golden/<case>/ with args, stdin, input/ and expected/.
file(GLOB KELVARIN_GOLDEN_CASES LIST_DIRECTORIES true CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/tests/golden/*)
foreach(case_dir IN LISTS KELVARIN_GOLDEN_CASES)
  if(IS_DIRECTORY ${case_dir})
    get_filename_component(case_name ${case_dir} NAME)
    add_test(NAME golden.${case_name}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/golden/run_case.sh ${case_dir}
                     $<TARGET_FILE:kelvarin> ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
endforeach()

# Real projects, used in place: every listed main file must run cleanly, and a second run on
# the output must remove nothing more. By default the corpus folder beside the source tree;
# `-DKELVARIN_CORPUS=<folder>` names another (a relative one is taken from the current folder).
get_filename_component(KELVARIN_CORPUS_DEFAULT ${CMAKE_SOURCE_DIR}/../shared/corpus ABSOLUTE)
set(KELVARIN_CORPUS ${KELVARIN_CORPUS_DEFAULT}
    CACHE PATH "folder of real projects for the corpus test, with their MANIFEST.tsv")
if(EXISTS ${KELVARIN_CORPUS}/MANIFEST.tsv)
  add_test(NAME corpus
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/corpus/check.sh ${KELVARIN_CORPUS}
                   $<TARGET_FILE:kelvarin> ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  # Without a corpus its tests are reported as skipped, with the way to name one.
  set(KELVARIN_NO_CORPUS "no corpus at ${KELVARIN_CORPUS} (no MANIFEST.tsv there): skipped; \
configure with -DKELVARIN_CORPUS=<folder> to name one")
  message(STATUS "${KELVARIN_NO_CORPUS}")
  foreach(name corpus buildcheck.corpus buildcheck.same_program)
    add_test(NAME ${name} COMMAND bash -c "echo '${KELVARIN_NO_CORPUS}'; exit 77")
    set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS corpus)
  endforeach()
endif()

# The build check: a model of what the compiler refuses, run on the merged output of every
# listed main file of the real projects (its own unit tests first). Python 3, standard library.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME buildcheck.unit
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/buildcheck/build_check_test.py)
  add_test(NAME buildcheck.same_program_unit
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/buildcheck/same_program_test.py)
  if(EXISTS ${KELVARIN_CORPUS}/MANIFEST.tsv)
    add_test(NAME buildcheck.corpus
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/buildcheck/corpus_test.py
                     ${KELVARIN_CORPUS} $<TARGET_FILE:kelvarin> ${CMAKE_CROSSCOMPILING_EMULATOR})
    set_tests_properties(buildcheck.corpus PROPERTIES TIMEOUT 600 LABELS corpus)
    # The same program: nothing of the original lost or moved where it changes an answer, no
    # include demo compiled, no removed procedure still named.
    add_test(NAME buildcheck.same_program
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/buildcheck/same_program_corpus.py
                     ${KELVARIN_CORPUS} $<TARGET_FILE:kelvarin> ${CMAKE_CROSSCOMPILING_EMULATOR})
    set_tests_properties(buildcheck.same_program PROPERTIES TIMEOUT 900 LABELS corpus)
  endif()
else()
  message(STATUS "No build check: it needs Python 3")
endif()

# The open-file dialog, used as a person would on a virtual display of its own (Xvfb and
# xdotool; the Linux tool's dialog is zenity, the Windows tool's runs under Wine). One at a
# time: Wine ties its windows to the display of one session.
find_program(KELVARIN_XVFB Xvfb)
find_program(KELVARIN_XDOTOOL xdotool)
if(CMAKE_CROSSCOMPILING)
  set(KELVARIN_DIALOG_PROGRAM ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  find_program(KELVARIN_DIALOG_PROGRAM zenity)
endif()
if(KELVARIN_XVFB AND KELVARIN_XDOTOOL AND KELVARIN_DIALOG_PROGRAM)
  foreach(mode IN ITEMS open cancel)
    add_test(NAME dialog.${mode}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/dialog/run_dialog.sh ${mode}
                     $<TARGET_FILE:kelvarin> ${CMAKE_CROSSCOMPILING_EMULATOR})
    set_tests_properties(dialog.${mode} PROPERTIES RUN_SERIAL TRUE LABELS dialog)
  endforeach()
else()
  message(STATUS "No dialog tests: they need Xvfb, xdotool and (on Linux) zenity")
endif()

# Hostile end-to-end tests (FIFOs, devices, signals, very large files): Linux hosts only.
if(NOT CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  foreach(name binary_source include_chains fifo_and_device_sources bad_outputs cut_writes)
    add_test(NAME hostile.${name}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/hostile/${name}.sh $<TARGET_FILE:kelvarin>)
  endforeach()
  # Sanitizers keep freed memory on purpose and run slower: a smaller file, memory not measured.
  if(KELVARIN_SANITIZE)
    set(KELVARIN_HUGE_LINE 64 0)
  else()
    set(KELVARIN_HUGE_LINE 300 4)
  endif()
  add_test(NAME hostile.huge_line
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/hostile/huge_line.sh $<TARGET_FILE:kelvarin>
                   ${KELVARIN_HUGE_LINE})
  set_tests_properties(hostile.huge_line PROPERTIES RUN_SERIAL TRUE)
endif()
