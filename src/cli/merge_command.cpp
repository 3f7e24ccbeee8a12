// morvane-cli merge [--encoding ENC] [--encoding-b ENC] [--utf8] A B OUT: A with B merged
// into it exactly as the viewer's "Add library" does, saved to OUT in the format its
// extension selects, through the same safe save. Says how much was added:
//
//   nodes_added <count>
//   texts_added <count>
//
// Each file's texts are read in their own encoding (core/texts_encoding.h): as the file
// declares, else as named for it (--encoding for A, --encoding-b for B), else in the
// default. B's texts join A's in A's encoding, so both decodings have to be right: one that
// was not given must read its texts well (as convert asks of its input), else the command
// refuses with exit status 2, naming the likely encoding and the option. Nor is anything
// written that OUT's encoding cannot hold (no character is ever written as a code): a
// library OUT keeps A's encoding, and when B brings characters that it cannot hold the
// command refuses, naming them, until OUT is a database (which declares UTF-8) or --utf8
// writes the library's texts, A's too, in UTF-8.
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "core/library_merge.h"
#include "core/unencodable_texts.h"
#include "formats/record_file.h"
#include "platform/utf8_path.h"

namespace morvane::cli {

namespace {

// Refused when a library OUT in `encoding` would have to hold what it cannot.
bool holds_all_or_report(const std::string& added_path, const RecordTree& tree, TextEncoding encoding,
                         TextId added_from) {
  const UnencodableTexts unheld = unencodable_texts(tree, encoding, added_from);
  if (unheld.texts == 0) return true;
  std::fprintf(stderr,
               "error: %s: %llu texts hold characters that %s, the encoding of the library written, cannot hold "
               "(%s); no character is written as a code: give an OUT that is a database (.db), which holds them "
               "in UTF-8, or --utf8 to write the library's texts in UTF-8\n",
               added_path.c_str(), static_cast<unsigned long long>(unheld.texts), encoding_name(encoding).c_str(),
               unheld.characters.c_str());
  return false;
}

}  // namespace

int run_merge(const Args& args) {
  std::optional<TextEncoding> given_a;
  std::optional<TextEncoding> given_b;
  bool utf8 = false;
  std::string into_path;
  std::string other_path;
  std::string out_path;
  ArgumentReader reader;
  reader.encoding("--encoding", given_a);
  reader.encoding("--encoding-b", given_b);
  reader.flag("--utf8", utf8);
  reader.operand("A", into_path);
  reader.operand("B", other_path);
  reader.operand("OUT", out_path);
  if (const auto status = reader.read(args)) return *status;

  std::optional<LoadedRecord> into = load_or_report(into_path, given_a);
  if (!into) return kExitError;
  std::optional<LoadedRecord> other = load_or_report(other_path, given_b);
  if (!other) return kExitError;
  RecordTree& tree = into->tree;
  const TextsEncoding into_encoding = texts_encoding_of(*into, given_a);
  const TextsEncoding added_encoding = texts_encoding_of(*other, given_b);
  // A kind that declares its texts' encoding re-encodes all of them as it writes; --utf8
  // re-encodes a library's.
  const bool declares = file_kind(kind_of_path(path_from_utf8(out_path))).declares_encoding;
  const TextEncoding written = declares || utf8 ? TextEncoding::UTF8 : into_encoding.encoding;
  // B's texts, raw or re-encoded, join A's: A's must be what they are read as, and B's too.
  const bool adds_texts = other->tree.text_pool().size() > 0;
  const bool into_recoded = written != into_encoding.encoding || adds_texts;
  if ((into_recoded && !may_recode_or_report(into_path, tree, into_encoding, "--encoding")) ||
      !may_recode_or_report(other_path, other->tree, added_encoding, "--encoding-b")) {
    return kExitUsage;
  }
  const TextId added_from = static_cast<TextId>(tree.text_pool().size());
  const Result<MergeCounts> merged =
      merge_library(tree, into_encoding.encoding, std::move(other->tree), added_encoding.encoding);
  if (!merged) return fail(other_path + ": " + merged.error().message);
  if (!declares && written == into_encoding.encoding &&
      !holds_all_or_report(other_path, tree, into_encoding.encoding, added_from)) {
    return kExitUsage;
  }
  if (!declares && written != into_encoding.encoding) tree = recode_texts(std::move(tree), into_encoding.encoding, written);
  if (!save_or_report(out_path, tree, declares ? into_encoding.encoding : written, DatabaseForm::Plain,
                      into->lib_version)) {
    return kExitError;
  }
  const MergeCounts& counts = merged.value();
  std::printf("nodes_added %llu\ntexts_added %llu\n", static_cast<unsigned long long>(counts.nodes_added),
              static_cast<unsigned long long>(counts.texts_added));
  return 0;
}

}  // namespace morvane::cli
