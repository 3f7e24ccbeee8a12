# Windows only: resources of the two programs (version, manifest, the window's icon), and the
# zip and the installer a Windows user downloads.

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
  set(RESOURCE_VERSION_HEADER ${MORVANE_VERSION_DIR}/morvane_version.h)
  set(RESOURCE_ICON_LINE "")
  if(with_icon)
    set(RESOURCE_ICON_LINE "GLFW_ICON ICON \"${icon_file}\"")
  endif()
  set(rc ${windows_dir}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/resources.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${RESOURCE_MANIFEST} ${RESOURCE_VERSION_HEADER})
  add_dependencies(${target} morvane_version_files)
  if(with_icon)
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${icon_file})
  endif()
endfunction()

morvane_windows_resources(morvane-cli "Morvane command-line tool" OFF)
if(TARGET morvane)
  morvane_windows_resources(morvane "Morvane Renju library viewer" ON)
  # A window program: starting it from Explorer opens no console beside it.
  set_target_properties(morvane PROPERTIES WIN32_EXECUTABLE TRUE)

  set(version_file ${MORVANE_VERSION_DIR}/version.txt)
  set(publish ${CMAKE_COMMAND} -DVERSION_FILE=${version_file} -DDIST=${PROJECT_SOURCE_DIR}/dist)
  set(publish_script -P ${PROJECT_SOURCE_DIR}/cmake/windows/publish.cmake)
  set(zip ${windows_dir}/morvane-windows-x64.zip)
  set(stage ${windows_dir}/zip)
  add_custom_target(windows_zip
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:morvane> $<TARGET_FILE:morvane-cli>
            ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/data/windows/README-Windows.txt ${stage}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
            ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip morvane.exe morvane-cli.exe LICENSE README-Windows.txt
    COMMAND ${publish} -DINPUT=${zip} -DSUFFIX=.zip ${publish_script}
    DEPENDS morvane morvane-cli
    VERBATIM)

  # The installer (data/windows/installer.nsi), where Debian's NSIS is installed.
  find_program(MORVANE_MAKENSIS makensis)
  if(MORVANE_MAKENSIS)
    set(installer ${windows_dir}/morvane-setup.exe)
    add_custom_target(windows_installer
      COMMAND ${MORVANE_MAKENSIS} -V2 -INPUTCHARSET UTF8
              -DVERSION_FILE=${version_file} -DNUMERIC_VERSION=${PROJECT_VERSION}.0
              -DPROGRAM=$<TARGET_FILE:morvane> -DCLI=$<TARGET_FILE:morvane-cli>
              -DICON=${icon_file} -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE -DOUTPUT=${installer}
              ${PROJECT_SOURCE_DIR}/data/windows/installer.nsi
      COMMAND ${publish} -DINPUT=${installer} -DSUFFIX=-setup.exe ${publish_script}
      DEPENDS morvane morvane-cli ${icon_file} ${PROJECT_SOURCE_DIR}/data/windows/installer.nsi
      VERBATIM)
  endif()
endif()
