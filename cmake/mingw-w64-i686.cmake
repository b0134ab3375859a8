# Cross-compiles the Windows build (i686) with Debian's mingw-w64. The
# tests run under Wine: CMake starts every test program through it. The
# "posix" compilers have the C++ thread library that GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The tests run under the 32-bit Wine that ROWLINK_WINE names (the test
# script makes one with scripts/wine/setup.sh), else Debian's own.
if(NOT ROWLINK_WINE)
  set(ROWLINK_WINE wine)
endif()
# Through a script that keeps Wine's own processes off the test's output,
# which ctest reads to its end.
set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine/unshared-output.sh
    ${ROWLINK_WINE})
