# The WebAssembly build: Debian's emscripten, and the SDL2 family that tools/web_deps.sh built
# from Debian's sources into the cache outside the clone.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

set(PUZZLEDUO_WEB_CACHE "$ENV{PUZZLEDUO_WEB_CACHE}")
if(NOT PUZZLEDUO_WEB_CACHE)
  set(PUZZLEDUO_WEB_CACHE /var/cache/puzzleduo/web)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${PUZZLEDUO_WEB_CACHE}/sysroot")
list(APPEND CMAKE_PREFIX_PATH "${PUZZLEDUO_WEB_CACHE}/sysroot")
# Headers only: Debian's own package, seen through a file of ours (see there why).
set(nlohmann_json_DIR ${CMAKE_CURRENT_LIST_DIR}/nlohmann_json CACHE PATH "")

# Timed sequences and the store's error paths throw; emscripten turns exceptions off by default.
# Its clang 14 with libc++ 13 has coroutines only as <experimental/coroutine> and says so at
# every coroutine; that is the one way this toolchain has.
# Optimised across the whole program, which makes the page smaller (the level is the web
# preset's).
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -Wno-deprecated-experimental-coroutine -flto")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -flto")
