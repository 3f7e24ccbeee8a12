// Whatever an engine writes, however the pipe cuts it, the reader may not crash, and what
// it makes of it must not depend on the cuts: the same bytes fed whole and in pieces give
// the same events and the same verdict, and every line of the verdict is one a window can
// draw (a move on the board that starts its line, a chance within 0..100), best first.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "core/engine_protocol.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void check(const morvane::EngineVerdict& verdict) {
  require(verdict.lines.size() <= morvane::EngineReader::kMostLines);
  for (const morvane::EngineLine& line : verdict.lines) {
    require(!line.pv.empty() && line.pv.front() == line.move);
    require(line.eval.percent >= 0 && line.eval.percent <= 100);
    require(line.eval.moves >= 0);
    for (const morvane::Point p : line.pv) require(p.index < morvane::kPointCount);
  }
  // Best first, by evaluation.
  for (std::size_t i = 1; i < verdict.lines.size(); ++i) {
    require(!morvane::better_for_side_to_move(verdict.lines[i].eval, verdict.lines[i - 1].eval));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace morvane;
  if (size == 0) return 0;
  // The first byte chooses where the pipe cuts the rest.
  const std::size_t piece = 1 + data[0] % 13;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  EngineReader whole;
  const std::vector<EngineEvent> events = whole.feed(bytes);
  check(whole.verdict());

  EngineReader cut;
  std::vector<EngineEvent> cut_events;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    for (EngineEvent& e : cut.feed(bytes.substr(at, piece))) {
      check(cut.verdict());
      cut_events.push_back(std::move(e));
    }
  }
  require(cut_events == events);
  require(cut.verdict() == whole.verdict());

  for (const EngineEvent& e : events) {
    if (e.kind == EngineEvent::Kind::Move) require(e.move.index < kPointCount);
  }
  cut.begin_search();
  require(cut.verdict() == EngineVerdict{});
  return 0;
}
