// A whole file's bytes, read-only: memory-mapped where the system allows it, read into
// memory otherwise. The bytes stay valid as long as the object lives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "core/result.h"

namespace morvane {

class MappedFile {
 public:
  static Result<MappedFile> open(const std::filesystem::path& path);

  MappedFile(MappedFile&&) noexcept;
  MappedFile& operator=(MappedFile&&) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

 private:
  MappedFile() = default;
  // The fallback where mapping is impossible: the whole file read into memory.
  static Result<MappedFile> read_instead(const std::filesystem::path& path);
  void release();

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;        // the system's mapping, when there is one
  std::string fallback_;           // the file's bytes when mapping failed
};

}  // namespace morvane
