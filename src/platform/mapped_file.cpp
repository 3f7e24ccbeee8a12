#include "platform/mapped_file.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/system_error.h"

namespace morvane {

namespace {

// C streams, not iostreams: libstdc++'s file streams throw when the path is a folder.
Result<std::string> read_whole_file(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return IoError{ErrorKind::IsFolder, "not a file"};
#ifdef _WIN32
  std::FILE* in = _wfopen(path.c_str(), L"rb");
#else
  std::FILE* in = std::fopen(path.c_str(), "rb");
#endif
  if (in == nullptr) return error_from_errno(errno, "cannot open file");
  std::string bytes;
  char chunk[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes.append(chunk, got);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return IoError{ErrorKind::Io, "cannot read file"};
  return bytes;
}

}  // namespace

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this == &other) return *this;
  release();
  const bool other_uses_fallback = other.mapping_ == nullptr;
  fallback_ = std::move(other.fallback_);
  mapping_ = other.mapping_;
  size_ = other.size_;
  data_ = other_uses_fallback ? reinterpret_cast<const std::uint8_t*>(fallback_.data()) : other.data_;
  other.mapping_ = nullptr;
  other.data_ = nullptr;
  other.size_ = 0;
  return *this;
}

MappedFile::~MappedFile() { release(); }

Result<MappedFile> MappedFile::read_instead(const std::filesystem::path& path) {
  auto bytes = read_whole_file(path);
  if (!bytes) return bytes.error();
  MappedFile file;
  file.fallback_ = std::move(bytes).value();
  file.data_ = reinterpret_cast<const std::uint8_t*>(file.fallback_.data());
  file.size_ = file.fallback_.size();
  return file;
}

#ifdef _WIN32

Result<MappedFile> MappedFile::open(const std::filesystem::path& path) {
  MappedFile file;
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // Windows refuses to open a folder as "access denied"; the user is better told what it is.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return IoError{ErrorKind::IsFolder, "not a file"};
    return error_from_windows(code, "cannot open file");
  }
  LARGE_INTEGER size{};
  if (GetFileSizeEx(handle, &size) && size.QuadPart > 0) {
    HANDLE mapping = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping != nullptr) {
      void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
      CloseHandle(mapping);
      if (view != nullptr) {
        file.mapping_ = view;
        file.data_ = static_cast<const std::uint8_t*>(view);
        file.size_ = static_cast<std::size_t>(size.QuadPart);
        CloseHandle(handle);
        return file;
      }
    }
  }
  CloseHandle(handle);
  return read_instead(path);
}

void MappedFile::release() {
  if (mapping_ != nullptr) UnmapViewOfFile(mapping_);
  mapping_ = nullptr;
  data_ = nullptr;
  size_ = 0;
  fallback_.clear();
}

#else

Result<MappedFile> MappedFile::open(const std::filesystem::path& path) {
  MappedFile file;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return error_from_errno(errno, "cannot open file");
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    void* view = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (view != MAP_FAILED) {
      file.mapping_ = view;
      file.data_ = static_cast<const std::uint8_t*>(view);
      file.size_ = static_cast<std::size_t>(info.st_size);
      ::close(fd);
      return file;
    }
  }
  ::close(fd);
  return read_instead(path);
}

void MappedFile::release() {
  if (mapping_ != nullptr) ::munmap(mapping_, size_);
  mapping_ = nullptr;
  data_ = nullptr;
  size_ = 0;
  fallback_.clear();
}

#endif

}  // namespace morvane
