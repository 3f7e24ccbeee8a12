# The windowed program: Dear ImGui built from source with its GLFW and OpenGL3 backends; on
# Linux GTK 3 for the native file dialogs and fontconfig for the installed fonts, on Windows
# the system's own dialogs, registry and shell; in a web page emscripten's GLFW over WebGL 2
# and the browser's file picker, downloads and clipboard (cmake/web/page.cmake).

add_library(morvane_glfw INTERFACE)
add_library(morvane_desktop_deps INTERFACE)
if(EMSCRIPTEN)
  target_link_options(morvane_glfw INTERFACE -sUSE_GLFW=3 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
  add_library(OpenGL::GL INTERFACE IMPORTED)
elseif(WIN32)
  target_link_libraries(morvane_glfw INTERFACE glfw)
  add_library(OpenGL::GL INTERFACE IMPORTED)
  target_link_libraries(OpenGL::GL INTERFACE opengl32)
  target_link_libraries(morvane_desktop_deps INTERFACE ole32 uuid shell32)
else()
  find_package(OpenGL REQUIRED)
  find_package(X11 REQUIRED)
  pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
  pkg_check_modules(DESKTOP_DEPS REQUIRED IMPORTED_TARGET gtk+-3.0 fontconfig)
  target_link_libraries(morvane_glfw INTERFACE PkgConfig::GLFW)
  target_link_libraries(morvane_desktop_deps INTERFACE PkgConfig::DESKTOP_DEPS ${X11_LIBRARIES})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/imgui.cmake)

# [SECTION] Assets built into the program
set(MORVANE_SYMBOL_FONT "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf"
    CACHE FILEPATH "Symbol font the toolbar's icon font is cut from (fonts-symbola)")
find_program(MORVANE_FONTTOOLS_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

set(generated_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
set(icon_font ${generated_dir}/icons.ttf)
# The table of the same icons that ui/glyph_map.h declares, written from the script's one list.
set(icon_table ${generated_dir}/private_use_icons.cpp)
add_custom_command(
  OUTPUT ${icon_font} ${icon_table}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${generated_dir}
  COMMAND ${MORVANE_FONTTOOLS_PYTHON} ${PROJECT_SOURCE_DIR}/tools/make_icon_font.py
          ${MORVANE_SYMBOL_FONT} ${icon_font} ${icon_table}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_icon_font.py ${MORVANE_SYMBOL_FONT}
  COMMENT "Cutting the toolbar icons out of ${MORVANE_SYMBOL_FONT}"
  VERBATIM)

function(morvane_embed input symbol)
  set(output ${generated_dir}/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/embed_file.cmake
    VERBATIM)
  set(embedded_sources ${embedded_sources} ${output} PARENT_SCOPE)
endfunction()
set(embedded_sources)
morvane_embed(${PROJECT_SOURCE_DIR}/assets/icon.png window_icon_png)
morvane_embed(${icon_font} icon_font_ttf)
add_library(morvane_assets STATIC ${embedded_sources})

# [SECTION] The desktop services: dialogs, clipboard, links, installed fonts
file(GLOB desktop_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/desktop/*.cpp)
# The page's dialogs, clipboard and links are the browser's; the desktop's are the system's.
if(EMSCRIPTEN)
  list(FILTER desktop_sources EXCLUDE REGEX "/native_desktop\\.cpp$")
else()
  list(FILTER desktop_sources EXCLUDE REGEX "/web_desktop\\.cpp$")
endif()
add_library(morvane_desktop STATIC ${desktop_sources})
target_include_directories(morvane_desktop PUBLIC ${PROJECT_SOURCE_DIR}/src)
# GLFW for the clipboard and the window the dialogs belong to.
target_link_libraries(morvane_desktop
  PUBLIC morvane_platform
  PRIVATE morvane_desktop_deps morvane_glfw morvane_warnings)

# [SECTION] Drawing
file(GLOB ui_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/ui/*.cpp)
add_library(morvane_ui STATIC ${ui_sources} ${icon_table})
target_include_directories(morvane_ui PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(morvane_ui
  PUBLIC morvane_app morvane_desktop morvane_assets morvane_imgui morvane_dep_stb
  PRIVATE morvane_version morvane_warnings)

if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/web/page.cmake)
  return()
endif()

add_executable(morvane ${PROJECT_SOURCE_DIR}/src/main.cpp)
target_link_libraries(morvane PRIVATE morvane_ui morvane_version morvane_warnings)

# [SECTION] Installation: the program (the rest of the package: cmake/package.cmake)
include(GNUInstallDirs)
install(TARGETS morvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
