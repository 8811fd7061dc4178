# Cross build of Kelvarin.exe for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64).
# Linked statically, so the .exe needs no DLL beyond the system's own; ctest runs the .exe and
# the unit tests under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELVARIN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KELVARIN_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${KELVARIN_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${KELVARIN_MINGW_PREFIX}-windres)

# Look for libraries and headers only in the MinGW tree, never in the host's /usr.
set(CMAKE_FIND_ROOT_PATH /usr/${KELVARIN_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Wine, through a script that starts a program again when Wine failed to start it.
get_filename_component(KELVARIN_WINE_RUN ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine_run.sh
                       ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${KELVARIN_WINE_RUN})
