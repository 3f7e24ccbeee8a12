// morvane-cli convert [--encoding ENC] [--lz4] IN OUT: read one record file and save it as
// another, each in the format its extension selects, through the same safe save as the
// viewer; with --lz4 the database written is compressed. ENC is how IN's texts are read
// when IN declares nothing; writing a database re-encodes them, so a library whose texts
// do not read well without ENC is refused (exit status 2) until ENC is given.
#include <optional>
#include <string>

#include "cli/cli_support.h"
#include "cli/commands.h"
#include "formats/record_file.h"
#include "platform/utf8_path.h"

namespace morvane::cli {

int run_convert(const Args& args) {
  std::optional<TextEncoding> given;
  bool lz4 = false;
  std::string in;
  std::string out;
  ArgumentReader reader;
  reader.encoding("--encoding", given);
  reader.flag("--lz4", lz4);
  reader.operand("IN", in);
  reader.operand("OUT", out);
  if (const auto status = reader.read(args)) return *status;
  // Only a database can be compressed; a library named with --lz4 is a mistake, not a wish.
  const FileKind out_kind = kind_of_path(path_from_utf8(out));
  if (lz4 && form_written(out_kind, DatabaseForm::Lz4) != DatabaseForm::Lz4) {
    return reader.usage_error("--lz4 needs an OUT that is a database (.db), got " + in_quotes(out));
  }

  const std::optional<LoadedRecord> loaded = load_or_report(in, given);
  if (!loaded) return kExitError;
  const TextsEncoding read_as = texts_encoding_of(*loaded, given);
  if (file_kind(out_kind).declares_encoding && !may_recode_or_report(in, loaded->tree, read_as)) return kExitUsage;
  const DatabaseForm form = lz4 ? DatabaseForm::Lz4 : DatabaseForm::Plain;
  return save_or_report(out, loaded->tree, read_as.encoding, form, loaded->lib_version) ? 0 : kExitError;
}

}  // namespace morvane::cli
