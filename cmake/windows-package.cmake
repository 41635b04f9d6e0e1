# What the Windows package carries besides the programs: the Windows guide
# (docs/windows.md) as README-Windows.txt, the licence, the manual pages as
# plain text in docs\ (when groff is found to format them), and the demo
# board's runner demo\run.cmd with the board's areas.txt, all with CR LF
# line ends.
set(KESTRANO_PACKAGE_TEXTS ${CMAKE_BINARY_DIR}/package-texts)
configure_file(${CMAKE_SOURCE_DIR}/docs/windows.md
  ${KESTRANO_PACKAGE_TEXTS}/README-Windows.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE
  ${KESTRANO_PACKAGE_TEXTS}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/demo/run.cmd.in
  ${KESTRANO_PACKAGE_TEXTS}/demo/run.cmd @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/demo/areas.txt
  ${KESTRANO_PACKAGE_TEXTS}/demo/areas.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${KESTRANO_PACKAGE_TEXTS}/README-Windows.txt
  ${KESTRANO_PACKAGE_TEXTS}/LICENSE.txt DESTINATION .)
install(FILES ${KESTRANO_PACKAGE_TEXTS}/demo/run.cmd
  ${KESTRANO_PACKAGE_TEXTS}/demo/areas.txt DESTINATION demo)

find_program(KESTRANO_GROFF groff)
if(KESTRANO_GROFF)
  set(pages)
  foreach(page kestrano kestrano-areas kestrano-list make-farea)
    set(text ${KESTRANO_PACKAGE_TEXTS}/docs/${page}.txt)
    add_custom_command(OUTPUT ${text}
      COMMAND ${CMAKE_COMMAND} -DGROFF=${KESTRANO_GROFF}
        -DPAGE=${CMAKE_SOURCE_DIR}/docs/${page}.1 -DTEXT=${text}
        -P ${CMAKE_SOURCE_DIR}/cmake/man-page-text.cmake
      DEPENDS ${CMAKE_SOURCE_DIR}/docs/${page}.1 ${CMAKE_SOURCE_DIR}/cmake/man-page-text.cmake
      COMMENT "Formatting ${page}(1) as text for the Windows package"
      VERBATIM)
    list(APPEND pages ${text})
  endforeach()
  add_custom_target(package_man_texts ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION docs)
else()
  message(STATUS "Kestrano: no groff, so the Windows package carries no manual pages")
endif()
