// The journal of unsaved edits: what an edit costs the frame, how many bytes it writes,
// and how long restoring 10,000 edits takes.
//
//   journal_bench [benchmark flags]
//     BM_EditWithoutJournal / BM_EditWithJournal: one move added through change_tree, as
//       play_move adds it, with and without the journal (the writing thread does the disk
//       work; the frame pays for encoding the entry and handing it over)
//     BM_CommentWithJournal: one comment set on a node of a 100,000-node tree
//     BM_Restore10000Edits: a fresh app finds the journal of 10,000 edits (moves and
//       comments) of a tree without a file, and restores it
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/document.h"
#include "app/journal.h"
#include "app/navigation.h"
#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "core/position_keys.h"
#include "platform/private_temp_file.h"

namespace {

using namespace morvane;
namespace fs = std::filesystem;

fs::path bench_folder(const char* name) {
  const fs::path folder = fs::temp_directory_path() / (std::string("morvane_journal_bench_") + name + "_" +
                                                       std::to_string(current_process_id()));
  fs::remove_all(folder);
  return folder;
}

void add_moves(benchmark::State& state, bool journal) {
  const fs::path folder = bench_folder("moves");
  ViewerApp app;
  if (journal) start_journal(app, folder);
  std::uint64_t edits = 0;
  for (auto _ : state) {
    const int point = static_cast<int>(edits % kPointCount);
    const AddMoveChange change{kRootNode, static_cast<std::uint8_t>(point % kBoardSize),
                               static_cast<std::uint8_t>(point / kBoardSize), edits + 1};
    change_tree(app, change);
    ++edits;
  }
  if (app.journal.file) {
    app.journal.file->flush();
    state.counters["bytes_per_edit"] = static_cast<double>(app.journal.file->bytes_written()) / static_cast<double>(edits);
  }
  app.journal.file.reset();
  fs::remove_all(folder);
}

void BM_EditWithoutJournal(benchmark::State& state) { add_moves(state, false); }
void BM_EditWithJournal(benchmark::State& state) { add_moves(state, true); }

void BM_CommentWithJournal(benchmark::State& state) {
  const fs::path folder = bench_folder("comments");
  ViewerApp app;
  for (int i = 0; i < 100'000; ++i) {
    const AddMoveChange change{static_cast<NodeIndex>(i / 2), static_cast<std::uint8_t>(i % kBoardSize),
                               static_cast<std::uint8_t>((i / kBoardSize) % kBoardSize), static_cast<PositionKey>(i + 1)};
    change_tree(app, change);
  }
  start_journal(app, folder);
  show_node(app, 5);
  std::uint64_t edits = 0;
  for (auto _ : state) {
    edit_comment(app, edits % 2 == 0 ? "black wins" : "white defends");
    ++edits;
  }
  app.journal.file->flush();
  state.counters["bytes_per_edit"] = static_cast<double>(app.journal.file->bytes_written()) / static_cast<double>(edits);
  app.journal.file.reset();
  fs::remove_all(folder);
}

void BM_Restore10000Edits(benchmark::State& state) {
  const fs::path folder = bench_folder("restore");
  {
    ViewerApp app;
    start_journal(app, folder);
    // Lines of up to 20 moves from the centre outwards, a comment on every tenth move.
    for (int edit = 0; edit < 10'000;) {
      undo_all(app);
      play_move(app, 7, 7);
      for (int depth = 0; depth < 20 && edit < 10'000; ++depth) {
        const int point = (edit * 37 + depth * 11) % kPointCount;
        const std::size_t before = app.document.tree.node_count();
        play_move(app, point % kBoardSize, point / kBoardSize);
        if (app.document.tree.node_count() > before) ++edit;
        if (edit % 10 == 0 && edit < 10'000) {
          if (edit_comment(app, "comment " + std::to_string(edit))) ++edit;
        }
      }
    }
    app.journal.file->flush();
    state.counters["journal_bytes"] = static_cast<double>(app.journal.file->bytes_written());
    app.journal.file.reset();  // as if the program died: the file stays, unlocked
  }
  for (auto _ : state) {
    ViewerApp app;
    start_journal(app, folder);
    if (!question_waiting(app.questions)) state.SkipWithError("no journal found");
    restore_journal_offer(app);
    benchmark::DoNotOptimize(app.document.tree.nodes().data());
    state.PauseTiming();
    app.journal.file.reset();  // leave it for the next round
    state.ResumeTiming();
  }
  fs::remove_all(folder);
}

BENCHMARK(BM_EditWithoutJournal);
BENCHMARK(BM_EditWithJournal);
BENCHMARK(BM_CommentWithJournal);
BENCHMARK(BM_Restore10000Edits)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
