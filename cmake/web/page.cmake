# The web page: the program linked to morvane.js and morvane.wasm, the JavaScript of the
# platform layer (src/platform/web/*.js) linked in as emscripten libraries, and the
# interface font cut at build time to the characters the interface shows. scripts/build-web.sh
# puts them, the page and the fonts together in dist/morvane-web.

set(web_dir ${PROJECT_SOURCE_DIR}/src/platform/web)
file(GLOB web_libraries CONFIGURE_DEPENDS ${web_dir}/*.js)
list(FILTER web_libraries EXCLUDE REGEX "/(engine_worker|page)\\.js$")

add_executable(morvane ${PROJECT_SOURCE_DIR}/src/main_web.cpp)
target_link_libraries(morvane PRIVATE morvane_ui morvane_version morvane_warnings)
set_target_properties(morvane PROPERTIES SUFFIX ".js")
# What page.js calls: the program's answers to the page's events.
set(exported_functions _main _malloc _free _morvane_file_arrived _morvane_touch _morvane_typed _morvane_pasted
    _morvane_font_arrived _morvane_page_hidden _morvane_write_back_failed
    _morvane_frames_now _morvane_engine_output _morvane_engine_ended)
foreach(library ${web_libraries})
  target_link_options(morvane PRIVATE "SHELL:--js-library ${library}")
  set_property(TARGET morvane APPEND PROPERTY LINK_DEPENDS ${library})
endforeach()
list(JOIN exported_functions "," exported)
target_link_options(morvane PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=4GB
  -sFORCE_FILESYSTEM=1
  "-sEXPORTED_FUNCTIONS=${exported}"
  "-sEXPORTED_RUNTIME_METHODS=ccall,FS,addRunDependency,removeRunDependency")

# [SECTION] The interface font: the characters of every interface text, cut out of the
# Japanese face of Debian's Noto Sans CJK. The full collection is fetched only when a text
# needs a character the cut lacks.
set(MORVANE_CJK_FONT "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
    CACHE FILEPATH "The CJK font collection the page's fonts come from (fonts-noto-cjk)")
set(interface_font ${CMAKE_BINARY_DIR}/fonts/interface.otf)
# Every character the interface's sources spell: the text table and the drawing code's symbols.
file(GLOB interface_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/*.cpp ${PROJECT_SOURCE_DIR}/src/ui/*.cpp
     ${PROJECT_SOURCE_DIR}/src/core/openings.cpp)
add_custom_command(
  OUTPUT ${interface_font}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND ${MORVANE_FONTTOOLS_PYTHON} ${PROJECT_SOURCE_DIR}/tools/make_interface_font.py
          ${MORVANE_CJK_FONT} ${interface_font} ${interface_sources}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_interface_font.py ${interface_sources}
  COMMENT "Cutting the interface font out of ${MORVANE_CJK_FONT}"
  VERBATIM)
add_custom_target(morvane_web_fonts ALL DEPENDS ${interface_font})
