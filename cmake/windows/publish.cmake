# Copies a built package into dist/ under the name the version gives it:
# morvane-<version>-windows-x64<SUFFIX>. The version is only known at build time, from
# version.txt (cmake/version.cmake).
# Run as: cmake -DINPUT=... -DVERSION_FILE=... -DDIST=... -DSUFFIX=... -P publish.cmake
file(READ "${VERSION_FILE}" version)
string(STRIP "${version}" version)
file(MAKE_DIRECTORY "${DIST}")
set(output "${DIST}/morvane-${version}-windows-x64${SUFFIX}")
file(COPY_FILE "${INPUT}" "${output}")
message(STATUS "Packed ${output}")
