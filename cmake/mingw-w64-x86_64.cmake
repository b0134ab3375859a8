# Cross-compiles the Windows build (x86_64) with Debian's mingw-w64. The
# tests run under Wine: CMake starts every test program through it. The
# "posix" compilers have the C++ thread library that GoogleTest needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The tests run under the 64-bit Wine that ROWLINK_WINE names (the test
# script makes one with scripts/wine/setup.sh), else Debian's own loader.
if(NOT ROWLINK_WINE)
  set(ROWLINK_WINE /usr/lib/wine/wine64)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${ROWLINK_WINE})
