# nlohmann-json for a cross build: the library is headers only, so the
# host's copy (Debian nlohmann-json3-dev) serves, seen through a folder of
# its own, since the rest of the host's /usr/include is no place for a
# Windows compiler to look.
find_path(KESTREL_HOST_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT KESTREL_HOST_JSON_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found (Debian: nlohmann-json3-dev)")
endif()
set(KESTREL_JSON_INCLUDE ${CMAKE_BINARY_DIR}/host-json-include)
file(MAKE_DIRECTORY ${KESTREL_JSON_INCLUDE})
file(CREATE_LINK ${KESTREL_HOST_JSON_DIR}/nlohmann ${KESTREL_JSON_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${KESTREL_JSON_INCLUDE})
