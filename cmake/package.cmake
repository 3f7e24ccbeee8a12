# The Linux installation and its Debian package (scripts/package.sh runs cpack): the two
# programs, the desktop entry, the icon in the hicolor theme's sizes, a manual page for each
# program, and the MIME types that tell the desktop what a RenLib library and a Yixin
# database are, both opened by Morvane.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(package_dir ${CMAKE_BINARY_DIR}/generated/package)
set(package_files)
# The package's name, not the project's: where Debian looks for its changelog and copyright.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/morvane)

install(TARGETS morvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/morvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/morvane-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME morvane.xml)
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${doc_dir})

# Manual pages and the changelog go in compressed, reproducibly (no name or time inside).
foreach(page morvane.1 morvane-cli.1)
  add_custom_command(
    OUTPUT ${package_dir}/${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/${page} ${package_dir}/${page}
    COMMAND gzip -9nf ${package_dir}/${page}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/${page}
    VERBATIM)
  list(APPEND package_files ${package_dir}/${page}.gz)
  install(FILES ${package_dir}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(MORVANE_PACKAGE_MAINTAINER "Morvane <morvane@example.org>" CACHE STRING
    "Maintainer the Debian package names")
add_custom_command(
  OUTPUT ${package_dir}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -DVERSION_FILE=${MORVANE_VERSION_DIR}/version.txt
          -DMAINTAINER=${MORVANE_PACKAGE_MAINTAINER} -DOUTPUT=${package_dir}/changelog.gz
          -P ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
  DEPENDS ${MORVANE_VERSION_DIR}/version.txt ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
  VERBATIM)
list(APPEND package_files ${package_dir}/changelog.gz)
install(FILES ${package_dir}/changelog.gz DESTINATION ${doc_dir})

# The icon theme's sizes, scaled from the one picture the program carries.
add_executable(scale_icon ${PROJECT_SOURCE_DIR}/tools/scale_icon.cpp)
target_link_libraries(scale_icon PRIVATE morvane_dep_stb morvane_warnings)
foreach(size 16 22 24 32 48 64 128 256)
  set(icon ${package_dir}/icons/${size}/morvane.png)
  add_custom_command(
    OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}/icons/${size}
    COMMAND scale_icon ${PROJECT_SOURCE_DIR}/assets/icon.png ${size} ${icon}
    DEPENDS scale_icon ${PROJECT_SOURCE_DIR}/assets/icon.png
    VERBATIM)
  list(APPEND package_files ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(morvane_package_files ALL DEPENDS ${package_files})
add_dependencies(morvane_package_files morvane_version_files)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvane)
set(CPACK_PACKAGE_VENDOR Morvane)
set(CPACK_PACKAGE_CONTACT "${MORVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer and editor for Renju game-record libraries")
set(CPACK_PACKAGE_DESCRIPTION "Morvane shows a Renju game-record library on a board and lets you
walk, search and edit its lines, comments and board texts. It reads and
writes RenLib libraries (.lib) and Yixin databases (.db, plain or compressed
with LZ4). The package also carries morvane-cli, the command-line tool for
scripts: file information, conversion between the formats, dumps, searches
and merges.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Not "games": Debian keeps that for packages with a game in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
# The version is the build's (version.txt), known only once built: cpack reads it then.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack_version.cmake)
file(WRITE ${CMAKE_BINARY_DIR}/cpack_version.cmake "
file(READ \"${MORVANE_VERSION_DIR}/version.txt\" version)
string(STRIP \"\${version}\" version)
set(CPACK_PACKAGE_VERSION \"\${version}\")
set(CPACK_DEBIAN_PACKAGE_VERSION \"\${version}\")
set(CPACK_DEBIAN_FILE_NAME \"morvane_\${version}_amd64.deb\")
")
include(CPack)
