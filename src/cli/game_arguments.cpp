#include "cli/game_arguments.h"

#include <array>
#include <filesystem>
#include <string_view>

#include "cli/cli_support.h"
#include "platform/utf8_path.h"

namespace morvane::cli {
namespace {

constexpr std::array<std::string_view, kCutReasonCount> kCutNames = {"off_board", "on_stone", "after_five"};

std::string_view skip_name(SkipReason reason) {
  switch (reason) {
    case SkipReason::NoMoves: return "no_moves";
    case SkipReason::BoardSize: return "board_size";
    case SkipReason::GameType: return "game_type";
    case SkipReason::SetupStones: return "set_up_stones";
  }
  return "";
}

void add_line(std::string& out, std::string_view name, std::uint64_t count) {
  out.append(name);
  out.push_back(' ');
  out += std::to_string(count);
  out.push_back('\n');
}

}  // namespace

GameCollection read_games_or_report(const std::vector<std::string>& files_or_folders) {
  std::vector<std::filesystem::path> paths;
  paths.reserve(files_or_folders.size());
  for (const std::string& argument : files_or_folders) paths.push_back(path_from_utf8(argument));
  GameCollection collection = read_game_arguments(paths);
  for (const GameFileRead& failed : collection.failures) fail(utf8_from_path(failed.path) + ": " + failed.error->message);
  return collection;
}

std::string tally_lines(const GameTally& tally) {
  std::string out;
  add_line(out, "games_whole", tally.whole);
  add_line(out, "games_cut", tally.cut_total());
  add_line(out, "games_skipped", tally.skipped_total());
  add_line(out, "games_unreadable", tally.unreadable);
  for (std::size_t r = 0; r < kCutReasonCount; ++r) {
    if (tally.cut[r] > 0) add_line(out, "cut " + std::string(kCutNames[r]), tally.cut[r]);
  }
  for (const SkipCount& s : tally.skipped) {
    std::string name = "skipped " + std::string(skip_name(s.reason));
    if (!s.detail.empty()) name += ' ' + s.detail;
    add_line(out, name, s.count);
  }
  return out;
}

int games_status(const GameTally& tally) {
  if (tally.read() == 0) return 2;
  if (tally.cut_total() == 0 && tally.skipped_total() == 0 && tally.unreadable == 0) return 0;
  return 1;
}

}  // namespace morvane::cli
