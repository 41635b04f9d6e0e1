# The Windows programs, cross-built with MinGW-w64 (mingw-w64-x86_64.cmake)
# or built on Windows itself: the layers of cmake/layers.cmake with the
# Windows host (src/host/win32/) as the system's side, and their tests under
# tests/built_for_windows/.
include(${CMAKE_SOURCE_DIR}/cmake/layers.cmake)

add_executable(kestrano ${CMAKE_SOURCE_DIR}/src/run/main.cc)
target_link_libraries(kestrano PRIVATE kestrano_core)
target_compile_definitions(kestrano PRIVATE KESTRANO_VERSION="${PROJECT_VERSION}")
install(TARGETS kestrano RUNTIME DESTINATION .)

include(${CMAKE_SOURCE_DIR}/tools/kestrano_tool.cmake)
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/kestrano-areas ${CMAKE_BINARY_DIR}/tools/kestrano-areas)
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/make-farea ${CMAKE_BINARY_DIR}/tools/make-farea)
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/kestrano-list ${CMAKE_BINARY_DIR}/tools/kestrano-list)

include(CTest)
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/built_for_windows ${CMAKE_BINARY_DIR}/tests/built_for_windows)

# The package: cpack -G ZIP gives kestrano-<version>-win64.zip, a folder of
# the programs, the Windows guide, the licence, the manual pages as text
# and the demo board's runner, to unzip and put on PATH.  The texts have
# Windows line ends (CR LF).
include(${CMAKE_SOURCE_DIR}/cmake/windows-package.cmake)
set(CPACK_PACKAGE_NAME kestrano)
set(CPACK_PACKAGE_VENDOR "Kestrano")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR ZIP)
set(CPACK_STRIP_FILES ON)
include(CPack)
