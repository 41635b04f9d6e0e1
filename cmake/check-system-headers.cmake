# Fails when a file under src/ that is not marked as one system's
# (*-posix.cc, *-linux.cc, *-win32.cc, posix_*.h, linux_*.h, win32_*.h)
# includes anything but the C++ standard library, or a marked header.
#
#   cmake -DSOURCE_DIR=<the source tree> -P cmake/check-system-headers.cmake

set(standard
  algorithm any array atomic bit bitset cassert cctype cerrno cfloat charconv
  chrono cinttypes climits clocale cmath compare concepts cstddef cstdint
  cstdio cstdlib cstring ctime cwchar deque exception filesystem format
  functional initializer_list iomanip ios iosfwd iostream istream iterator
  limits list map memory new numeric optional ostream queue random ranges
  ratio regex set span sstream stack stdexcept string string_view
  system_error tuple type_traits typeinfo unordered_map unordered_set utility
  variant vector)
set(marked "(-posix|-linux|-win32)\\.cc$|/(posix|linux|win32)_[^/]*\\.h$")

file(GLOB_RECURSE files ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cc)
set(faults "")
foreach(file ${files})
  if(file MATCHES "${marked}")
    continue()
  endif()
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "<([^>]+)>")
      list(FIND standard "${CMAKE_MATCH_1}" at)
      if(at EQUAL -1)
        string(APPEND faults "${file}: <${CMAKE_MATCH_1}>\n")
      endif()
    elseif(line MATCHES "\"([^\"]+)\"")
      if(CMAKE_MATCH_1 MATCHES "(^|/)(posix|linux|win32)_")
        string(APPEND faults "${file}: \"${CMAKE_MATCH_1}\"\n")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "System headers outside the system files:\n${faults}")
endif()
