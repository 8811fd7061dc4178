# GoogleTest for the cross build, compiled from Debian's sources (package `googletest`), since
# the host's libgtest cannot link into a Windows program. Gives the same targets as
# find_package(GTest).
set(KELVARIN_GOOGLETEST_SOURCE /usr/src/googletest/googletest
    CACHE PATH "GoogleTest sources for the cross build")
if(NOT EXISTS ${KELVARIN_GOOGLETEST_SOURCE}/src/gtest-all.cc)
  message(FATAL_ERROR "No GoogleTest sources in ${KELVARIN_GOOGLETEST_SOURCE}: "
                      "install Debian's googletest package")
endif()

add_library(kelvarin_gtest STATIC ${KELVARIN_GOOGLETEST_SOURCE}/src/gtest-all.cc)
# Our custom/gtest-port.h comes before GoogleTest's own, empty one (see there why).
target_include_directories(kelvarin_gtest SYSTEM BEFORE
                           PUBLIC ${CMAKE_SOURCE_DIR}/cmake/googletest-mingw
                                  ${KELVARIN_GOOGLETEST_SOURCE}/include)
target_include_directories(kelvarin_gtest PRIVATE ${KELVARIN_GOOGLETEST_SOURCE})
add_library(kelvarin_gtest_main STATIC ${KELVARIN_GOOGLETEST_SOURCE}/src/gtest_main.cc)
target_link_libraries(kelvarin_gtest_main PUBLIC kelvarin_gtest)

add_library(GTest::gtest ALIAS kelvarin_gtest)
add_library(GTest::gtest_main ALIAS kelvarin_gtest_main)
