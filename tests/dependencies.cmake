# What the test suite, the sanitizer build of it and the fuzz targets need,
# looked for before any part registers a test.  The programs and the demo
# board need none of it: whatever is missing, the parts that need it are left
# out, one configure line names what is missing and the command that sets it
# up, and the build goes on.  With KESTRANO_REQUIRE_TESTS=ON (tests/run-all
# configures so) a missing piece stops the configure step instead, so that a
# test run is never quietly smaller.
#
# Sets, for the rest of the configure step:
#   KESTRANO_TESTS_FOUND       GoogleTest, pkg-config and libvterm: the suite
#   KESTRANO_SANITIZERS_FOUND  the compiler's ASan and UBSan: the sanitized suite
#   KESTRANO_FUZZERS_FOUND     clang and clang++ with libFuzzer: the fuzz runs
#   KESTRANO_WINDOWS_FOUND     MinGW-w64 and wine: the Windows build and its
#                              tests under wine
# Programs a few tests start (strace, man, python3, lintian) are looked for too;
# without one, those tests say so and are skipped.

option(KESTRANO_REQUIRE_TESTS
  "Stop at configure when anything the tests need is missing" OFF)

set(KESTRANO_TESTS_FOUND OFF)
set(KESTRANO_SANITIZERS_FOUND OFF)
set(KESTRANO_FUZZERS_FOUND OFF)
set(KESTRANO_WINDOWS_FOUND OFF)
if(DEFINED BUILD_TESTING AND NOT BUILD_TESTING)
  return()
endif()
# Inside the sanitizer and fuzz sub-builds no sub-build is registered.
if(NOT DEFINED KESTRANO_NESTED_TESTS OR KESTRANO_NESTED_TESTS)
  set(nested ON)
else()
  set(nested OFF)
endif()

# Each missing piece as "what (Debian package)".
set(suite_missing)
set(sanitizers_missing)
set(fuzzers_missing)
set(windows_missing)
set(programs_missing)

find_package(GTest QUIET)
if(NOT GTest_FOUND)
  list(APPEND suite_missing "GoogleTest (libgtest-dev)")
endif()
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  # The terminal emulator that the console tests show the program's output on.
  pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
  if(NOT VTERM_FOUND)
    list(APPEND suite_missing "libvterm (libvterm-dev)")
  endif()
else()
  list(APPEND suite_missing "pkg-config and libvterm (pkg-config, libvterm-dev)")
endif()

if(nested)
  # A result found is kept; one not found is looked for again next time.
  if(NOT KESTRANO_COMPILER_SANITIZES)
    unset(KESTRANO_COMPILER_SANITIZES CACHE)
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=address,undefined)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=address,undefined)
  set(CMAKE_REQUIRED_QUIET ON)
  check_cxx_source_compiles("int main() { return 0; }" KESTRANO_COMPILER_SANITIZES)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  unset(CMAKE_REQUIRED_QUIET)
  if(NOT KESTRANO_COMPILER_SANITIZES)
    list(APPEND sanitizers_missing
      "AddressSanitizer and UndefinedBehaviorSanitizer for ${CMAKE_CXX_COMPILER}")
  endif()

  # .ci/fuzz builds the targets with the clang and clang++ on PATH.
  find_program(KESTRANO_CLANG clang)
  find_program(KESTRANO_CLANGXX clang++)
  if(NOT KESTRANO_CLANG OR NOT KESTRANO_CLANGXX)
    list(APPEND fuzzers_missing "clang with libFuzzer (clang, libclang-rt-dev)")
  elseif(NOT KESTRANO_CLANG_FUZZES)
    set(probe ${CMAKE_BINARY_DIR}${CMAKE_FILES_DIRECTORY}/kestrano_fuzz_probe)
    file(WRITE ${probe}.cc
      "#include <cstddef>\n#include <cstdint>\n"
      "extern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
    execute_process(
      COMMAND ${KESTRANO_CLANGXX} -fsanitize=fuzzer,address,undefined ${probe}.cc -o ${probe}
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    file(REMOVE ${probe} ${probe}.cc)
    if(status EQUAL 0)
      set(KESTRANO_CLANG_FUZZES ON CACHE INTERNAL "clang++ links libFuzzer targets")
    else()
      list(APPEND fuzzers_missing "libFuzzer for clang (libclang-rt-dev)")
    endif()
  endif()

  # The Windows build: the cross compilers of the posix thread model, wine
  # to run its tests, GoogleTest's sources to build it for them.
  find_program(KESTRANO_MINGW_CXX x86_64-w64-mingw32-g++-posix)
  if(NOT KESTRANO_MINGW_CXX)
    list(APPEND windows_missing "MinGW-w64 (g++-mingw-w64-x86-64-posix)")
  endif()
  find_program(KESTRANO_WINE_FOUND NAMES wine64 wine
    PATHS /usr/lib/wine /usr/lib64/wine /opt/wine-stable/bin)
  find_program(KESTRANO_WINESERVER_FOUND NAMES wineserver64 wineserver
    PATHS /usr/lib/wine /usr/lib64/wine /opt/wine-stable/bin)
  if(NOT KESTRANO_WINE_FOUND OR NOT KESTRANO_WINESERVER_FOUND)
    list(APPEND windows_missing "wine (wine, wine64)")
  endif()
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    list(APPEND windows_missing "GoogleTest's sources (googletest)")
  endif()
endif()

foreach(entry strace:strace man:man-db python3:python3 lintian:lintian)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 program)
  list(GET entry 1 package)
  find_program(KESTRANO_PROGRAM_${program} ${program})
  if(NOT KESTRANO_PROGRAM_${program})
    list(APPEND programs_missing "${program} (${package})")
  endif()
endforeach()

set(left_out)
# One part of the tests: left out, and said so in left_out, when the list
# `missing` names anything it needs; else `found` is set.
macro(kestrano_part part missing found)
  if(${missing})
    string(REPLACE ";" ", " what "${${missing}}")
    list(APPEND left_out "${part} left out, missing ${what}")
  else()
    set(${found} ON)
  endif()
endmacro()
if(suite_missing)
  string(REPLACE ";" ", " what "${suite_missing}")
  list(APPEND left_out "the tests, the sanitizer build and the fuzz runs are left out, missing ${what}")
else()
  set(KESTRANO_TESTS_FOUND ON)
  if(nested)
    kestrano_part("the sanitizer build is" sanitizers_missing KESTRANO_SANITIZERS_FOUND)
    kestrano_part("the fuzz runs are" fuzzers_missing KESTRANO_FUZZERS_FOUND)
    kestrano_part("the Windows build and its tests are" windows_missing
      KESTRANO_WINDOWS_FOUND)
  endif()
  if(programs_missing)
    string(REPLACE ";" ", " what "${programs_missing}")
    list(APPEND left_out "the tests that start ${what} will be skipped")
  endif()
endif()

if(left_out)
  string(REPLACE ";" "; " left_out "${left_out}")
  if(KESTRANO_REQUIRE_TESTS)
    message(FATAL_ERROR "Kestrano: KESTRANO_REQUIRE_TESTS is on, but ${left_out}; "
      "tests/run-all installs what the tests need")
  endif()
  message(STATUS "Kestrano: ${left_out}; "
    "set up with tests/run-all, which installs what the tests need and runs them all")
endif()
