// A temporary file only this process can have made: created exclusively under a fresh
// name, never through a link that someone planted at that name, readable and writable
// by its owner alone, and removed when the owner goes away, whatever way it leaves.
//
// Temporary folders are shared with every local user. Opening a predictable name with
// create-or-truncate would let another user place a link there and make us overwrite a
// file of their choosing, so a name that exists in any form is skipped, never reused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "core/result.h"

namespace morvane {

class PrivateTempFile {
 public:
  // The name to try for attempt 0, 1, 2, ...; a new attempt follows every name taken.
  using NameSource = std::function<std::string(int attempt)>;
  static constexpr int kMaxAttempts = 64;

  // Creates the file in `folder` under the first name that does not exist yet.
  static Result<PrivateTempFile> create(const std::filesystem::path& folder, const NameSource& name_for_attempt);

  PrivateTempFile(PrivateTempFile&& other) noexcept;
  PrivateTempFile& operator=(PrivateTempFile&& other) noexcept;
  PrivateTempFile(const PrivateTempFile&) = delete;
  PrivateTempFile& operator=(const PrivateTempFile&) = delete;
  ~PrivateTempFile();  // closes and deletes the file

  // Writes every byte, retrying short and interrupted writes.
  Status write_all(std::span<const std::uint8_t> bytes);
  // Ends writing; the file stays until the object is destroyed.
  Status finish_writing();
  const std::filesystem::path& path() const { return path_; }

 private:
  PrivateTempFile() = default;
  void close_handle();
  void remove();

  std::filesystem::path path_;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int fd_ = -1;
#endif
};

// The process id and the nanoseconds part of the wall clock, as temporary names use them.
std::uint64_t current_process_id();
std::uint32_t wall_clock_nanoseconds();

}  // namespace morvane
