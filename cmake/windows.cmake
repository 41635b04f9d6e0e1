# The Windows programs, cross-built with MinGW-w64 (mingw-w64-x86_64.cmake)
# or built on Windows itself: the shared code and the *-win32.cc files of
# src/platform/, and their tests under tests/wine/.

# The program's logic and console are the same on every system.
file(GLOB KESTRANO_SHARED_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/run/*.cc
  ${CMAKE_SOURCE_DIR}/src/console/*.cc)
list(FILTER KESTRANO_SHARED_SOURCES EXCLUDE REGEX "/main\\.cc$")
# The DOS side of the platform, which includes no system header.
foreach(name builtin_lines cmd_command code_page_437 command_tail cursor_reply
    dos_line dos_path drive_map drives host_path name_lookup printable_text
    sh_command terminal_restore_sequence)
  list(APPEND KESTRANO_SHARED_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/${name}.cc)
endforeach()
# And Windows' own.
foreach(name command_outcome console ctrl_c files host_files host_path
    keyboard platform process)
  list(APPEND KESTRANO_WIN32_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/${name}-win32.cc)
endforeach()

add_library(kestrano_core STATIC ${KESTRANO_SHARED_SOURCES} ${KESTRANO_WIN32_SOURCES})
target_include_directories(kestrano_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
# The wide-character calls are named as such; windows.h leaves std::min
# and std::max alone.
target_compile_definitions(kestrano_core PUBLIC NOMINMAX WIN32_LEAN_AND_MEAN)

add_executable(kestrano ${CMAKE_SOURCE_DIR}/src/run/main.cc)
target_link_libraries(kestrano PRIVATE kestrano_core)
target_compile_definitions(kestrano PRIVATE KESTRANO_VERSION="${PROJECT_VERSION}")
install(TARGETS kestrano RUNTIME DESTINATION .)

include(CTest)
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/wine ${CMAKE_BINARY_DIR}/tests/wine)
