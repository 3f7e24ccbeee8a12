# The libraries the program links, under names of our own, so the rest of the build reads
# the same on every platform: morvane_dep_lz4, morvane_dep_gif, morvane_dep_stb,
# morvane_dep_json, and GTest::gtest / GTest::gtest_main for the tests.
# Linux links Debian's binary packages; the Windows and web builds compile Debian's source
# packages.

find_package(Threads REQUIRED)

if(WIN32 OR EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/dependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
pkg_check_modules(GIF REQUIRED IMPORTED_TARGET libgif)
# Debian's libstb carries the implementations of stb_image, stb_image_write and stb_truetype.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_package(nlohmann_json REQUIRED)

add_library(morvane_dep_lz4 INTERFACE)
target_link_libraries(morvane_dep_lz4 INTERFACE PkgConfig::LZ4)
add_library(morvane_dep_gif INTERFACE)
target_link_libraries(morvane_dep_gif INTERFACE PkgConfig::GIF)
add_library(morvane_dep_stb INTERFACE)
target_link_libraries(morvane_dep_stb INTERFACE PkgConfig::STB)
add_library(morvane_dep_json INTERFACE)
target_link_libraries(morvane_dep_json INTERFACE nlohmann_json::nlohmann_json)

if(MORVANE_TESTS)
  find_package(GTest REQUIRED)
endif()
