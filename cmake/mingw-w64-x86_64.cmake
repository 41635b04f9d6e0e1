# Cross-building the Windows programs on Linux with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix, the compilers of the posix thread model):
#
#   cmake -S . -B build-win64 \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#   cmake --build build-win64 -j8
#
# The C and C++ runtimes (libgcc, libstdc++, winpthread) are linked in
# statically, so each .exe runs alone and imports only Windows' own DLLs.
# Tests run under wine, through CTest's cross-compiling emulator, when wine
# is installed.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(KESTRANO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KESTRANO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KESTRANO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KESTRANO_MINGW_TRIPLET}-windres)

# Headers and libraries come from the MinGW tree only; programs run at
# build time are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${KESTRANO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# -static takes the static libgcc, libstdc++ and libwinpthread; the system
# DLLs (KERNEL32, msvcrt, ...) are import libraries only and stay dynamic.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# wine64 itself rather than Debian's `wine` wrapper, which warns on standard
# error when the 32-bit wine is missing; `wine` where it is the 64-bit one.
find_program(KESTRANO_WINE NAMES wine64 wine
  PATHS /usr/lib/wine /usr/lib64/wine /opt/wine-stable/bin
  NO_CMAKE_FIND_ROOT_PATH)
if(KESTRANO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KESTRANO_WINE})
endif()
