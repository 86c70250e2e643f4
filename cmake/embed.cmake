# Compiles every file under data/ into zenko_core as a byte array, reachable through
# zenko::embedded(name) (src/text/embedded.h).
file(GLOB _data CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(_gen ${CMAKE_BINARY_DIR}/generated/embedded_data.cpp)
add_custom_command(
  OUTPUT ${_gen}
  COMMAND ${CMAKE_COMMAND} -DOUT=${_gen} -DFILES="${_data}" -P ${CMAKE_SOURCE_DIR}/cmake/embed_run.cmake
  DEPENDS ${_data} ${CMAKE_SOURCE_DIR}/cmake/embed_run.cmake
  VERBATIM)
target_sources(zenko_core PRIVATE ${_gen})
