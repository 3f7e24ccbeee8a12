# Windows and the web page: Debian's source packages (unpacked by scripts/deps.sh) compiled
# with the cross compiler (MinGW-w64 or emscripten), so the program links statically and
# ships as one file. Header-only libraries come from the build machine's Debian packages.

foreach(package LZ4 GIFLIB GLFW)
  set(MORVANE_${package}_SOURCE "" CACHE PATH "Unpacked Debian source package (scripts/deps.sh)")
endforeach()
if(NOT EXISTS "${MORVANE_LZ4_SOURCE}/lib/lz4frame.c" OR NOT EXISTS "${MORVANE_GIFLIB_SOURCE}/egif_lib.c")
  message(FATAL_ERROR "lz4 or giflib sources missing: build through scripts/build-windows.sh")
endif()

add_library(morvane_lz4 STATIC
  ${MORVANE_LZ4_SOURCE}/lib/lz4.c ${MORVANE_LZ4_SOURCE}/lib/lz4frame.c
  ${MORVANE_LZ4_SOURCE}/lib/lz4hc.c ${MORVANE_LZ4_SOURCE}/lib/xxhash.c)
target_include_directories(morvane_lz4 SYSTEM PUBLIC ${MORVANE_LZ4_SOURCE}/lib)
target_compile_options(morvane_lz4 PRIVATE -w)
add_library(morvane_dep_lz4 INTERFACE)
target_link_libraries(morvane_dep_lz4 INTERFACE morvane_lz4)

add_library(morvane_giflib STATIC
  ${MORVANE_GIFLIB_SOURCE}/dgif_lib.c ${MORVANE_GIFLIB_SOURCE}/egif_lib.c ${MORVANE_GIFLIB_SOURCE}/gifalloc.c
  ${MORVANE_GIFLIB_SOURCE}/gif_err.c ${MORVANE_GIFLIB_SOURCE}/gif_font.c ${MORVANE_GIFLIB_SOURCE}/gif_hash.c
  ${MORVANE_GIFLIB_SOURCE}/openbsd-reallocarray.c)
target_include_directories(morvane_giflib SYSTEM PUBLIC ${MORVANE_GIFLIB_SOURCE})
target_compile_options(morvane_giflib PRIVATE -w)
add_library(morvane_dep_gif INTERFACE)
target_link_libraries(morvane_dep_gif INTERFACE morvane_giflib)

# stb and nlohmann-json are headers; /usr/include itself must stay out of the cross build's
# search path, so each gets a folder of its own.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
if(NOT EXISTS ${host_headers}/nlohmann)
  file(CREATE_LINK /usr/include/nlohmann ${host_headers}/nlohmann SYMBOLIC)
endif()
add_library(morvane_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/stb_implementation.c)
target_include_directories(morvane_stb SYSTEM PUBLIC /usr/include/stb)
target_compile_options(morvane_stb PRIVATE -w)
add_library(morvane_dep_stb INTERFACE)
target_link_libraries(morvane_dep_stb INTERFACE morvane_stb)
add_library(morvane_dep_json INTERFACE)
target_include_directories(morvane_dep_json SYSTEM INTERFACE ${host_headers})

if(MORVANE_GUI AND NOT EMSCRIPTEN)  # a page draws through emscripten's own GLFW
  if(NOT EXISTS "${MORVANE_GLFW_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "GLFW sources missing: build through scripts/build-windows.sh")
  endif()
  set(GLFW_BUILD_EXAMPLES OFF CACHE BOOL "" FORCE)
  set(GLFW_BUILD_TESTS OFF CACHE BOOL "" FORCE)
  set(GLFW_BUILD_DOCS OFF CACHE BOOL "" FORCE)
  set(GLFW_INSTALL OFF CACHE BOOL "" FORCE)
  add_subdirectory(${MORVANE_GLFW_SOURCE} ${CMAKE_BINARY_DIR}/glfw EXCLUDE_FROM_ALL SYSTEM)
  target_compile_options(glfw PRIVATE -w)
endif()

if(MORVANE_TESTS)
  # Debian's googletest package ships the sources for exactly this; they define GTest::gtest.
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
