# Dear ImGui 1.86 from Debian's source package (scripts/deps.sh fetches it), built here with
# the program's own configuration on every platform, with its GLFW and OpenGL 3 backends.
# Needs the targets morvane_glfw and OpenGL::GL.

set(MORVANE_IMGUI_SOURCE "" CACHE PATH "Unpacked imgui source package (scripts/deps.sh imgui)")
if(NOT EXISTS "${MORVANE_IMGUI_SOURCE}/imgui.cpp")
  message(FATAL_ERROR "Dear ImGui's sources are not at '${MORVANE_IMGUI_SOURCE}': "
                      "configure with -DMORVANE_IMGUI_SOURCE=$(scripts/deps.sh imgui | cut -d= -f2) "
                      "or build through scripts/build.sh")
endif()

set(imgui_dir ${MORVANE_IMGUI_SOURCE})
add_library(morvane_imgui STATIC
  ${imgui_dir}/imgui.cpp ${imgui_dir}/imgui_draw.cpp ${imgui_dir}/imgui_tables.cpp
  ${imgui_dir}/imgui_widgets.cpp ${imgui_dir}/misc/cpp/imgui_stdlib.cpp
  ${imgui_dir}/backends/imgui_impl_glfw.cpp ${imgui_dir}/backends/imgui_impl_opengl3.cpp)
target_include_directories(morvane_imgui SYSTEM PUBLIC ${imgui_dir} ${imgui_dir}/misc/cpp)
target_include_directories(morvane_imgui PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(morvane_imgui PUBLIC IMGUI_USER_CONFIG="ui/imgui_config.h")
# WebGL 2 is OpenGL ES 3 ("#version 300 es"); the backend would take a page for ES 2.
if(EMSCRIPTEN)
  target_compile_definitions(morvane_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
endif()
target_link_libraries(morvane_imgui PUBLIC morvane_glfw OpenGL::GL ${CMAKE_DL_LIBS})
# Third-party code: its warnings are not ours to fix.
target_compile_options(morvane_imgui PRIVATE -w)
# Its OpenGL loader fills its function table through a union in a way UndefinedBehaviorSanitizer
# rejects, which would end every sanitized run of the program at start-up.
if(MORVANE_SANITIZE)
  target_compile_options(morvane_imgui PRIVATE -fno-sanitize=undefined)
endif()
