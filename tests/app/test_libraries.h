// Small libraries written for a test, and what a fresh app reads back from a file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/document.h"
#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "formats/lib_format.h"

namespace morvane::test_libraries {

// A library of one line of moves, its first move with `first_comment` unless it is empty.
inline void write_line_library(const std::filesystem::path& file, const std::vector<std::pair<int, int>>& line,
                               const std::string& first_comment) {
  ViewerApp source;
  for (const auto& [x, y] : line) {
    play_move(source, x, y);
    if (!first_comment.empty() && source.nav.board.moves().size() == 1) edit_comment(source, first_comment);
  }
  std::ofstream(file, std::ios::binary) << write_lib(source.document.tree.nodes(), source.document.tree.text_pool());
}

// The node count of a record file, read by a fresh app.
inline std::size_t nodes_on_disk(const std::filesystem::path& file) {
  ViewerApp reader;
  EXPECT_TRUE(open_record_file(reader, file).ok());
  return reader.document.tree.node_count();
}

}  // namespace morvane::test_libraries
