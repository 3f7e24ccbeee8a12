// [SECTION] Small readers: numbers, moves, evaluations
// [SECTION] Lines
// [SECTION] INFO blocks
// [SECTION] MESSAGE lines
// [SECTION] Commands
#include "core/engine_protocol.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace morvane {

namespace {

// Rapfi, Yixin and Embryo turn their evaluation into a winning rate with this scale.
constexpr double kEvalScale = 200.0;

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Splits off the first word; `text` keeps the rest.
std::string_view next_word(std::string_view& text) {
  text = trimmed(text);
  const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

bool starts_with_word(std::string_view text, std::string_view word) {
  if (!text.starts_with(word)) return false;
  return text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == '\t';
}

template <class T>
std::optional<T> number_of(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc{} || at != end || text.empty()) return std::nullopt;
  return value;
}

std::optional<double> real_of(std::string_view text) {
  // from_chars for doubles is missing from some standard libraries we build with.
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  double value = 0;
  bool digits = false;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, digits = true) value = value * 10 + (text[at] - '0');
  if (at < text.size() && text[at] == '.') {
    double scale = 0.1;
    for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10, digits = true) {
      value += scale * (text[at] - '0');
    }
  }
  if (!digits || at != text.size()) return std::nullopt;
  return negative ? -value : value;
}

// "123", "1.5K", "12M": counts as engines print them for people.
std::optional<std::uint64_t> count_of(std::string_view text) {
  double scale = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'K': case 'k': scale = 1e3; break;
      case 'M': case 'm': scale = 1e6; break;
      case 'G': case 'g': scale = 1e9; break;
      case 'T': case 't': scale = 1e12; break;
      default: break;
    }
  }
  if (scale != 1) text.remove_suffix(1);
  const auto value = real_of(text);
  if (!value || *value < 0 || *value * scale > 1.8e19) return std::nullopt;
  return static_cast<std::uint64_t>(*value * scale + 0.5);
}

int percent_of_rate(double rate) {
  return std::clamp(static_cast<int>(std::lround(rate * 100.0)), 0, 100);
}

// "12-20" (depth and selective depth) or "12".
std::optional<int> depth_of(std::string_view text) {
  return number_of<int>(text.substr(0, std::min(text.find('-'), text.size())));
}

std::vector<Point> moves_of(std::string_view text, bool& all_read) {
  std::vector<Point> moves;
  all_read = true;
  for (std::string_view word = next_word(text); !word.empty(); word = next_word(text)) {
    const auto move = parse_engine_move(word);
    if (!move) {
      all_read = false;
      break;
    }
    moves.push_back(*move);
  }
  return moves;
}

bool has_control_bytes(std::string_view line) {
  return std::any_of(line.begin(), line.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7F;
  });
}

// The value of `key="..."` (or of an unquoted `key=...` up to the next comma) in an ABOUT
// answer; none when the line has no such key.
std::optional<std::string_view> about_value(std::string_view line, std::string_view key) {
  for (std::size_t at = line.find(key); at != std::string_view::npos; at = line.find(key, at + 1)) {
    const bool word_start = at == 0 || line[at - 1] == ' ' || line[at - 1] == ',' || line[at - 1] == '\t';
    if (!word_start || line.substr(at + key.size(), 1) != "=") continue;
    std::string_view value = line.substr(at + key.size() + 1);
    if (value.starts_with('"')) {
      value.remove_prefix(1);
      return value.substr(0, value.find('"'));
    }
    return trimmed(value.substr(0, value.find(',')));
  }
  return std::nullopt;
}

// "Rapfi 0.43.02": the name, and the version's first word (engines add their compiler and
// processor to it).
std::string about_name(std::string_view line) {
  std::string name(trimmed(about_value(line, "name").value_or("")));
  std::string_view version = about_value(line, "version").value_or("");
  const std::string_view first = next_word(version);
  if (!first.empty()) name.append(name.empty() ? "" : " ").append(first);
  return name;
}

int eval_order(const EngineEval& eval) {
  switch (eval.kind) {
    case EngineEval::Kind::Win: return 2;
    case EngineEval::Kind::Chance: return 1;
    case EngineEval::Kind::Loss: break;
  }
  return 0;
}

}  // namespace

bool better_for_side_to_move(const EngineEval& a, const EngineEval& b) {
  if (eval_order(a) != eval_order(b)) return eval_order(a) > eval_order(b);
  switch (a.kind) {
    case EngineEval::Kind::Win: return a.moves < b.moves;
    case EngineEval::Kind::Loss: return a.moves > b.moves;
    case EngineEval::Kind::Chance: break;
  }
  return a.percent > b.percent;
}

// [SECTION] Small readers: numbers, moves, evaluations

std::optional<EngineEval> parse_engine_eval(std::string_view text) {
  using Kind = EngineEval::Kind;
  if (text.size() >= 2 && (text[0] == '+' || text[0] == '-') && (text[1] == 'M' || text[1] == 'm')) {
    const bool win = text[0] == '+';
    const std::string_view plies_text = text.substr(2);
    int plies = 0;
    if (plies_text != "*") {
      const auto parsed = number_of<int>(plies_text);
      if (!parsed || *parsed < 0 || *parsed > 100000) return std::nullopt;
      plies = *parsed;
    }
    // A win in n plies takes the winner's moves 1, 3, ..., n; a loss in n plies leaves the
    // loser n / 2 moves of its own.
    return EngineEval{win ? Kind::Win : Kind::Loss, win ? (plies + 1) / 2 : plies / 2, win ? 100 : 0};
  }
  const auto value = number_of<int>(text.starts_with('+') ? text.substr(1) : text);
  if (!value) return std::nullopt;
  return EngineEval{Kind::Chance, 0, percent_of_rate(1.0 / (1.0 + std::exp(-*value / kEvalScale)))};
}

std::optional<Point> parse_engine_move(std::string_view text) {
  if (const std::size_t comma = text.find(','); comma != std::string_view::npos) {
    const auto x = number_of<int>(text.substr(0, comma));
    const auto y = number_of<int>(text.substr(comma + 1));
    if (!x || !y || !Point::on_board(*x, *y)) return std::nullopt;
    return Point::at(*x, *y);
  }
  if (text.size() < 2) return std::nullopt;
  const char letter = text[0];
  int x = -1;
  if (letter >= 'A' && letter <= 'Z') x = letter - 'A';
  if (letter >= 'a' && letter <= 'z') x = letter - 'a';
  const auto row = number_of<int>(text.substr(1));
  if (!row || !Point::on_board(x, *row - 1)) return std::nullopt;
  return Point::at(x, *row - 1);
}

// [SECTION] Lines

std::vector<EngineEvent> EngineReader::feed(std::string_view bytes) {
  std::vector<EngineEvent> events;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    if (!overlong_) {
      if (partial_.size() + piece.size() > kLongestLine) {
        overlong_ = true;
        partial_.clear();
        events.push_back({EngineEvent::Kind::Garbled, {}, "a line without end"});
      } else {
        partial_.append(piece);
      }
    }
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
    if (!overlong_) {
      std::string_view line = partial_;
      if (line.ends_with('\r')) line.remove_suffix(1);
      read_line(line, events);
    }
    partial_.clear();
    overlong_ = false;
  }
  return events;
}

void EngineReader::begin_search() {
  verdict_ = EngineVerdict{};
  ranks_.clear();
  block_ = InfoBlock{};
  detailed_ = false;
}

void EngineReader::read_line(std::string_view line, std::vector<EngineEvent>& events) {
  using Kind = EngineEvent::Kind;
  if (has_control_bytes(line)) {
    events.push_back({Kind::Garbled, {}, std::string(line.substr(0, 80))});
    return;
  }
  line = trimmed(line);
  std::string_view rest = line;
  const std::string_view head = next_word(rest);
  rest = trimmed(rest);
  bool changed = false;
  if (head == "OK") {
    events.push_back({Kind::Ok, {}, {}});
  } else if (head == "ERROR") {
    events.push_back({Kind::Error, {}, std::string(rest)});
  } else if (head == "UNKNOWN") {
    events.push_back({Kind::Unknown, {}, std::string(rest)});
  } else if (head == "MESSAGE") {
    changed = read_message(rest);
  } else if (head == "INFO") {
    changed = read_info(rest);
  } else if (line.find(',') != std::string_view::npos && rest.empty() && !line.empty() && line[0] >= '0' && line[0] <= '9') {
    // A move answer: anything that looks like one but is off the board is not the protocol.
    if (const auto move = parse_engine_move(line)) {
      verdict_.final = true;
      verdict_.played = *move;
      events.push_back({Kind::Move, *move, {}});
    } else {
      events.push_back({Kind::Garbled, {}, std::string(line.substr(0, 80))});
    }
  } else if (about_value(line, "name")) {
    events.push_back({Kind::About, {}, about_name(line)});
  }
  // DEBUG, FORBID, SWAP and banners say nothing we use.
  if (changed) events.push_back({Kind::Verdict, {}, {}});
}

bool EngineReader::put_line(std::size_t index, EngineLine line) {
  if (line.pv.empty() || index >= kMostLines) return false;
  line.move = line.pv.front();
  if (ranks_.size() <= index) ranks_.resize(index + 1);
  // Between two depths the ranks shift: a move now told at this rank may still stand at
  // the rank it held before, and that older word goes.
  for (std::size_t other = 0; other < ranks_.size(); ++other) {
    if (other != index && ranks_[other] && ranks_[other]->move == line.move) ranks_[other].reset();
  }
  ranks_[index] = std::move(line);
  publish();
  return true;
}

void EngineReader::publish() {
  verdict_.lines.clear();
  for (const auto& rank : ranks_) {
    if (rank) verdict_.lines.push_back(*rank);
  }
  std::stable_sort(verdict_.lines.begin(), verdict_.lines.end(),
                   [](const EngineLine& a, const EngineLine& b) { return better_for_side_to_move(a.eval, b.eval); });
}

// [SECTION] INFO blocks
//
// "INFO PV <i>" opens the block of the i-th best line (from 0), "INFO PV DONE" closes it;
// in between come DEPTH, NODES, SPEED, EVAL, WINRATE, BESTLINE ("x,y x,y ...") and others.

bool EngineReader::read_info(std::string_view rest) {
  const std::string_view key = next_word(rest);
  const std::string_view value = trimmed(rest);
  if (key == "PV") {
    if (value == "DONE") {
      if (block_.index < 0) return false;
      EngineLine line = std::move(block_.line);
      if (block_.winrate && line.eval.kind == EngineEval::Kind::Chance) line.eval.percent = percent_of_rate(*block_.winrate);
      const bool complete = block_.has_eval;
      const auto index = static_cast<std::size_t>(block_.index);
      block_ = InfoBlock{};
      if (!complete) return false;
      detailed_ = true;
      return put_line(index, std::move(line));
    }
    block_ = InfoBlock{};
    if (const auto index = number_of<int>(value); index && *index >= 0) block_.index = *index;
    return false;
  }
  if (key == "NUMPV") {
    // The engine says how many lines it keeps: fewer than asked when few moves are left.
    if (const auto count = number_of<int>(value); count && *count > 0 && ranks_.size() > static_cast<std::size_t>(*count)) {
      ranks_.resize(static_cast<std::size_t>(*count));
      publish();
      return true;
    }
    return false;
  }
  if (block_.index < 0) return false;  // the engine's own INFO words outside a block
  EngineLine& line = block_.line;
  if (key == "DEPTH") {
    if (const auto depth = number_of<int>(value)) line.depth = *depth;
  } else if (key == "NODES" || key == "TOTALNODES") {
    if (const auto nodes = number_of<std::uint64_t>(value); nodes && (key == "TOTALNODES" || line.nodes == 0)) line.nodes = *nodes;
  } else if (key == "SPEED") {
    if (const auto speed = number_of<std::uint64_t>(value)) line.speed = *speed;
  } else if (key == "EVAL") {
    if (const auto eval = parse_engine_eval(value)) {
      line.eval = *eval;
      block_.has_eval = true;
    }
  } else if (key == "WINRATE") {
    if (const auto rate = real_of(value); rate && *rate >= 0 && *rate <= 1) block_.winrate = *rate;
  } else if (key == "BESTLINE") {
    bool all_read = false;
    line.pv = moves_of(value, all_read);
  }
  return false;
}

// [SECTION] MESSAGE lines

bool EngineReader::read_message(std::string_view text) {
  if (detailed_ || starts_with_word(text, "REALTIME")) return false;
  bool all_read = false;
  // "Depth 12-20 | Eval 153 | Time 1.2s | H8 I9 ..." (the best line) and
  // "(2) -40 | 11-18 | H8 J10 ..." (one of several).
  if (starts_with_word(text, "Depth") || (text.starts_with('(') && text.find(") ") != std::string_view::npos)) {
    std::vector<std::string_view> fields;
    for (std::size_t bar = text.find('|'); ; bar = text.find('|')) {
      fields.push_back(trimmed(text.substr(0, bar)));
      if (bar == std::string_view::npos) break;
      text.remove_prefix(bar + 1);
    }
    EngineLine line;
    std::size_t index = 0;
    std::optional<EngineEval> eval;
    if (fields.front().starts_with('(')) {
      if (fields.size() < 3) return false;
      std::string_view first = fields[0].substr(1);
      const auto rank = number_of<int>(first.substr(0, first.find(')')));
      if (!rank || *rank < 1) return false;
      index = static_cast<std::size_t>(*rank - 1);
      eval = parse_engine_eval(trimmed(first.substr(first.find(')') + 1)));
      const auto depth = depth_of(fields[1]);
      if (!depth) return false;
      line.depth = *depth;
    } else {
      std::string_view depth_field = fields[0];
      next_word(depth_field);
      const auto depth = depth_of(trimmed(depth_field));
      if (!depth || fields.size() < 3) return false;
      line.depth = *depth;
      for (std::string_view field : fields) {
        if (starts_with_word(field, "Eval")) {
          next_word(field);
          eval = parse_engine_eval(trimmed(field));
        }
      }
      // The best line's speed and nodes stay as the last end of search told them.
      if (!ranks_.empty() && ranks_.front()) {
        line.nodes = ranks_.front()->nodes;
        line.speed = ranks_.front()->speed;
      }
    }
    if (!eval) return false;
    line.eval = *eval;
    line.pv = moves_of(fields.back(), all_read);
    if (!all_read) return false;
    return put_line(index, std::move(line));
  }
  // "Speed 1.2M | Depth 12-20 | Eval 153 | Node 12M | Time 3.0s": the end of a search.
  if (starts_with_word(text, "Speed")) {
    std::optional<std::uint64_t> speed, nodes;
    for (std::size_t bar = 0; bar != std::string_view::npos;) {
      bar = text.find('|');
      std::string_view field = trimmed(text.substr(0, bar));
      if (bar != std::string_view::npos) text.remove_prefix(bar + 1);
      const std::string_view name = next_word(field);
      if (name == "Speed") speed = count_of(trimmed(field));
      if (name == "Node") nodes = count_of(trimmed(field));
    }
    if (!speed && !nodes) return false;
    for (auto& rank : ranks_) {
      if (!rank) continue;
      if (speed) rank->speed = *speed;
      if (nodes) rank->nodes = *nodes;
    }
    publish();
    return !verdict_.lines.empty();
  }
  // "depth 12-20 [multipv 2] ev -40 n 1.2M n/ms 850 tm 1000 pv H8 J10 ...".
  if (starts_with_word(text, "depth")) {
    EngineLine line;
    std::size_t index = 0;
    std::optional<EngineEval> eval;
    for (std::string_view key = next_word(text); !key.empty(); key = next_word(text)) {
      if (key == "pv") {
        line.pv = moves_of(text, all_read);
        break;
      }
      const std::string_view value = next_word(text);
      if (key == "depth") {
        if (const auto depth = depth_of(value)) line.depth = *depth;
      } else if (key == "multipv") {
        if (const auto rank = number_of<int>(value); rank && *rank >= 1) index = static_cast<std::size_t>(*rank - 1);
      } else if (key == "ev") {
        eval = parse_engine_eval(value);
      } else if (key == "n") {
        if (const auto nodes = count_of(value)) line.nodes = *nodes;
      } else if (key == "n/ms") {
        if (const auto speed = count_of(value)) line.speed = *speed * 1000;
      }
    }
    if (!eval || !all_read) return false;
    line.eval = *eval;
    return put_line(index, std::move(line));
  }
  return false;
}

// [SECTION] Commands

std::string engine_start_command() { return "START 15\n"; }

std::string engine_settings_commands(int threads, int hash_mb, int time_ms) {
  std::string out = "INFO rule 4\n";
  out += "INFO thread_num " + std::to_string(std::max(threads, 1)) + "\n";
  // Engines that read hash_size take it in KiB.
  out += "INFO hash_size " + std::to_string(std::max(hash_mb, 1) * 1024LL) + "\n";
  out += "INFO timeout_match 0\n";
  out += "INFO timeout_turn " + std::to_string(time_ms > 0 ? time_ms : kEngineUnlimitedTurnMs) + "\n";
  out += "YXSHOWINFO\n";
  // The INFO blocks carry raw moves and a winning rate; engines without them ignore this.
  out += "INFO show_detail 2\n";
  return out;
}

std::string engine_position_commands(const std::vector<Point>& moves, int nbest) {
  // The engine plays next: its stones (1) and its opponent's (2) alternate, the last
  // stone being the opponent's.
  std::string out = "YXBOARD\n";
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const bool opponents = (moves.size() - 1 - i) % 2 == 0;
    out += std::to_string(moves[i].x()) + "," + std::to_string(moves[i].y()) + (opponents ? ",2\n" : ",1\n");
  }
  out += "DONE\n";
  out += "YXNBEST " + std::to_string(std::clamp(nbest, 1, 5)) + "\n";
  return out;
}

std::string engine_about_command() { return "ABOUT\n"; }
std::string engine_stop_command() { return "YXSTOP\n"; }
std::string engine_end_command() { return "END\n"; }

}  // namespace morvane
