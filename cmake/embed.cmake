# Compiles every file under data/ into zenko_core as a byte array, reachable through
# zenko::embedded(name) (src/text/embedded.h).
file(GLOB _data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(_gen ${CMAKE_BINARY_DIR}/generated/embedded_data.cpp)
# A list's semicolons would split the command into several arguments: pass it joined by '|'.
string(REPLACE ";" "|" _files "${_data}")
add_custom_command(
  OUTPUT ${_gen}
  COMMAND ${CMAKE_COMMAND} -DOUT=${_gen} "-DFILES=${_files}" -P ${CMAKE_SOURCE_DIR}/cmake/embed_run.cmake
  DEPENDS ${_data} ${CMAKE_SOURCE_DIR}/cmake/embed_run.cmake
  VERBATIM)
target_sources(zenko_core PRIVATE ${_gen})
