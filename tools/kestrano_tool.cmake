# A tool of the project, `name`, reading the layers under src/ it is given
# and the other tools' headers; built beside kestrano in the top of the
# build directory, and installed beside it.
function(kestrano_tool name)
  kestrano_layer_includes(${name} ${ARGN})
  target_include_directories(${name} PRIVATE ${CMAKE_BINARY_DIR}/layers/${name}
    ${CMAKE_SOURCE_DIR}/tools)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  if(WIN32)
    install(TARGETS ${name} RUNTIME DESTINATION .)
  else()
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()
