// [SECTION] Property values
// [SECTION] Nodes
// [SECTION] Game trees
//
// SGF game records: a file may hold a collection of games, each a tree of nodes whose
// variations become branches. Renju files say GM[4], files made for Go programs GM[1]
// (also when GM is missing); both are read when the board is 15x15 (SZ[15], SZ[15:15] or
// no SZ). B[] and W[] are moves, two letters a..o for the column and the row from the top
// left; B[] and B[tt] pass, and any other value lies off the board. Set-up stones (AB, AW)
// in a game's first node are its first moves, alternately Black and White, when their
// counts allow it. The first node gives the facts (PB, PW, EV, RO, DT, RE) and names the
// text encoding (CA, UTF-8 when it names none); the file is decoded in the encoding its
// first game's first node names before anything is parsed, so that a trail byte of a
// double-byte character is never taken for a bracket or an escape.
#include <string>
#include <vector>

#include "core/text_encoding_guess.h"
#include "core/utf8.h"
#include "formats/game_readers.h"

namespace morvane {
namespace {

// [SECTION] Property values

struct Property {
  std::string ident;                // upper-case letters only, as older files' "GaMe" reads GM
  std::vector<std::string> values;  // escapes resolved, line breaks as LF
};

class SgfScanner {
 public:
  explicit SgfScanner(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }
  void step() { ++pos_; }

  void skip_spaces() {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
  }

  // A property at the current letter; its values follow, possibly after white space.
  Property property() {
    Property p;
    while (pos_ < text_.size() && is_letter(text_[pos_])) {
      if (text_[pos_] >= 'A' && text_[pos_] <= 'Z') p.ident.push_back(text_[pos_]);
      ++pos_;
    }
    skip_spaces();
    while (pos_ < text_.size() && text_[pos_] == '[') {
      ++pos_;
      p.values.push_back(value());
      skip_spaces();
    }
    return p;
  }

 private:
  static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
  static bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

  // CR LF, LF CR, CR or LF at pos_: its length, else 0.
  std::size_t line_break_length() const {
    const char c = text_[pos_];
    if (c != '\r' && c != '\n') return 0;
    if (pos_ + 1 < text_.size() && (text_[pos_ + 1] == '\r' || text_[pos_ + 1] == '\n') && text_[pos_ + 1] != c) return 2;
    return 1;
  }

  // Up to the closing ']': '\' takes the next character as it is, and before a line break
  // removes it; every other line break becomes one LF.
  std::string value() {
    std::string out;
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == ']') {
        ++pos_;
        break;
      }
      if (c == '\\') {
        ++pos_;
        if (pos_ >= text_.size()) break;
        const std::size_t soft_break = line_break_length();
        if (soft_break > 0) {
          pos_ += soft_break;
        } else {
          out.push_back(text_[pos_++]);
        }
        continue;
      }
      const std::size_t line_break = line_break_length();
      if (line_break > 0) {
        out.push_back('\n');
        pos_ += line_break;
        continue;
      }
      out.push_back(c);
      ++pos_;
    }
    return out;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// [SECTION] Nodes

using Node = std::vector<Property>;

const Property* find(const Node& node, std::string_view ident) {
  for (const Property& p : node) {
    if (p.ident == ident) return &p;
  }
  return nullptr;
}

std::string first_value(const Node& node, std::string_view ident) {
  const Property* p = find(node, ident);
  return p != nullptr && !p->values.empty() ? p->values.front() : std::string();
}

// Reads the properties of one node, up to the next ';', '(' or ')'.
Node read_node(SgfScanner& scanner) {
  Node node;
  while (true) {
    scanner.skip_spaces();
    if (scanner.at_end()) break;
    const char c = scanner.peek();
    if (c == ';' || c == '(' || c == ')') break;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      Property p = scanner.property();
      if (!p.ident.empty()) node.push_back(std::move(p));
      continue;
    }
    scanner.step();  // a stray character: leniently passed over
  }
  return node;
}

enum class MoveValue { Point, Pass, OffBoard };

MoveValue move_value(std::string_view value, Coord& at) {
  if (value.empty() || value == "tt") return MoveValue::Pass;
  const auto column = [](char c) { return c >= 'a' && c < 'a' + kBoardSize; };
  if (value.size() != 2 || !column(value[0]) || !column(value[1])) return MoveValue::OffBoard;
  at = {value[0] - 'a', value[1] - 'a'};
  return MoveValue::Point;
}

std::uint32_t play_value(GameBuilder& builder, std::uint32_t parent, std::string_view value) {
  Coord at;
  switch (move_value(value, at)) {
    case MoveValue::Point: return builder.play(parent, at.x, at.y);
    case MoveValue::Pass: return builder.pass(parent);
    case MoveValue::OffBoard: break;
  }
  return builder.off_board(parent);
}

GameResult result_of(std::string_view re) {
  if (re.starts_with("B+")) return GameResult::BlackWon;
  if (re.starts_with("W+")) return GameResult::WhiteWon;
  if (re == "0") return GameResult::Draw;
  if (re.size() == 4 && (re[0] | 0x20) == 'd' && (re[1] | 0x20) == 'r' && (re[2] | 0x20) == 'a' && (re[3] | 0x20) == 'w') {
    return GameResult::Draw;
  }
  return GameResult::Unknown;
}

// "15", "15:15" or nothing is the Renju board; otherwise the size, as "19×19".
std::optional<std::string> other_board_size(const Node& root) {
  const Property* size = find(root, "SZ");
  if (size == nullptr || size->values.empty()) return std::nullopt;
  const std::string& value = size->values.front();
  if (value == "15" || value == "15:15") return std::nullopt;
  const std::size_t colon = value.find(':');
  if (colon == std::string::npos) return value + "\xC3\x97" + value;
  return value.substr(0, colon) + "\xC3\x97" + value.substr(colon + 1);
}

// [SECTION] Game trees

struct Skip {
  SkipReason reason;
  std::string detail;
};

class GameReader {
 public:
  explicit GameReader(GameFileGames& out) : out_(out) {}

  void open() {
    if (depth_++ == 0) start_game();
    parents_.push_back(line_);
  }

  void close() {
    if (depth_ == 0) return;  // a stray ')'
    line_ = parents_.back();
    parents_.pop_back();
    if (--depth_ == 0) finish_game();
  }

  void node(const Node& node) {
    if (depth_ == 0 || skip_) return;
    if (first_node_) {
      first_node_ = false;
      root(node);
      if (skip_) return;
    } else if (find(node, "AB") != nullptr || find(node, "AW") != nullptr) {
      skip_ = Skip{SkipReason::SetupStones, {}};
      return;
    }
    std::uint32_t move = kNoMove;
    for (const Property& p : node) {
      if ((p.ident == "B" || p.ident == "W") && !p.values.empty()) {
        move = line_ = play_value(builder_, line_, p.values.front());
        break;
      }
    }
    if (move == kNoMove || move == GameBuilder::kCutLine) return;  // a move-less node's comment goes
    for (const Property& p : node) {
      if (p.ident == "C" && !p.values.empty()) builder_.comment(move, p.values.front());
    }
  }

  void finish_open_game() {
    if (depth_ > 0) {
      depth_ = 1;
      parents_.resize(1);
      close();
    }
  }

 private:
  static constexpr std::uint32_t kNoMove = 0xFFFFFFFD;

  void start_game() {
    builder_ = GameBuilder();
    parents_.clear();
    line_ = kGameStart;
    first_node_ = true;
    skip_.reset();
    facts_ = {};
    result_ = GameResult::Unknown;
  }

  void root(const Node& node) {
    const std::string game_type = first_value(node, "GM");
    if (find(node, "GM") != nullptr && game_type != "1" && game_type != "4") {
      skip_ = Skip{SkipReason::GameType, "GM[" + game_type + "]"};
      return;
    }
    if (std::optional<std::string> size = other_board_size(node)) {
      skip_ = Skip{SkipReason::BoardSize, std::move(*size)};
      return;
    }
    const Property* black = find(node, "AB");
    const Property* white = find(node, "AW");
    const std::size_t blacks = black != nullptr ? black->values.size() : 0;
    const std::size_t whites = white != nullptr ? white->values.size() : 0;
    if (blacks != whites && blacks != whites + 1) {
      skip_ = Skip{SkipReason::SetupStones, {}};
      return;
    }
    for (std::size_t i = 0; i < blacks; ++i) {
      line_ = play_value(builder_, line_, black->values[i]);
      if (i < whites) line_ = play_value(builder_, line_, white->values[i]);
    }
    facts_.black = clean_fact(first_value(node, "PB"));
    facts_.white = clean_fact(first_value(node, "PW"));
    facts_.event = clean_fact(first_value(node, "EV"));
    facts_.round = clean_fact(first_value(node, "RO"));
    facts_.date = clean_fact(first_value(node, "DT"));
    result_ = result_of(clean_fact(first_value(node, "RE")));
  }

  void finish_game() {
    if (skip_) {
      out_.tally.skip(skip_->reason, skip_->detail);
      builder_ = GameBuilder();
      return;
    }
    out_.take(builder_.finish(std::move(facts_), result_));
  }

  GameFileGames& out_;
  GameBuilder builder_;
  std::vector<std::uint32_t> parents_;  // where each open '(' began
  std::uint32_t line_ = kGameStart;      // the move the next node continues
  std::size_t depth_ = 0;
  bool first_node_ = true;
  std::optional<Skip> skip_;
  GameFacts facts_;
  GameResult result_ = GameResult::Unknown;
};

// The CA of the file's first node, read from the bytes as they are: labels are ASCII.
std::optional<TextEncoding> declared_encoding(std::string_view bytes) {
  std::string text;
  append_replacing_malformed(text, bytes.substr(0, bytes.find(';', bytes.find(';') + 1)));
  SgfScanner scanner(text);
  while (!scanner.at_end() && scanner.peek() != ';') scanner.step();
  if (scanner.at_end()) return std::nullopt;
  scanner.step();
  const std::string label = first_value(read_node(scanner), "CA");
  if (label.empty()) return std::nullopt;
  return encoding_of_charset_label(label);
}

}  // namespace

GameFileGames read_sgf_games(std::string_view bytes) {
  const TextEncoding encoding = declared_encoding(bytes).value_or(TextEncoding::UTF8);
  const std::string text = encoding == TextEncoding::UTF8 ? [&] {
    std::string utf8;
    append_replacing_malformed(utf8, bytes);
    return utf8;
  }() : decode(bytes, charset_of(encoding));
  GameFileGames out;
  GameReader reader(out);
  SgfScanner scanner(text);
  bool any_game = false;
  while (true) {
    scanner.skip_spaces();
    if (scanner.at_end()) break;
    const char c = scanner.peek();
    if (c == '(') {
      any_game = true;
      scanner.step();
      reader.open();
    } else if (c == ')') {
      scanner.step();
      reader.close();
    } else if (c == ';') {
      scanner.step();
      reader.node(read_node(scanner));
    } else {
      scanner.step();  // text around the games, or stray characters inside one
    }
  }
  reader.finish_open_game();
  if (!any_game) ++out.tally.unreadable;
  return out;
}

}  // namespace morvane
