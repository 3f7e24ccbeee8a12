#include "app/journal.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <utility>

#include "app/options.h"
#include "app/questions.h"
#include "app/status_line.h"
#include "app/text_with_numbers.h"
#include "app/texts.h"
#include "app/viewer_app.h"
#include "formats/node_line.h"
#include "platform/file_stamp.h"
#include "platform/private_temp_file.h"
#include "platform/small_file.h"
#include "platform/utf8_path.h"

namespace morvane {

namespace {

std::int64_t now_unix_seconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

JournalHeader header_for(const Document& document) {
  JournalHeader header;
  if (document.path) header.file = utf8_from_path(*document.path);
  if (document.stamp) {
    header.file_size = document.stamp->size;
    header.file_written = document.stamp->written;
  }
  header.process_id = current_process_id();
  return header;
}

bool file_changed_since(const JournalHeader& header) {
  if (!header.file) return false;
  const std::optional<FileStamp> now = file_stamp(path_from_utf8(*header.file));
  return !now || now->size != header.file_size || now->written != header.file_written;
}

std::string offer_file_name(const JournalOffer& offer, UiLanguage language) {
  const std::optional<std::string>& file = offer.contents.header.file;
  return file ? display_name_of(path_from_utf8(*file)) : text(Text::JournalNoFile, language);
}

// "14:02" for an edit of today, else "2026-12-17 14:02", in local time.
std::string local_time_text(std::int64_t unix_seconds) {
  const std::time_t when = static_cast<std::time_t>(unix_seconds);
  const std::time_t now = std::time(nullptr);
  std::tm at{};
  std::tm today{};
#ifdef _WIN32
  localtime_s(&at, &when);
  localtime_s(&today, &now);
#else
  localtime_r(&when, &at);
  localtime_r(&now, &today);
#endif
  char text[32] = {};
  const bool same_day = at.tm_year == today.tm_year && at.tm_yday == today.tm_yday;
  std::strftime(text, sizeof text, same_day ? "%H:%M" : "%Y-%m-%d %H:%M", &at);
  return text;
}

// Whether the board as it stood before the entry's change is a board of this tree: where
// the board walks the tree's links, the node it stood on holds those stones. Edits made
// after a save name nodes as the program held them, which the file read again may number
// otherwise (a move added to the front of a parent's list comes first in the file); an
// entry that does not fit would change the wrong nodes.
bool fits_the_tree(const ViewerApp& app, const BoardAt& before) {
  if (record_shape(app.document) != RecordShape::Tree || before.node == kNoNode) return true;
  const RecordTree& tree = app.document.tree;
  return tree.contains(before.node) && reaches_root(tree, before.node) &&
         line_points(tree, before.node) == before.moves;
}

}  // namespace

std::filesystem::path journal_folder() { return options_file_path().parent_path() / "morvane_journal"; }

void start_journal(ViewerApp& app, const std::filesystem::path& folder) {
  Journal& journal = app.journal;
  journal.folder = folder;
  forget_all<JournalOffer>(app.questions);
  for (const std::filesystem::path& file : journal_files(folder)) {
    if (journal_is_held(file)) continue;
    const std::optional<std::string> bytes = read_small_file(file);
    if (!bytes) continue;
    std::optional<JournalContents> contents =
        read_journal({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    if (!contents || contents->entries.empty()) {
      // Nothing in it can be given back.
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
      continue;
    }
    const bool changed = file_changed_since(contents->header);
    ask(app.questions, JournalOffer{file, std::move(*contents), changed});
  }
}

void journal_change(ViewerApp& app, const TreeChange& change, EditMark mark, const BoardAt& before) {
  Journal& journal = app.journal;
  if (journal.folder.empty()) return;
  if (!journal.file) {
    Result<std::unique_ptr<JournalFile>> created =
        JournalFile::create(journal.folder, encode_journal_header(header_for(app.document)));
    if (!created) return;
    journal.file = std::move(created).value();
  }
  const std::optional<NodeIndex> node = app.nav.current_node;
  const JournalEntry entry{now_unix_seconds(), change, app.nav.board.moves(), node.value_or(kNoNode), mark, before};
  journal.file->append(encode_journal_entry(entry));
}

void drop_journal(ViewerApp& app) {
  if (!app.journal.file) return;
  app.journal.file->remove();
  app.journal.file.reset();
}

// [SECTION] The offer

std::string journal_offer_text(const JournalOffer& offer, UiLanguage language) {
  const std::vector<JournalEntry>& entries = offer.contents.entries;
  std::string words = fill_text(text(Text::JournalOffer, language), "file", offer_file_name(offer, language));
  words = fill_number(words.c_str(), "count", entries.size());
  words = fill_text(words.c_str(), "time", entries.empty() ? std::string() : local_time_text(entries.back().unix_seconds));
  // Two folders may hold files of one name.
  if (const std::optional<std::string>& file = offer.contents.header.file) {
    const std::string folder = utf8_from_path(path_from_utf8(*file).parent_path());
    words += '\n';
    words += fill_text(text(Text::JournalFolder, language), "folder", folder);
  }
  if (offer.file_changed) words += std::string("\n") + text(Text::JournalFileChanged, language);
  return words;
}

namespace {

// Every edit of the offer, on the record it was made on, which is open now.
void replay_journal(ViewerApp& app, const JournalOffer& offer) {
  Journal& journal = app.journal;
  const JournalContents& contents = offer.contents;
  // The board goes where the last entry left it, once, after the replay.
  const std::function<void()> board_stays;
  std::size_t applied = 0;
  for (const JournalEntry& entry : contents.entries) {
    if (!fits_the_tree(app, entry.before) || !change_tree(app, entry.change, board_stays, &entry)) break;
    ++applied;
  }
  const std::string file = offer_file_name(offer, app.settings.ui_language);
  if (applied > 0) {
    const JournalEntry& last = contents.entries[applied - 1];
    show_board_as_it_was(app, last.board, last.current_node);
  }
  // Whatever was replayed goes on in the same journal; what could not be is cut off.
  const std::size_t keep = applied == 0 ? contents.header_bytes : contents.entry_ends[applied - 1];
  journal.file = applied == 0 ? nullptr : JournalFile::adopt(offer.journal, keep);
  if (applied == 0) {
    std::error_code ignored;
    std::filesystem::remove(offer.journal, ignored);
  }
  const Text said = applied == contents.entries.size() ? Text::OutcomeJournalRestored : Text::OutcomeJournalPartly;
  const std::string restored = fill_number(text(said, app.settings.ui_language), "count", applied);
  report(app, fill_number(fill_text(restored.c_str(), "file", file).c_str(), "total", contents.entries.size()),
         applied != contents.entries.size());
}

}  // namespace

void restore_journal_offer(ViewerApp& app) {
  std::optional<JournalOffer> taken = take_first<JournalOffer>(app.questions);
  if (!taken) return;
  JournalOffer offer = std::move(*taken);
  if (app.document.unsaved) {
    // Restoring would replace edits not saved yet (another offer's, restored before): this
    // journal waits on disk for the next start.
    const std::string kept = fill_text(text(Text::OutcomeJournalKept, app.settings.ui_language), "file",
                                       offer_file_name(offer, app.settings.ui_language));
    report(app, kept, true);
    return;
  }
  if (offer.contents.header.file) {
    // Replayed once the file is open; a file that can't be read is said so by the open, and
    // its journal stays for later.
    const std::filesystem::path file = path_from_utf8(*offer.contents.header.file);
    (void)open_record_file(app, file, [offer = std::move(offer)](ViewerApp& app, const Status& opened) {
      if (opened) replay_journal(app, offer);
    });
  } else {
    install_empty_record(app);
    replay_journal(app, offer);
  }
}

void discard_journal_offer(ViewerApp& app) {
  const std::optional<JournalOffer> offer = take_first<JournalOffer>(app.questions);
  if (!offer) return;
  std::error_code ignored;
  std::filesystem::remove(offer->journal, ignored);
  const std::string discarded =
      fill_text(text(Text::OutcomeJournalDiscarded, app.settings.ui_language), "file",
                offer_file_name(*offer, app.settings.ui_language));
  report(app, fill_number(discarded.c_str(), "count", offer->contents.entries.size()), false);
}

}  // namespace morvane
