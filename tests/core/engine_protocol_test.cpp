#include "core/engine_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace morvane {
namespace {

using Kind = EngineEvent::Kind;
using EvalKind = EngineEval::Kind;

// Transcripts recorded from a real engine: what it wrote, byte for byte.
std::string transcript(const char* name) {
  std::ifstream in(std::string(MORVANE_SOURCE_DIR) + "/tests/core/engine_transcripts/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string without_info_lines(const std::string& text) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("INFO ")) out += line + "\n";
  }
  return out;
}

struct Fed {
  std::vector<EngineEvent> events;
  EngineVerdict verdict;
};

Fed feed_in_pieces(const std::string& bytes, std::size_t piece) {
  EngineReader reader;
  Fed fed;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    auto events = reader.feed(std::string_view(bytes).substr(at, piece));
    fed.events.insert(fed.events.end(), events.begin(), events.end());
  }
  fed.verdict = reader.verdict();
  return fed;
}

std::vector<Kind> kinds_without_verdicts(const std::vector<EngineEvent>& events) {
  std::vector<Kind> kinds;
  for (const EngineEvent& e : events) {
    if (e.kind != Kind::Verdict) kinds.push_back(e.kind);
  }
  return kinds;
}

struct ExpectedLine {
  Point move;
  EngineEval eval;
  int depth;
  std::uint64_t nodes;
  std::uint64_t speed;
  std::size_t pv_length;
};

struct TranscriptCase {
  const char* name;
  std::string bytes;
  std::vector<Kind> events;  // leaving out Verdict
  std::vector<ExpectedLine> lines;
  bool final;
};

TEST(EngineReader, RecordedTranscriptsReadTheSameInPiecesOfAnySize) {
  const std::string multipv = transcript("multipv.txt");
  const std::string win = transcript("win.txt");
  ASSERT_FALSE(multipv.empty());
  ASSERT_FALSE(win.empty());
  // Cut inside the line "INFO BESTLINE 6,7 7,6 ..." of the last block: an engine that died there.
  const std::size_t cut = multipv.rfind("INFO BESTLINE 6,7 7,6") + 20;
  const std::vector<TranscriptCase> cases = {
      {"two lines told in INFO blocks",
       multipv,
       {Kind::Ok, Kind::About, Kind::Move},
       {{Point::at(7, 9), {EvalKind::Chance, 0, 38}, 11, 13576, 234068, 11},
        {Point::at(6, 7), {EvalKind::Chance, 0, 38}, 11, 19604, 225333, 15}},
       true},
      {"the same told in MESSAGE lines only",
       without_info_lines(multipv),
       {Kind::Ok, Kind::About, Kind::Move},
       // The last "Depth" line is the first rank's latest word, lower than the second's:
       // the lines come by their evaluation. "Speed" ends the search.
       {{Point::at(6, 7), {EvalKind::Chance, 0, 38}, 11, 26000, 213000, 15},
        {Point::at(7, 9), {EvalKind::Chance, 0, 36}, 11, 26000, 213000, 2}},
       true},
      {"a win in three plies, twice",
       win,
       {Kind::Ok, Kind::Move, Kind::Move},
       {{Point::at(6, 7), {EvalKind::Win, 2, 100}, 6, 10, 10000, 1}},
       true},
      {"an engine that died inside a line",
       multipv.substr(0, cut),
       {Kind::Ok, Kind::About},
       // The second line of depth 10 was this move, now the first of depth 11.
       {{Point::at(7, 9), {EvalKind::Chance, 0, 38}, 11, 13576, 234068, 11}},
       false},
      {"errors", transcript("error.txt"), {Kind::Error, Kind::Ok, Kind::Error}, {}, false},
  };
  for (const TranscriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Fed whole = feed_in_pieces(c.bytes, c.bytes.size());
    EXPECT_EQ(kinds_without_verdicts(whole.events), c.events);
    ASSERT_EQ(whole.verdict.lines.size(), c.lines.size());
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      SCOPED_TRACE(i);
      const EngineLine& got = whole.verdict.lines[i];
      const ExpectedLine& want = c.lines[i];
      EXPECT_EQ(got.move, want.move);
      EXPECT_EQ(got.eval, want.eval);
      EXPECT_EQ(got.depth, want.depth);
      EXPECT_EQ(got.nodes, want.nodes);
      EXPECT_EQ(got.speed, want.speed);
      EXPECT_EQ(got.pv.size(), want.pv_length);
      ASSERT_FALSE(got.pv.empty());
      EXPECT_EQ(got.pv.front(), got.move);
    }
    EXPECT_EQ(whole.verdict.final, c.final);
    for (const std::size_t piece : {1u, 7u, 4096u}) {
      SCOPED_TRACE(piece);
      const Fed pieces = feed_in_pieces(c.bytes, piece);
      EXPECT_EQ(pieces.events, whole.events);
      EXPECT_EQ(pieces.verdict, whole.verdict);
    }
  }
}

TEST(EngineReader, WhatEachLineIs) {
  struct Case {
    std::string bytes;
    std::vector<EngineEvent> events;
  };
  const std::string overlong(EngineReader::kLongestLine + 10, 'x');
  const std::vector<Case> cases = {
      {"OK\r\n", {{Kind::Ok, {}, {}}}},
      {"  7,9  \n", {{Kind::Move, Point::at(7, 9), {}}}},
      {"ERROR Coord is not valid or empty.\n", {{Kind::Error, {}, "Coord is not valid or empty."}}},
      {"UNKNOWN YXFOO\n", {{Kind::Unknown, {}, "YXFOO"}}},
      // The name with the first word of the version (engines add their compiler to it).
      {"name=\"Rapfi\", version=\"0.43.02 (g++ 12.2.0 on Linux AVX2)\", author=\"x\"\n", {{Kind::About, {}, "Rapfi 0.43.02"}}},
      {"name=\"Embryo\"\n", {{Kind::About, {}, "Embryo"}}},
      {"name=pbrain-x, version=2\n", {{Kind::About, {}, "pbrain-x 2"}}},
      {"author=\"A rename=\", country=\"B\"\n", {}},
      // Words the protocol allows and we have no use for.
      {"MESSAGE REALTIME BEST 7,7\nMESSAGE Transposition table cleared.\nDEBUG x\nFORBID 0707.\nhello\n\n", {}},
      {"INFO MAX_THREAD_NUM 256\nINFO DEPTH 3\nINFO PV DONE\n", {}},
      // A block without its evaluation tells no line.
      {"INFO PV 0\nINFO DEPTH 3\nINFO BESTLINE 7,7\nINFO PV DONE\n", {}},
      {"15,3\n", {{Kind::Garbled, {}, "15,3"}}},
      {"7,7\x01\n", {{Kind::Garbled, {}, "7,7\x01"}}},
      {std::string("\0\0\xFF", 3) + "\n", {{Kind::Garbled, {}, std::string("\0\0\xFF", 3)}}},
      // Reported once, and the reader goes on with the next line.
      {overlong + "\nOK\n", {{Kind::Garbled, {}, "a line without end"}, {Kind::Ok, {}, {}}}},
      {"OK", {}},  // no line yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 60));
    EngineReader reader;
    EXPECT_EQ(reader.feed(c.bytes), c.events);
    EXPECT_TRUE(reader.verdict().lines.empty());
  }
}

TEST(EngineReader, ANewSearchForgetsTheLastAndFewerLinesThanBeforeAreKeptSo) {
  EngineReader reader;
  const std::string block = "INFO PV 1\nINFO DEPTH 4\nINFO EVAL 10\nINFO BESTLINE 7,7 8,8\nINFO PV DONE\n";
  EXPECT_EQ(kinds_without_verdicts(reader.feed(block)), std::vector<Kind>{});
  ASSERT_EQ(reader.verdict().lines.size(), 1u);  // the first is still to come
  reader.feed("INFO PV 0\nINFO NUMPV 1\n");
  EXPECT_TRUE(reader.verdict().lines.empty());
  reader.begin_search();
  EXPECT_EQ(reader.verdict(), EngineVerdict{});
  // The half-told block of the last search does not count in the new one.
  reader.feed("INFO EVAL 10\nINFO BESTLINE 7,7\nINFO PV DONE\n");
  EXPECT_TRUE(reader.verdict().lines.empty());
}

// While it searches, an engine tells its ranks one at a time, some still from the depth
// before: the verdict lists them by evaluation all the same, and the move it ends with is kept.
TEST(EngineReader, TheLinesComeByTheirEvaluationWhateverTheEnginesRanks) {
  EngineReader reader;
  reader.feed("MESSAGE (1) -134 | 7-12 | J6 H10\nMESSAGE (2) -31 | 7-10 | G9 J8\nMESSAGE (3) -M4 | 7-8 | H10 J8\n");
  std::vector<Point> moves;
  for (const EngineLine& line : reader.verdict().lines) moves.push_back(line.move);
  EXPECT_EQ(moves, (std::vector<Point>{Point::at(6, 8), Point::at(9, 5), Point::at(7, 9)}));
  reader.feed("MESSAGE (2) +M5 | 8-8 | G9 J8\n");
  EXPECT_EQ(reader.verdict().lines.front().move, Point::at(6, 8));
  EXPECT_EQ(reader.verdict().lines.front().eval.kind, EvalKind::Win);
  EXPECT_FALSE(reader.verdict().played.has_value());
  reader.feed("6,8\n");
  EXPECT_EQ(reader.verdict().played, Point::at(6, 8));
  EXPECT_TRUE(reader.verdict().final);
}

TEST(EngineEval, BetterForTheSideToMove) {
  // Best first: a win, the sooner the better; then the winning chance; then a loss, the later the better.
  const std::vector<EngineEval> order = {
      {EvalKind::Win, 2, 100},  {EvalKind::Win, 9, 100},  {EvalKind::Chance, 0, 97}, {EvalKind::Chance, 0, 50},
      {EvalKind::Chance, 0, 3}, {EvalKind::Loss, 12, 0}, {EvalKind::Loss, 1, 0},
  };
  for (std::size_t a = 0; a < order.size(); ++a) {
    for (std::size_t b = 0; b < order.size(); ++b) {
      SCOPED_TRACE(std::to_string(a) + " against " + std::to_string(b));
      EXPECT_EQ(better_for_side_to_move(order[a], order[b]), a < b);
    }
  }
}

TEST(EngineEvalText, ReadsAsTheSideToMoveSeesIt) {
  struct Case {
    const char* text;
    std::optional<EngineEval> eval;
  };
  const Case cases[] = {
      {"+M3", EngineEval{EvalKind::Win, 2, 100}},   {"+M1", EngineEval{EvalKind::Win, 1, 100}},
      {"-M4", EngineEval{EvalKind::Loss, 2, 0}},    {"+M*", EngineEval{EvalKind::Win, 0, 100}},
      {"-M*", EngineEval{EvalKind::Loss, 0, 0}},    {"0", EngineEval{EvalKind::Chance, 0, 50}},
      {"-26", EngineEval{EvalKind::Chance, 0, 47}}, {"+400", EngineEval{EvalKind::Chance, 0, 88}},
      {"-20000", EngineEval{EvalKind::Chance, 0, 0}},
      {"VAL_INF", std::nullopt}, {"12a", std::nullopt}, {"+M", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_engine_eval(c.text), c.eval);
  }
}

TEST(EngineMoveText, RawAndLetteredMovesName) {
  struct Case {
    const char* text;
    std::optional<Point> move;
  };
  const Case cases[] = {
      {"7,9", Point::at(7, 9)}, {"H10", Point::at(7, 9)}, {"a1", Point::at(0, 0)}, {"O15", Point::at(14, 14)},
      {"P1", std::nullopt},     {"A16", std::nullopt},    {"15,0", std::nullopt}, {"-1,2", std::nullopt},
      {"7,", std::nullopt},     {"H", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_engine_move(c.text), c.move);
  }
}

TEST(EngineCommands, ThePositionEndsWithTheOpponentsStone) {
  EXPECT_EQ(engine_position_commands({}, 3), "YXBOARD\nDONE\nYXNBEST 3\n");
  EXPECT_EQ(engine_position_commands({Point::at(7, 7)}, 9), "YXBOARD\n7,7,2\nDONE\nYXNBEST 5\n");
  EXPECT_EQ(engine_position_commands({Point::at(7, 7), Point::at(8, 6)}, 0), "YXBOARD\n7,7,1\n8,6,2\nDONE\nYXNBEST 1\n");
}

TEST(EngineCommands, TimeAndMemory) {
  const std::string timed = engine_settings_commands(2, 64, 1500);
  EXPECT_NE(timed.find("INFO rule 4\n"), std::string::npos);
  EXPECT_NE(timed.find("INFO thread_num 2\n"), std::string::npos);
  EXPECT_NE(timed.find("INFO hash_size 65536\n"), std::string::npos);
  EXPECT_NE(timed.find("INFO timeout_turn 1500\n"), std::string::npos);
  const std::string endless = engine_settings_commands(0, 0, 0);
  EXPECT_NE(endless.find("INFO thread_num 1\n"), std::string::npos);
  EXPECT_NE(endless.find("INFO timeout_turn " + std::to_string(kEngineUnlimitedTurnMs) + "\n"), std::string::npos);
}

}  // namespace
}  // namespace morvane
