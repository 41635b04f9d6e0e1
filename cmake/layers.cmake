# The program's sources, named file by file, and its layers as libraries,
# each the folder of its name under src/:
#
#   kestrano_run          run/          the program's own logic
#   kestrano_console      console/      the console
#   kestrano_host         host/posix/   this system's host: the Platform
#                         host/win32/   made of the system's calls
#   kestrano_host_common  host/common/  what the hosts' programs read or
#                                       write, built on every system
#   kestrano_dos          dos/          the DOS model, the same everywhere
#   kestrano_platform     platform/     the seam: Platform, CellScreen,
#                                       HostFiles
#   kestrano_base         base/         what every layer uses
#
# Each layer sees only its own headers and those of the layers below it:
# its include directory holds links to those folders alone, so an include
# that runs back up (console including run/, dos including host/, run
# including host/posix/) finds no header and fails the build.  A host's
# headers are its own: above it, only MakePlatform (platform/platform.h)
# is seen.  Only the files under host/posix/ and host/win32/ include a
# system header (cmake/check-layers.cmake, at configure time and as the
# test system_headers_only_in_hosts).

if(WIN32)
  set(KESTRANO_HOST win32)
else()
  set(KESTRANO_HOST posix)
endif()

set(KESTRANO_BASE_SOURCES
  src/base/code_page_437.cc
  src/base/printable_text.cc)

set(KESTRANO_DOS_SOURCES
  src/dos/builtin_lines.cc
  src/dos/command_tail.cc
  src/dos/dos_line.cc
  src/dos/dos_path.cc
  src/dos/dos_platform.cc
  src/dos/drive_map.cc
  src/dos/drives.cc
  src/dos/host_path.cc
  src/dos/name_lookup.cc
  src/dos/plain_name.cc
  # Which host paths are absolute, the one rule of the DOS model that is
  # the system's: one file for each system, with no system header.
  src/host/${KESTRANO_HOST}/host_path.cc)

set(KESTRANO_HOST_COMMON_SOURCES
  src/host/common/cmd_command.cc
  src/host/common/cursor_reply.cc
  src/host/common/host_text.cc
  src/host/common/sh_command.cc
  src/host/common/terminal_restore_sequence.cc)

# The host: one concern under one file name on both systems, then what one
# system alone needs (each such file says why in its first line).
set(KESTRANO_SYSTEM_SOURCES command_outcome command_signals drive_map
  host_files keyboard platform process read_only_file)
if(WIN32)
  list(APPEND KESTRANO_SYSTEM_SOURCES cell_screen)
else()
  list(APPEND KESTRANO_SYSTEM_SOURCES cursor_question gathered_output
    input_mode terminal terminal_group terminal_watch write_all)
endif()
list(TRANSFORM KESTRANO_SYSTEM_SOURCES PREPEND src/host/${KESTRANO_HOST}/)
list(TRANSFORM KESTRANO_SYSTEM_SOURCES APPEND .cc)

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
  src/run/help_text.cc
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
set(KESTRANO_SOURCES ${KESTRANO_BASE_SOURCES} ${KESTRANO_DOS_SOURCES}
  ${KESTRANO_HOST_COMMON_SOURCES} ${KESTRANO_SYSTEM_SOURCES}
  ${KESTRANO_CONSOLE_SOURCES} ${KESTRANO_RUN_SOURCES})
list(TRANSFORM KESTRANO_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/)

# No file outside the hosts includes a system header, nor a header of a
# layer above its own: checked before anything is built.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
    -P ${CMAKE_SOURCE_DIR}/cmake/check-layers.cmake
  RESULT_VARIABLE layers_checked)
if(NOT layers_checked EQUAL 0)
  message(FATAL_ERROR "Kestrano: a file under src/ breaks the layers (above)")
endif()

# The include directory ${CMAKE_BINARY_DIR}/layers/<name>: links to the
# folders under src/ it is given, and nothing else.  The layers' own, and
# those of the tools, tests and fuzz targets, each with the layers it uses.
function(kestrano_layer_includes name)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root}/host)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${root}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
endfunction()
kestrano_layer_includes(base base)
kestrano_layer_includes(platform base platform)
kestrano_layer_includes(dos base platform dos)
kestrano_layer_includes(host_common base platform dos host/common)
kestrano_layer_includes(host base platform dos host/common host/${KESTRANO_HOST})
kestrano_layer_includes(console base platform console)
kestrano_layer_includes(run base platform dos console run)
# Every layer but a host's own headers: for the tests and the fuzz targets.
# (The tests of a host's inner parts see that host too: layers/host.)
kestrano_layer_includes(tests base platform dos host/common console run)

add_library(kestrano_base STATIC ${KESTRANO_BASE_SOURCES})
target_include_directories(kestrano_base PUBLIC ${CMAKE_BINARY_DIR}/layers/base)

add_library(kestrano_platform INTERFACE)
target_include_directories(kestrano_platform INTERFACE ${CMAKE_BINARY_DIR}/layers/platform)
target_link_libraries(kestrano_platform INTERFACE kestrano_base)

add_library(kestrano_dos STATIC ${KESTRANO_DOS_SOURCES})
target_include_directories(kestrano_dos PRIVATE ${CMAKE_BINARY_DIR}/layers/dos)
target_link_libraries(kestrano_dos PUBLIC kestrano_platform)

add_library(kestrano_host_common STATIC ${KESTRANO_HOST_COMMON_SOURCES})
target_include_directories(kestrano_host_common PRIVATE ${CMAKE_BINARY_DIR}/layers/host_common)
target_link_libraries(kestrano_host_common PUBLIC kestrano_dos)

add_library(kestrano_host STATIC ${KESTRANO_SYSTEM_SOURCES})
target_include_directories(kestrano_host PRIVATE ${CMAKE_BINARY_DIR}/layers/host)
target_link_libraries(kestrano_host PUBLIC kestrano_host_common)
if(WIN32)
  # The wide-character calls are named as such; windows.h leaves std::min
  # and std::max alone.
  target_compile_definitions(kestrano_host PRIVATE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

add_library(kestrano_console STATIC ${KESTRANO_CONSOLE_SOURCES})
target_include_directories(kestrano_console PRIVATE ${CMAKE_BINARY_DIR}/layers/console)
target_link_libraries(kestrano_console PUBLIC kestrano_platform)

add_library(kestrano_run STATIC ${KESTRANO_RUN_SOURCES})
target_include_directories(kestrano_run PUBLIC ${CMAKE_BINARY_DIR}/layers/run)
target_link_libraries(kestrano_run PUBLIC kestrano_console kestrano_dos)

# The whole program, for its entry point, the tools and the tests.
add_library(kestrano_core INTERFACE)
target_link_libraries(kestrano_core INTERFACE kestrano_run kestrano_host)
