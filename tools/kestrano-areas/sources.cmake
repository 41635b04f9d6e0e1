# kestrano-areas's reading of the board and its reports, without its entry
# point and its output: for the program and for the fuzz targets.
if(WIN32)
  set(areas_system win32)
else()
  set(areas_system posix)
endif()
set(KESTRANO_AREAS_REPORT_SOURCES board_checks.cc board_view.cc cp437.cc
  host_checks-${areas_system}.cc json_report.cc text_report.cc)
list(TRANSFORM KESTRANO_AREAS_REPORT_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
