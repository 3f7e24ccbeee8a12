// Played games: reading game files, indexing them for the opening explorer, the
// explorer's answers, and importing games into a library. The games are synthetic: a few
// dozen shared openings, then moves near the stones already played, as real games go.
//
//   games_bench [benchmark flags]   BM_ReadAndIndexRif: a 50,000-game RenjuNet database read
//                                   and indexed; BM_ReadAndIndexTxt: 1,000,000 games of ~40
//                                   moves; BM_ReadTxt, BM_IndexOnly: either alone; BM_Answer: a shown
//                                   position and its 225 points; BM_ImportGames: 50,000
//                                   games into an empty library
//   games_bench --index-memory=N    reads and indexes N games of text, once, and prints the
//                                   time and the peak resident size it added
//   games_bench --rif-memory=N      the same for a RenjuNet database of N games
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/board_position.h"
#include "core/game_explorer.h"
#include "core/game_import.h"
#include "core/record_tree.h"
#include "formats/game_readers.h"
#include "process_figures.h"

namespace {

using namespace morvane;
using bench::cpu_seconds;
using bench::peak_resident_bytes;
using bench::seconds_since;

constexpr std::size_t kRifGames = 50'000;
constexpr std::size_t kTxtGames = 1'000'000;

std::string board_name(int x, int y) { return std::string(1, static_cast<char>('a' + x)) + std::to_string(15 - y); }

// One game's points: an opening of three to five moves from a small set, then each move
// next to a stone of the game, up to a length of 20 to 60 moves.
class GameMaker {
 public:
  explicit GameMaker(std::uint64_t seed) : random_(seed) {
    for (int o = 0; o < 40; ++o) {
      std::vector<Point> opening{Point::at(7, 7)};
      std::array<bool, kPointCount> taken{};
      taken[opening[0].index] = true;
      const int length = 3 + o % 3;
      while (static_cast<int>(opening.size()) < length) add_near(opening, taken);
      openings_.push_back(opening);
    }
  }

  std::vector<Point> game() {
    std::vector<Point> moves = openings_[random_() % openings_.size()];
    std::array<bool, kPointCount> taken{};
    for (const Point p : moves) taken[p.index] = true;
    const std::size_t length = 20 + random_() % 41;
    while (moves.size() < length) add_near(moves, taken);
    return moves;
  }

  std::uint64_t next() { return random_(); }

 private:
  void add_near(std::vector<Point>& moves, std::array<bool, kPointCount>& taken) {
    for (int attempt = 0; attempt < 64; ++attempt) {
      const Point from = moves[random_() % moves.size()];
      const int x = from.x() + static_cast<int>(random_() % 5) - 2;
      const int y = from.y() + static_cast<int>(random_() % 5) - 2;
      if (!Point::on_board(x, y) || taken[Point::at(x, y).index]) continue;
      taken[Point::at(x, y).index] = true;
      moves.push_back(Point::at(x, y));
      return;
    }
    for (int p = 0; p < kPointCount; ++p) {
      if (!taken[p]) {
        taken[p] = true;
        moves.push_back(Point{static_cast<std::uint8_t>(p)});
        return;
      }
    }
  }

  std::mt19937_64 random_;
  std::vector<std::vector<Point>> openings_;
};

// A RenjuNet database: 2,000 players, 500 tournaments, the games.
std::string rif_bytes(std::size_t games) {
  GameMaker maker(1);
  std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<database>\n<players>\n";
  for (int p = 0; p < 2000; ++p) {
    out += "<player id=\"" + std::to_string(p) + "\" name=\"Игрок" + std::to_string(p) + "\" surname=\"Player" +
           std::to_string(p % 97) + "\" country=\"1\"/>\n";
  }
  out += "</players>\n<tournaments>\n";
  for (int t = 0; t < 500; ++t) {
    out += "<tournament id=\"" + std::to_string(t) + "\" name=\"Tournament " + std::to_string(t) +
           "\" start=\"2010-05-0" + std::to_string(1 + t % 9) + "\" rule=\"1\"/>\n";
  }
  out += "</tournaments>\n<games>\n";
  const char* const results[] = {"1", "0", "0.5", ""};
  for (std::size_t g = 0; g < games; ++g) {
    out += "<game id=\"" + std::to_string(g) + "\" tournament=\"" + std::to_string(maker.next() % 500) +
           "\" round=\"" + std::to_string(1 + g % 9) + "\" black=\"" + std::to_string(maker.next() % 2000) +
           "\" white=\"" + std::to_string(maker.next() % 2000) + "\" bresult=\"" + results[maker.next() % 4] +
           "\"><move>";
    const std::vector<Point> moves = maker.game();
    for (std::size_t i = 0; i < moves.size(); ++i) {
      if (i > 0) out += ' ';
      out += board_name(moves[i].x(), moves[i].y());
    }
    out += "</move></game>\n";
  }
  out += "</games>\n</database>\n";
  return out;
}

// One game a line, run-together notation.
std::string txt_bytes(std::size_t games) {
  GameMaker maker(2);
  std::string out;
  out.reserve(games * 120);
  for (std::size_t g = 0; g < games; ++g) {
    for (const Point p : maker.game()) out += board_name(p.x(), p.y());
    out += '\n';
  }
  return out;
}

const std::string& rif_sample() {
  static const std::string bytes = rif_bytes(kRifGames);
  return bytes;
}

const std::string& txt_sample() {
  static const std::string bytes = txt_bytes(kTxtGames);
  return bytes;
}

void BM_ReadAndIndexRif(benchmark::State& state) {
  const std::string& bytes = rif_sample();
  std::size_t entries = 0;
  for (auto _ : state) {
    const GameFileGames read = read_rif_games(bytes);
    const ExplorerIndex index = ExplorerIndex::build(read.games);
    entries = index.entry_count();
    benchmark::DoNotOptimize(index);
  }
  state.counters["games"] = kRifGames;
  state.counters["positions"] = static_cast<double>(entries);
  state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadAndIndexRif)->Unit(benchmark::kMillisecond);

void BM_ReadAndIndexTxt(benchmark::State& state) {
  const std::string& bytes = txt_sample();
  std::size_t index_bytes = 0;
  for (auto _ : state) {
    const GameFileGames read = read_txt_games(bytes);
    const ExplorerIndex index = ExplorerIndex::build(read.games);
    index_bytes = index.memory_bytes();
    benchmark::DoNotOptimize(index);
  }
  state.counters["games"] = kTxtGames;
  state.counters["index_MB"] = static_cast<double>(index_bytes) / 1e6;
}
BENCHMARK(BM_ReadAndIndexTxt)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ReadTxt(benchmark::State& state) {
  const std::string& bytes = txt_sample();
  for (auto _ : state) benchmark::DoNotOptimize(read_txt_games(bytes));
  state.counters["games"] = kTxtGames;
}
BENCHMARK(BM_ReadTxt)->Unit(benchmark::kMillisecond)->Iterations(2);

const std::vector<Game>& txt_games() {
  static const std::vector<Game> games = read_txt_games(txt_sample()).games;
  return games;
}

void BM_IndexOnly(benchmark::State& state) {
  const std::vector<Game>& games = txt_games();
  for (auto _ : state) benchmark::DoNotOptimize(ExplorerIndex::build(games));
  state.counters["games"] = static_cast<double>(games.size());
}
BENCHMARK(BM_IndexOnly)->Unit(benchmark::kMillisecond)->Iterations(2);

// The empty board, an opening, and deep into one game, in the 1,000,000-game index.
void BM_Answer(benchmark::State& state) {
  static const ExplorerIndex index = ExplorerIndex::build(txt_games());
  const Game& game = txt_games()[12345];
  BoardPosition position;
  const auto moves = static_cast<std::size_t>(state.range(0));
  for (std::size_t i = 0; i < moves && i < game.moves.size(); ++i) position.play(game.moves[i].x(), game.moves[i].y());
  std::uint32_t continued = 0;
  for (auto _ : state) {
    const ExplorerAnswer answer = index.answer(position.cells(), position.side_to_move());
    continued = answer.position.games;
    benchmark::DoNotOptimize(answer);
  }
  state.counters["games_here"] = continued;
}
BENCHMARK(BM_Answer)->ArgName("moves")->Arg(0)->Arg(1)->Arg(3)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_ImportGames(benchmark::State& state) {
  const GameFileGames read = read_rif_games(rif_sample());
  std::size_t nodes = 0;
  for (auto _ : state) {
    RecordTree tree = RecordTree::root_only();
    const GameImportCounts counts = import_games(tree, read.games, TextEncoding::UTF8);
    nodes = counts.nodes_added;
    benchmark::DoNotOptimize(tree);
  }
  state.counters["games"] = static_cast<double>(read.games.size());
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_ImportGames)->Unit(benchmark::kMillisecond);

int index_memory(std::size_t games, bool rif) {
  const std::string bytes = rif ? rif_bytes(games) : txt_bytes(games);
  const std::size_t before = peak_resident_bytes();
  const double cpu_start = cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  GameFileGames read = rif ? read_rif_games(bytes) : read_txt_games(bytes);
  const double read_seconds = seconds_since(start);
  const double read_cpu = cpu_seconds() - cpu_start;
  const ExplorerIndex index = ExplorerIndex::build(read.games);
  const double seconds = seconds_since(start);
  const double cpu = cpu_seconds() - cpu_start;
  std::size_t moves = 0;
  for (const Game& g : read.games) moves += g.moves.size();
  std::printf("games %zu\nmoves %zu\nread %.3f s wall, %.3f s cpu\nread and indexed %.3f s wall, %.3f s cpu\n"
              "index %.1f MiB\npeak growth %.1f MiB\n",
              read.games.size(), moves, read_seconds, read_cpu, seconds, cpu,
              static_cast<double>(index.memory_bytes()) / 1048576.0,
              static_cast<double>(peak_resident_bytes() - before) / 1048576.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--index-memory=")) {
      return index_memory(std::stoull(std::string(argument.substr(15))), false);
    }
    if (argument.starts_with("--rif-memory=")) return index_memory(std::stoull(std::string(argument.substr(13))), true);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
