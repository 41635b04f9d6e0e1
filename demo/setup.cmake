# Puts the demo board into its first state: the area directories with a few
# files each and a backup list FILES.BK$ in most of them, no list files yet,
# and the board's KESTRANO.CFG.  Runs at build time and before every demo
# run, so every run starts from the same board:
#
#   cmake -DDEMO_DIR=<build>/demo -P setup.cmake
#
# Drive C of the demo is DEMO_DIR; the board lives in C:\BBS.  FAREA.DAT
# (C:\BBS\MWORK\FAREA.DAT) is written by make-farea and left alone here.
if(NOT DEMO_DIR)
  message(FATAL_ERROR "setup.cmake needs -DDEMO_DIR=<directory>")
endif()
set(board ${DEMO_DIR}/BBS)

# area_directory(<directory below BBS> <file>...): the directory afresh,
# holding the files named (each a line of text).
function(area_directory directory)
  set(full "${board}/${directory}")
  file(REMOVE_RECURSE "${full}")
  file(MAKE_DIRECTORY "${full}")
  foreach(name ${ARGN})
    file(WRITE "${full}/${name}" "Demo file ${name}\r\n")
  endforeach()
endfunction()

area_directory(FILES/UPLOAD PKZ204G.EXE QEDIT3.ZIP "FILES.BK$")
area_directory(FILES/UTILS  LIST95.ZIP 4DOS60.ZIP SHEZ98.ZIP "FILES.BK$")
# Descriptions for kestrano-list: a DOS FILES.BBS (CR LF, a description
# that goes on over lines starting with a blank or '|', one for a file that
# is gone) and one written on Linux (lower case, LF).
file(WRITE "${board}/FILES/UPLOAD/FILES.BBS"
  "PKZ204G.EXE  PKZIP 2.04g, the archiver every board uses: self-extracting\r\n"
  "             PKZIP, PKUNZIP and PKZIPFIX, with the manual\r\n"
  "QEDIT3.ZIP   QEdit 3.0, a small and very fast text editor\r\n"
  "             | shareware, registration 54 dollars\r\n"
  "ARCE41A.EXE  SEA ARC extractor (gone from the area)\r\n")
file(WRITE "${board}/FILES/UTILS/files.bbs"
  "LIST95.ZIP   LIST 9.5, the file viewer\n"
  "4DOS60.ZIP   4DOS 6.0, the COMMAND.COM for power users\n")
# Lower case on disk, as a board copied from a DOS disk often is; the
# program finds it case-blind.  The backup list is lower case too.
area_directory(FILES/games  DOOM19S.ZIP TETRIS.ZIP "files.bk$")
# Area 5 (C:\BBS\FILES\OLDUP) is missing on purpose.
file(REMOVE_RECURSE "${board}/FILES/OLDUP")
area_directory(FILES/PROG   TP55.ZIP NASM098.ZIP "FILES.BK$")
area_directory(FILES/NEW    ARJ241A.EXE "FILES.BK$")
# No backup list here: the purge finds nothing to delete and says so.
area_directory(FILES/R&D    FRACTINT.ZIP)

# Line 1 the board root, line 2 the purge switch, lines 3 and 4 the two
# commands run in every area with the list-file name appended; DOS line
# ends.  The first makes the area's list (kestrano-list, found on PATH);
# the second works on the list the first made: it lets every user read it,
# for a board program that runs as a user of its own.
file(WRITE "${board}/KESTRANO.CFG"
  "C:\\BBS\r\n"
  "Y\r\n"
  "kestrano-list\r\n"
  "chmod a+r\r\n")
