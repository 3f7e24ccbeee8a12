# Writes the changelog a Debian package carries (gzipped, as Debian policy wants it), naming
# the package's version; the date follows SOURCE_DATE_EPOCH when set.
# Run as: cmake -DVERSION_FILE=... -DMAINTAINER=... -DOUTPUT=... -P debian_changelog.cmake
file(READ "${VERSION_FILE}" version)
string(STRIP "${version}" version)
string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
get_filename_component(folder "${OUTPUT}" DIRECTORY)
get_filename_component(name "${OUTPUT}" NAME_WLE)
file(WRITE "${folder}/${name}" "morvane (${version}) unstable; urgency=medium

  * Morvane ${version}.

 -- ${MAINTAINER}  ${date}
")
execute_process(COMMAND gzip -9nf "${folder}/${name}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip failed on ${folder}/${name}")
endif()
