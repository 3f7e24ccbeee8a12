// The readers of the game files players exchange, one per format, each pure code over a
// file's bytes. Each turns a file into its games (see core/game_record.h) and the tally of
// what became of every game it held: one bad game never stops a file, and a file that is
// not of its format at all counts as one unreadable game.
//
// Texts come out as UTF-8, decoded as each format stores them:
//  - .rif (RenjuNet database, XML): UTF-8, with U+FFFD for malformed bytes, whatever its
//    declaration says;
//  - .bdt (ShowRenju base): a single-byte code page, Windows-1251 unless told otherwise;
//  - .sgf: the encoding its first node's CA names (UTF-8 when none or unknown);
//  - .pos: the facts a name of the form table#rule#black#white#swap#state gives;
//  - .psq (Piskvork) and .txt (one line of notation a game) hold no texts.
#pragma once

#include <string_view>

#include "core/game_record.h"
#include "core/text_codec.h"

namespace morvane {

GameFileGames read_rif_games(std::string_view bytes);
GameFileGames read_bdt_games(std::string_view bytes, TextEncoding encoding = TextEncoding::Windows1251);
GameFileGames read_psq_games(std::string_view bytes);
// `file_name` is the file's name (its last path component, UTF-8), which may name the game.
GameFileGames read_pos_games(std::string_view bytes, std::string_view file_name);
GameFileGames read_sgf_games(std::string_view bytes);
GameFileGames read_txt_games(std::string_view bytes);

}  // namespace morvane
