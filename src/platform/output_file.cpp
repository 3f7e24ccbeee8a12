#include "platform/output_file.h"

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace morvane {

int open_output_file(const std::filesystem::path& path) {
#ifdef _WIN32
  // Text mode would turn every 0x0A byte into 0D 0A.
  return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
  // 0666 leaves the permissions to the umask, as for any other document the user saves.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
#endif
}

}  // namespace morvane
