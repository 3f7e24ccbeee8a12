# Windows only: resources of the two programs (version, manifest, the window's icon) and the
# zip a Windows user downloads.

find_program(MORVANE_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(windows_dir ${CMAKE_BINARY_DIR}/windows)
set(icon_file ${windows_dir}/morvane.ico)
add_custom_command(
  OUTPUT ${icon_file}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_dir}
  COMMAND ${MORVANE_PYTHON} ${PROJECT_SOURCE_DIR}/tools/make_ico.py ${PROJECT_SOURCE_DIR}/assets/icon.png ${icon_file}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_ico.py ${PROJECT_SOURCE_DIR}/assets/icon.png
  VERBATIM)

# GLFW gives its window the icon resource named GLFW_ICON; Explorer shows the same one.
function(morvane_windows_resources target description with_icon)
  set(RESOURCE_NAME ${target})
  set(RESOURCE_DESCRIPTION ${description})
  set(RESOURCE_MANIFEST ${PROJECT_SOURCE_DIR}/data/windows/morvane.manifest)
  set(RESOURCE_ICON_LINE "")
  if(with_icon)
    set(RESOURCE_ICON_LINE "GLFW_ICON ICON \"${icon_file}\"")
  endif()
  set(rc ${windows_dir}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/resources.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${RESOURCE_MANIFEST})
  if(with_icon)
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${icon_file})
  endif()
endfunction()

morvane_windows_resources(morvane-cli "Morvane command-line tool" OFF)
if(TARGET morvane)
  morvane_windows_resources(morvane "Morvane Renju library viewer" ON)
  # A window program: starting it from Explorer opens no console beside it.
  set_target_properties(morvane PROPERTIES WIN32_EXECUTABLE TRUE)

  set(zip ${PROJECT_SOURCE_DIR}/dist/morvane-${PROJECT_VERSION}-windows-x64.zip)
  set(stage ${windows_dir}/zip)
  add_custom_target(windows_zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage} ${PROJECT_SOURCE_DIR}/dist
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:morvane> $<TARGET_FILE:morvane-cli>
            ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/data/windows/README-Windows.txt ${stage}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
            ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip morvane.exe morvane-cli.exe LICENSE README-Windows.txt
    DEPENDS morvane morvane-cli
    COMMENT "Packing ${zip}"
    VERBATIM)
endif()
