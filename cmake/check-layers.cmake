# Fails when a file under src/ breaks the layers:
#  - a file outside src/host/posix/ and src/host/win32/ includes anything
#    but the C++ standard library and the program's own headers, or says
#    _WIN32 (the system is chosen by the folder, in CMake);
#  - a file includes a header of a layer it may not see: each folder sees
#    the folders of the layers below it, and a host's headers are seen in
#    that host's folder alone.
#
#   cmake -DSOURCE_DIR=<the source tree> -P cmake/check-layers.cmake

set(standard
  algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv
  chrono cinttypes climits clocale cmath compare concepts cstddef cstdint
  cstdio cstdlib cstring ctime cwchar deque exception filesystem format
  functional initializer_list iomanip ios iosfwd iostream istream iterator
  limits list map memory new numeric optional ostream queue random ranges
  ratio regex set span sstream stack stdexcept string string_view
  system_error tuple type_traits typeinfo unordered_map unordered_set utility
  variant vector)

# The folders each folder's files may include from.
set(sees_base "base")
set(sees_platform "base;platform")
set(sees_dos "base;platform;dos")
set(sees_host/common "base;platform;dos;host/common")
set(sees_host/posix "base;platform;dos;host/common;host/posix")
set(sees_host/win32 "base;platform;dos;host/common;host/win32")
set(sees_console "base;platform;console")
set(sees_run "base;platform;dos;console;run")

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cc)
set(faults "")
foreach(file ${files})
  get_filename_component(folder ${file} DIRECTORY)
  if(NOT DEFINED sees_${folder})
    string(APPEND faults "src/${file}: in no layer's folder\n")
    continue()
  endif()
  set(host_file FALSE)
  if(folder MATCHES "^host/(posix|win32)$")
    set(host_file TRUE)
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${file} lines REGEX "^[ \t]*#[ \t]*(include|if|elif)")
  foreach(line ${lines})
    if(line MATCHES "(^|[^A-Za-z0-9_])_WIN32([^A-Za-z0-9_]|$)" AND NOT folder STREQUAL "host/win32")
      string(APPEND faults "src/${file}: ${line}\n")
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      list(FIND standard "${CMAKE_MATCH_1}" at)
      if(at EQUAL -1 AND NOT host_file)
        string(APPEND faults "src/${file}: <${CMAKE_MATCH_1}>\n")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"(.+)/[^/]+\"")
      list(FIND sees_${folder} "${CMAKE_MATCH_1}" at)
      if(at EQUAL -1)
        string(APPEND faults "src/${file}: \"${CMAKE_MATCH_1}/\"\n")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Files under src/ that break the layers:\n${faults}")
endif()
