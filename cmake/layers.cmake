# The program's sources, named file by file, and its layers as libraries:
#
#   kestrano_run       src/run/       the program's own logic
#   kestrano_console   src/console/   the console
#   kestrano_platform  src/platform/  the stand-in for DOS: the shared files
#                                     (kestrano_dos) and one system's files
#   kestrano_base      src/base/      what every layer uses
#
# Each layer sees only its own headers and those of the layers below it:
# its include directory holds links to those directories alone, so an
# include that runs back up (console including run/, platform including
# console/) finds no header and fails the build.

set(KESTRANO_BASE_HEADERS
  src/base/ascii.h
  src/base/failure.h)

# The DOS side of the platform, the same on every system: no file here may
# include a system header (the test shared_files_include_no_system_header).
set(KESTRANO_DOS_SOURCES
  src/platform/builtin_lines.cc
  src/platform/cmd_command.cc
  src/platform/code_page_437.cc
  src/platform/command_tail.cc
  src/platform/cursor_reply.cc
  src/platform/dos_line.cc
  src/platform/dos_path.cc
  src/platform/dos_platform.cc
  src/platform/drive_map.cc
  src/platform/drives.cc
  src/platform/host_path.cc
  src/platform/host_text.cc
  src/platform/name_lookup.cc
  src/platform/plain_name.cc
  src/platform/printable_text.cc
  src/platform/sh_command.cc
  src/platform/terminal_restore_sequence.cc)

# One system's side: the platform of this build.
set(KESTRANO_POSIX_SOURCES
  src/platform/command_outcome-posix.cc
  src/platform/cursor_question-posix.cc
  src/platform/drive_map-posix.cc
  src/platform/files-posix.cc
  src/platform/gathered_output-posix.cc
  src/platform/host_files-posix.cc
  src/platform/input_mode-linux.cc
  src/platform/keyboard-posix.cc
  src/platform/platform-posix.cc
  src/platform/process-posix.cc
  src/platform/signals-posix.cc
  src/platform/terminal-posix.cc
  src/platform/terminal_group-posix.cc
  src/platform/terminal_watch-linux.cc
  src/platform/write_all-posix.cc)
# The Windows side, file for file beside the POSIX one where it can.
set(KESTRANO_WIN32_SOURCES
  src/platform/command_outcome-win32.cc
  src/platform/console-win32.cc
  src/platform/ctrl_c-win32.cc
  src/platform/drive_map-win32.cc
  src/platform/files-win32.cc
  src/platform/host_files-win32.cc
  src/platform/keyboard-win32.cc
  src/platform/platform-win32.cc
  src/platform/process-win32.cc)
if(WIN32)
  set(KESTRANO_SYSTEM_SOURCES ${KESTRANO_WIN32_SOURCES})
else()
  set(KESTRANO_SYSTEM_SOURCES ${KESTRANO_POSIX_SOURCES})
endif()

set(KESTRANO_CONSOLE_SOURCES
  src/console/cell_console.cc
  src/console/item_console.cc
  src/console/make_console.cc
  src/console/redirected_console.cc
  src/console/screen_console.cc
  src/console/terminal_console.cc
  src/console/terminal_sequences.cc)

set(KESTRANO_RUN_SOURCES
  src/run/area_database.cc
  src/run/area_lines.cc
  src/run/area_range.cc
  src/run/area_step.cc
  src/run/banner.cc
  src/run/command_handover.cc
  src/run/command_line.cc
  src/run/configuration.cc
  src/run/failure_handler.cc
  src/run/fatal_stop.cc
  src/run/numeric_value.cc
  src/run/run_driver.cc
  src/run/text.cc
  src/run/text_line_reader.cc
  src/run/word_hints.cc)
# The run's words for one system.
if(WIN32)
  list(APPEND KESTRANO_RUN_SOURCES src/run/help_text-win32.cc)
else()
  list(APPEND KESTRANO_RUN_SOURCES src/run/help_text-posix.cc)
endif()

# Every source of the program but its entry point, for builds that compile
# them all again (the fuzz targets).
set(KESTRANO_SOURCES ${KESTRANO_DOS_SOURCES} ${KESTRANO_SYSTEM_SOURCES}
  ${KESTRANO_CONSOLE_SOURCES} ${KESTRANO_RUN_SOURCES})
list(TRANSFORM KESTRANO_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)

# The include directory of a layer: links to its own source directory and
# to those of the layers below it, and nothing else.
function(kestrano_layer_includes layer)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  file(MAKE_DIRECTORY ${root})
  foreach(dir ${ARGN})
    if(NOT EXISTS ${root}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
endfunction()
kestrano_layer_includes(base base)
kestrano_layer_includes(platform base platform)
kestrano_layer_includes(console base platform console)
kestrano_layer_includes(run base platform console run)

add_library(kestrano_base INTERFACE)
target_include_directories(kestrano_base INTERFACE ${CMAKE_BINARY_DIR}/layers/base)

add_library(kestrano_dos STATIC ${KESTRANO_DOS_SOURCES})
target_include_directories(kestrano_dos PRIVATE ${CMAKE_BINARY_DIR}/layers/platform)
target_link_libraries(kestrano_dos PUBLIC kestrano_base)

# A system without its platform files yet builds the shared files alone.
if(NOT KESTRANO_SYSTEM_SOURCES)
  return()
endif()

add_library(kestrano_platform STATIC ${KESTRANO_SYSTEM_SOURCES})
target_include_directories(kestrano_platform PRIVATE ${CMAKE_BINARY_DIR}/layers/platform)
target_link_libraries(kestrano_platform PUBLIC kestrano_dos)
if(WIN32)
  # The wide-character calls are named as such; windows.h leaves std::min
  # and std::max alone.
  target_compile_definitions(kestrano_platform PRIVATE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

add_library(kestrano_console STATIC ${KESTRANO_CONSOLE_SOURCES})
target_include_directories(kestrano_console PRIVATE ${CMAKE_BINARY_DIR}/layers/console)
target_link_libraries(kestrano_console PUBLIC kestrano_platform)

add_library(kestrano_run STATIC ${KESTRANO_RUN_SOURCES})
target_include_directories(kestrano_run PUBLIC ${CMAKE_BINARY_DIR}/layers/run)
target_link_libraries(kestrano_run PUBLIC kestrano_console)

# The whole program, for its entry point, the tools and the tests.
add_library(kestrano_core INTERFACE)
target_link_libraries(kestrano_core INTERFACE kestrano_run)

# No file under src/ but the marked system files includes a system header.
set(KESTRANO_SYSTEM_FILE_PATTERN "(-posix|-linux|-win32)\\.cc$|/(posix|linux|win32)_[^/]*\\.h$")
