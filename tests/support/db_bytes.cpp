#include "tests/support/db_bytes.h"

#include <utility>

#include "formats/db_format.h"
#include "formats/db_text.h"
#include "tests/support/string_sink.h"

namespace morvane {

std::string write_db(std::span<const RecordNode> nodes, const TextPool& pool, TextEncoding encoding,
                     std::span<const UnlinkedPosition> unlinked) {
  StringSink sink;
  write_db(nodes, pool, encoding, unlinked, sink);
  return std::move(sink.text);
}

std::optional<std::string> eval_label(std::uint8_t result, std::int16_t evaluation) {
  const EvalReading reading = read_evaluation(result, evaluation);
  if (reading.kind == EvalReading::Kind::None) return std::nullopt;
  return eval_reading_text(reading);
}

}  // namespace morvane
