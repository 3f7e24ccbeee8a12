// The line on the board as text: coordinate notation, an SGF record and the move URLs of
// the online board service's two sites. Writers take the moves in the order played (the
// colour of a move is the parity of its index); readers return the points in text order
// and keep no colours, since the replay alternates them anyway. All six are pure.
//
// Readers are forgiving by design: they pick what looks like a move out of any text
// (pasted with separators, move numbers, capitals, a whole URL) and skip everything else;
// text with no move in it gives the empty list.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/point.h"

namespace morvane {

enum class PortalVersion { V1 = 1, V2 = 2 };

inline constexpr std::string_view kPortalV1Origin = "https://v1.renjuportal.com";
inline constexpr std::string_view kPortalV2Origin = "https://renjuportal.com";

// Writers. A point outside the board (which a board's move list never holds) is left out,
// since no form can spell it.
std::string export_notation(std::span<const Point> moves);    // "h8i9g7k12"
std::string spaced_notation(std::span<const Point> moves);    // "h8 i9 g7 k12": an engine's line
std::string export_sgf(std::span<const Point> moves);         // "(;GM[1]SZ[15]\n;B[hh];W[ig])"
std::string export_portal_url(std::span<const Point> moves, PortalVersion version);

// Readers.
std::vector<Point> parse_notation(std::string_view text);
std::vector<Point> parse_sgf(std::string_view text);
std::vector<Point> parse_portal_url(std::string_view text);   // either site, or bare hex pairs

}  // namespace morvane
