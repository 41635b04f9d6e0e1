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
# ends.
file(WRITE "${board}/KESTRANO.CFG"
  "C:\\BBS\r\n"
  "Y\r\n"
  "ls -l >\r\n"
  "sed -i \"1i Files in this area:\"\r\n")
