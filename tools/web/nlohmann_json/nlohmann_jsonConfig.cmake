# Debian's nlohmann-json for the WebAssembly build. Its own package file would add /usr/include,
# whose C headers are not the WebAssembly ones; this one sees the library's folder alone.
set(_nlohmann_include ${CMAKE_BINARY_DIR}/nlohmann-include)
file(MAKE_DIRECTORY ${_nlohmann_include})
file(CREATE_LINK /usr/include/nlohmann ${_nlohmann_include}/nlohmann SYMBOLIC)
if(NOT TARGET nlohmann_json::nlohmann_json)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${_nlohmann_include})
endif()
set(nlohmann_json_FOUND TRUE)
