# A manual page as plain text with Windows line ends, for the Windows
# package:
#
#   cmake -DGROFF=groff -DPAGE=docs/kestrano.1 -DTEXT=kestrano.txt -P man-page-text.cmake
#
# ASCII only, no hyphenation, no overstriking for bold or underline.
execute_process(
  COMMAND ${GROFF} -man -Tascii -rHY=0 -P-c -P-b -P-u ${PAGE}
  OUTPUT_VARIABLE text
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "groff failed on ${PAGE}: ${errors}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
