// [SECTION] A small XML scanner
// [SECTION] RenjuNet's elements
//
// RenjuNet database files: XML with, under the root, <countries>, <cities>, <rules>,
// <players> (id, name, surname, ...), <tournaments> (id, name, start, ...) and <games>,
// whose every <game> names its tournament, round, players (by id) and Black's score
// (`bresult`: 1, 0.5, 0, or empty when unknown) in attributes and holds one <move>
// element: the moves as board names separated by spaces ("h8 i9 j10"). Real files are
// tens of megabytes and some hold bytes that are not UTF-8, so the file is decoded as
// UTF-8 with U+FFFD for those whatever it declares, and the scanner reads only as much XML
// as these files use: elements found by name anywhere, in document order, attributes,
// character references, comments, CDATA, and declarations skipped.
#include <charconv>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/utf8.h"
#include "formats/game_lines.h"
#include "formats/game_readers.h"

namespace morvane {
namespace {

// [SECTION] A small XML scanner

struct Attribute {
  std::string_view name;
  std::string_view raw_value;  // character references not yet replaced
};

struct Tag {
  std::string_view name;
  bool closing = false;      // </name>
  bool self_closing = false; // <name/>
  std::vector<Attribute> attributes;
};

void append_reference(std::string& out, std::string_view entity) {
  if (entity == "amp") return out.push_back('&');
  if (entity == "lt") return out.push_back('<');
  if (entity == "gt") return out.push_back('>');
  if (entity == "quot") return out.push_back('"');
  if (entity == "apos") return out.push_back('\'');
  if (entity.size() > 1 && entity[0] == '#') {
    const bool hex = entity[1] == 'x' || entity[1] == 'X';
    const std::string_view digits = entity.substr(hex ? 2 : 1);
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
    if (error == std::errc{} && end == digits.data() + digits.size() && !digits.empty()) {
      const bool scalar = value != 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
      return append_utf8(out, scalar ? static_cast<char32_t>(value) : kReplacementCharacter);
    }
  }
  out.push_back('&');  // not a reference: kept as written
  out.append(entity);
  out.push_back(';');
}

std::string unescape(std::string_view raw) {
  if (raw.find('&') == std::string_view::npos) return std::string(raw);
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '&') {
      out.push_back(raw[i]);
      continue;
    }
    const std::size_t semicolon = raw.find(';', i + 1);
    if (semicolon == std::string_view::npos || semicolon - i > 12) {
      out.push_back('&');
      continue;
    }
    append_reference(out, raw.substr(i + 1, semicolon - i - 1));
    i = semicolon;
  }
  return out;
}

bool is_name_char(char c) { return !game_lines::is_space(c) && c != '/' && c != '>' && c != '=' && c != '<'; }

class XmlScanner {
 public:
  explicit XmlScanner(std::string_view text) : text_(text) {}

  // The next tag, with the character data before it in `text_before`; null at the end.
  // The tag stays valid until the next call (one tag is filled again and again, so that
  // its attributes are not allocated anew for every element of a large file).
  const Tag* next(std::string_view& text_before) {
    while (pos_ < text_.size()) {
      const std::size_t open = text_.find('<', pos_);
      text_before = text_.substr(pos_, open == std::string_view::npos ? std::string_view::npos : open - pos_);
      if (open == std::string_view::npos) {
        pos_ = text_.size();
        return nullptr;
      }
      pos_ = open + 1;
      const std::string_view rest = text_.substr(pos_);
      if (rest.starts_with("!--")) {
        skip_past("-->");
        continue;
      }
      if (rest.starts_with("![CDATA[")) {
        const std::size_t end = text_.find("]]>", pos_);
        cdata_ = text_.substr(pos_ + 8, end == std::string_view::npos ? std::string_view::npos : end - pos_ - 8);
        skip_past("]]>");
        continue;
      }
      if (rest.starts_with('?')) {
        skip_past("?>");
        continue;
      }
      if (rest.starts_with('!')) {
        skip_declaration();
        continue;
      }
      read_tag();
      return &tag_;
    }
    text_before = {};
    return nullptr;
  }

  // The CDATA section met since the last call, if any (its text counts as character data).
  std::string_view take_cdata() { return std::exchange(cdata_, {}); }

 private:
  void skip_past(std::string_view end) {
    const std::size_t found = text_.find(end, pos_);
    pos_ = found == std::string_view::npos ? text_.size() : found + end.size();
  }

  // <!DOCTYPE ...> may hold an internal subset in brackets, with '>' inside.
  void skip_declaration() {
    int depth = 0;
    for (; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (c == '[') ++depth;
      if (c == ']') --depth;
      if (c == '>' && depth <= 0) {
        ++pos_;
        return;
      }
    }
  }

  void skip_spaces() {
    while (pos_ < text_.size() && game_lines::is_space(text_[pos_])) ++pos_;
  }

  std::string_view read_name() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && is_name_char(text_[pos_])) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  void read_tag() {
    Tag& tag = tag_;
    tag.closing = tag.self_closing = false;
    tag.attributes.clear();
    if (pos_ < text_.size() && text_[pos_] == '/') {
      tag.closing = true;
      ++pos_;
    }
    tag.name = read_name();
    while (pos_ < text_.size()) {
      skip_spaces();
      if (pos_ >= text_.size()) break;
      const char c = text_[pos_];
      if (c == '>') {
        ++pos_;
        break;
      }
      if (c == '/') {
        tag.self_closing = true;
        ++pos_;
        continue;
      }
      if (c == '<') break;  // a tag left open: the next one starts here
      const std::string_view name = read_name();
      if (name.empty()) {
        ++pos_;
        continue;
      }
      skip_spaces();
      if (pos_ >= text_.size() || text_[pos_] != '=') {
        tag.attributes.push_back({name, {}});
        continue;
      }
      ++pos_;
      skip_spaces();
      if (pos_ < text_.size() && (text_[pos_] == '"' || text_[pos_] == '\'')) {
        const char quote = text_[pos_++];
        const std::size_t end = text_.find(quote, pos_);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        tag.attributes.push_back({name, text_.substr(pos_, stop - pos_)});
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else {
        tag.attributes.push_back({name, read_name()});  // unquoted, as lenient readers take it
      }
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string_view cdata_;
  Tag tag_;
};

std::string attribute(const Tag& tag, std::string_view name) {
  for (const Attribute& a : tag.attributes) {
    if (a.name == name) return unescape(a.raw_value);
  }
  return {};
}

// [SECTION] RenjuNet's elements

struct Tournament {
  std::string name;
  std::string start;
};

struct GameEntry {
  std::string tournament;
  std::string round;
  std::string black;
  std::string white;
  std::string bresult;
  std::string moves;
};

// Black's score by value: 1 (or 1.0), 0.5, 0; anything else, empty included, is none.
GameResult result_of(std::string_view bresult) {
  const std::string_view value = game_lines::trim(bresult);
  double score = -1;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), score);
  if (value.empty() || error != std::errc{} || end != value.data() + value.size()) return GameResult::Unknown;
  if (score == 1.0) return GameResult::BlackWon;
  if (score == 0.5) return GameResult::Draw;
  if (score == 0.0) return GameResult::WhiteWon;
  return GameResult::Unknown;
}

// "h8": a column letter a..o (either case) and a row 1..15 from the bottom; none else.
std::optional<Coord> board_name(std::string_view token) {
  if (token.size() < 2 || token.size() > 3) return std::nullopt;
  const char letter = static_cast<char>(token[0] | 0x20);
  if (letter < 'a' || letter >= 'a' + kBoardSize) return std::nullopt;
  int row = 0;
  const auto [end, error] = std::from_chars(token.data() + 1, token.data() + token.size(), row);
  if (error != std::errc{} || end != token.data() + token.size() || row < 1 || row > kBoardSize) return std::nullopt;
  return Coord{letter - 'a', kBoardSize - row};
}

void play_moves(std::string_view moves, GameBuilder& builder) {
  std::uint32_t line = kGameStart;
  std::size_t pos = 0;
  while (pos < moves.size()) {
    while (pos < moves.size() && game_lines::is_space(moves[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < moves.size() && !game_lines::is_space(moves[pos])) ++pos;
    if (pos == start) break;
    const std::optional<Coord> at = board_name(moves.substr(start, pos - start));
    line = at ? builder.play(line, at->x, at->y) : builder.off_board(line);
    if (line == GameBuilder::kCutLine) break;
  }
}

}  // namespace

GameFileGames read_rif_games(std::string_view bytes) {
  std::string text;
  append_replacing_malformed(text, bytes);
  XmlScanner scanner(text);
  std::unordered_map<std::string, std::string> players;
  std::unordered_map<std::string, Tournament> tournaments;
  std::vector<GameEntry> entries;
  bool in_game = false;
  bool in_move = false;
  bool moves_taken = false;
  std::string_view before;
  while (const Tag* tag = scanner.next(before)) {
    if (in_move) {
      entries.back().moves += unescape(before);
      entries.back().moves += scanner.take_cdata();
    }
    scanner.take_cdata();
    if (tag->name == "player" && !tag->closing) {
      players[attribute(*tag, "id")] = full_name(attribute(*tag, "name"), attribute(*tag, "surname"));
    } else if (tag->name == "tournament" && !tag->closing) {
      tournaments[attribute(*tag, "id")] = {clean_fact(attribute(*tag, "name")), clean_fact(attribute(*tag, "start"))};
    } else if (tag->name == "game") {
      if (tag->closing) {
        in_game = in_move = false;
        continue;
      }
      entries.push_back({attribute(*tag, "tournament"), clean_fact(attribute(*tag, "round")), attribute(*tag, "black"),
                         attribute(*tag, "white"), attribute(*tag, "bresult"), {}});
      in_game = !tag->self_closing;
      moves_taken = false;
    } else if (tag->name == "move" && in_game) {
      if (tag->closing) {
        if (in_move) moves_taken = true;
        in_move = false;
      } else if (!moves_taken && !tag->self_closing) {
        in_move = true;
      }
    }
  }

  GameFileGames out;
  GameBuilder builder;
  out.games.reserve(entries.size());
  const auto find_player = [&](const std::string& id) {
    const auto found = players.find(id);
    return found == players.end() ? std::string() : found->second;
  };
  for (GameEntry& entry : entries) {
    play_moves(entry.moves, builder);
    GameFacts facts;
    facts.black = find_player(entry.black);
    facts.white = find_player(entry.white);
    if (const auto found = tournaments.find(entry.tournament); found != tournaments.end()) {
      facts.event = found->second.name;
      facts.date = found->second.start;
    }
    facts.round = std::move(entry.round);
    out.take(builder.finish(std::move(facts), result_of(entry.bresult)));
  }
  return out;
}

}  // namespace morvane
