/*
 * Runs one import at a time: a background job reads the games and plans them against the open
 * tree, and the finished plan is applied later in the frame loop. Starting stores the job and its
 * source name in app.add_games; update_add_games then polls it, takes the games back and either
 * plans again or hands the change to change_tree and reports. The job holds a reference to the
 * tree and a pointer to the plan slot, so it must have finished or been destroyed before either is
 * touched.
 */
#include "app/add_games.h"

#include <utility>

#include "app/status_line.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "formats/record_file.h"

namespace morvane {

namespace {

// The reading takes most of a file's time; planning against the tree the rest.
constexpr double kReadingShare = 0.6;

// Counts the entries given, not the games files inside them: a single folder is named like a
// single file, while two folders give the text for 2.
std::string source_of(const std::vector<std::filesystem::path>& files, UiLanguage language) {
  if (files.size() == 1) return display_name_of(files.front());
  return fill_number(text(Text::AddGamesSourceFiles, language), "count", files.size());
}

// The job plans against the tree it was started on, in the document's encoding.
std::unique_ptr<GamesJob> planning_job(ViewerApp& app, std::vector<std::filesystem::path> files, GameCollection given) {
  AddGames& adding = app.add_games;
  const RecordTree& tree = app.document.tree;
  const TextEncoding encoding = document_encoding(app);
  // The job writes its result straight into the app's slot. Nothing else may read or clear the
  // slot until the job is finished, waited for or destroyed.
  std::optional<GameImportPlan>* plan = &adding.plan;
  return std::make_unique<GamesJob>(
      std::move(files), std::move(given),
      [&tree, encoding, plan](GameCollection& games, const WorkProgress& progress) {
        *plan = plan_game_import(tree, games.games, encoding, progress);
      },
      kReadingShare);
}

bool refuse_while_adding(ViewerApp& app) {
  if (!adding_games(app)) return false;
  report(app, fill_text(text(Text::AddGamesBusy, app.settings.ui_language), "file", app.add_games.source), true);
  return true;
}

void start(ViewerApp& app, std::unique_ptr<GamesJob> job, std::string source) {
  AddGames& adding = app.add_games;
  adding.source = std::move(source);
  adding.plan_again = false;
  adding.job = std::move(job);
}

}  // namespace

void add_games(ViewerApp& app, std::vector<std::filesystem::path> files_or_folders) {
  if (files_or_folders.empty() || refuse_while_adding(app)) return;
  // Worked out before planning_job takes the paths by move.
  std::string source = source_of(files_or_folders, app.settings.ui_language);
  app.add_games.plan.reset();
  start(app, planning_job(app, std::move(files_or_folders), {}), std::move(source));
}

void add_given_games(ViewerApp& app, std::vector<Game> games, std::string source) {
  if (refuse_while_adding(app)) return;
  // Counted as read when the base was: here each is simply a game to add.
  GameCollection given;
  // The size has to be read before the next line moves the games away.
  given.tally.whole = games.size();
  given.games = std::move(games);
  app.add_games.plan.reset();
  start(app, planning_job(app, {}, std::move(given)), std::move(source));
}

// A finished job still counts until update_add_games takes it, so a new request cannot overwrite a
// plan not yet applied.
bool adding_games(const ViewerApp& app) { return app.add_games.job != nullptr; }

double add_games_progress(const ViewerApp& app) {
  return app.add_games.job ? app.add_games.job->progress() : 0.0;
}

void cancel_add_games(ViewerApp& app) {
  AddGames& adding = app.add_games;
  if (!adding.job) return;
  adding.job.reset();  // cancels and waits
  adding.plan.reset();
  report_done(app, Text::OutcomeMergeCancelled, adding.source);
}

void settle_added_games(ViewerApp& app) {
  AddGames& adding = app.add_games;
  if (!adding.job) return;
  // The plan names nodes and texts by the ids they get after the tree's last: worked out
  // for the tree as it was, it would not fit the tree changed.
  adding.job->wait();
  // The job itself stays, since it holds the games already read; update_add_games takes them from
  // there.
  adding.plan.reset();
  adding.plan_again = true;
}

void forget_added_games(ViewerApp& app) {
  // The job goes first: while it runs it may still read the tree and fill the plan.
  app.add_games.job.reset();
  app.add_games.plan.reset();
  app.add_games.plan_again = false;
}

void update_add_games(ViewerApp& app) {
  AddGames& adding = app.add_games;
  if (!adding.job || !adding.job->finished()) return;
  GameCollection games = adding.job->take_games();
  adding.job.reset();
  if (adding.plan_again) {
    adding.plan_again = false;
    // No files this time: the games and their tally go round again without a second reading. If
    // the tree changes during this run too, the flag is set once more and the planning repeats.
    adding.job = planning_job(app, {}, std::move(games));
    return;
  }
  std::optional<GameImportPlan> plan = std::move(adding.plan);
  // A moved-from optional still holds a value, so the slot is emptied explicitly.
  adding.plan.reset();
  const UiLanguage language = app.settings.ui_language;
  // Tested before the plan, so that input without a game read is reported as such and not as a
  // failed merge.
  if (games.tally.read() == 0) {
    report(app, fill_text(text(Text::AddGamesNone, language), "file", adding.source), true);
    return;
  }
  if (!plan) {
    report_failure(app, Text::OutcomeMergeFailed, adding.source, IoError{ErrorKind::NodeLimit, "NODE_LIMIT_REACHED"});
    return;
  }
  const GameImportCounts counts = plan->counts;
  // Games that add nothing new still count as added: the report says so, the tree is
  // untouched and nothing unsaved.
  const MergeChange& change = plan->change;
  if (!change.added_nodes.empty() || !change.added_texts.empty() || !change.relinked.empty()) {
    change_tree(app, std::move(plan->change));
  }
  // New nodes and texts: an earlier search result list is incomplete.
  search_again(app.search);
  report(app, add_games_report(games.tally, counts, adding.source, language), false);
}

std::string add_games_report(const GameTally& tally, const GameImportCounts& counts, const std::string& source,
                             UiLanguage language) {
  std::string words = fill_number(text(Text::AddGamesReport, language), "count", counts.games_added);
  words = fill_text(words.c_str(), "file", source);
  std::vector<std::string> notes;
  if (tally.cut_total() > 0) notes.push_back(fill_number(text(Text::AddGamesCut, language), "count", tally.cut_total()));
  if (tally.skipped_total() > 0) {
    std::string reasons;
    for (const SkipCount& skip : tally.skipped) {
      if (!reasons.empty()) reasons += ", ";
      const std::string reason = !skip.detail.empty() ? skip.detail
                                 : skip.reason == SkipReason::SetupStones ? text(Text::AddGamesSkipSetup, language)
                                                                           : text(Text::AddGamesSkipNoMoves, language);
      // A single kind of skip leaves its number to the surrounding text; several carry their own,
      // so counts of 2 and 1 give "2 first, 1 second".
      reasons += tally.skipped.size() == 1 ? reason : std::to_string(skip.count) + " " + reason;
    }
    const std::string skipped = fill_number(text(Text::AddGamesSkipped, language), "count", tally.skipped_total());
    notes.push_back(fill_text(skipped.c_str(), "reasons", reasons));
  }
  if (tally.unreadable > 0) {
    notes.push_back(fill_number(text(Text::AddGamesUnreadable, language), "count", tally.unreadable));
  }
  if (counts.games_without_texts > 0) {
    notes.push_back(fill_number(text(Text::AddGamesWithoutTexts, language), "count", counts.games_without_texts));
  }
  for (std::size_t i = 0; i < notes.size(); ++i) words += (i == 0 ? ": " : ", ") + notes[i];
  return words;
}

}  // namespace morvane
