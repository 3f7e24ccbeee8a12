# The platform layer of the web page: the services a page cannot have as the desktop has
# them (child processes, locked journal files written by a thread, background threads)
# are replaced by their web forms in src/platform/web, which keep the same headers.

get_target_property(platform_sources morvane_platform SOURCES)
list(FILTER platform_sources EXCLUDE REGEX "/(child_process|engine_connection|journal_file|background_work)\\.cpp$")
file(GLOB web_platform_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/*.cpp)
set_target_properties(morvane_platform PROPERTIES SOURCES "${platform_sources};${web_platform_sources}")
