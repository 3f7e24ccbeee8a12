// [SECTION] Charset labels
// [SECTION] The commonest characters of each language
// [SECTION] Collecting the texts
// [SECTION] Scoring the legacy decodings
// [SECTION] Word shapes of the single-byte code pages
#include "core/text_encoding_guess.h"

#include <algorithm>
#include <cctype>

#include "core/utf8.h"

namespace morvane {

namespace {

// [SECTION] Charset labels

struct CharsetLabel {
  std::string_view label;  // lower case, without '-' and '_'
  TextEncoding encoding;
};

constexpr std::array<CharsetLabel, 34> kCharsetLabels = {{
    {"utf8", TextEncoding::UTF8},
    {"shiftjis", TextEncoding::ShiftJIS},
    {"sjis", TextEncoding::ShiftJIS},
    {"cp932", TextEncoding::ShiftJIS},
    {"windows31j", TextEncoding::ShiftJIS},
    {"mskanji", TextEncoding::ShiftJIS},
    {"gbk", TextEncoding::GBK},
    {"gb2312", TextEncoding::GBK},
    {"gb18030", TextEncoding::GBK},
    {"cp936", TextEncoding::GBK},
    {"big5", TextEncoding::Big5},
    {"big5hkscs", TextEncoding::Big5},
    {"cp950", TextEncoding::Big5},
    {"euckr", TextEncoding::EucKR},
    {"cp949", TextEncoding::EucKR},
    {"uhc", TextEncoding::EucKR},
    {"ksc56011987", TextEncoding::EucKR},
    {"windows1251", TextEncoding::Windows1251},
    {"cp1251", TextEncoding::Windows1251},
    {"xcp1251", TextEncoding::Windows1251},
    // The standard reads Latin-1 and ASCII labels as Windows-1252, which holds both.
    {"windows1252", TextEncoding::Windows1252},
    {"cp1252", TextEncoding::Windows1252},
    {"xcp1252", TextEncoding::Windows1252},
    {"iso88591", TextEncoding::Windows1252},
    {"iso88591:1987", TextEncoding::Windows1252},
    {"isoir100", TextEncoding::Windows1252},
    {"latin1", TextEncoding::Windows1252},
    {"l1", TextEncoding::Windows1252},
    {"cp819", TextEncoding::Windows1252},
    {"ibm819", TextEncoding::Windows1252},
    {"csisolatin1", TextEncoding::Windows1252},
    {"ascii", TextEncoding::Windows1252},
    {"usascii", TextEncoding::Windows1252},
    {"ansix3.41968", TextEncoding::Windows1252},
}};

// [SECTION] The commonest characters of each language

// The characters that make up much of ordinary text in each language, with the words of
// Renju records (black, white, win, loss, move, forbidden, ...) added, since many record
// texts are a word or two. A decoding in the wrong encoding turns text into characters
// picked almost at random from thousands, few of which are in such a list.
constexpr std::string_view kSimplifiedChinese =
    "的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于着下自之年过"
    "发后作里用道行所然家种事成方多经么去法学如都同现当没动面起看定天分还进好小部其些主样理心本前开"
    "但因只从想实日者意无黑白胜负先手棋局点连活冲禁防攻守必变路最赢输打";
constexpr std::string_view kTraditionalChinese =
    "的一是不了在人有我他這個們中來上大為和國地到以說時要就出會可也你對生能而子那得於著下自之年過"
    "發後作裡用道行所然家種事成方多經麼去法學如都同現當沒動面起看定天分還進好小部其些主樣理心本前開"
    "但因只從想實日者意無黑白勝負先手棋局點連活衝禁防攻守必變路最贏輸打";
constexpr std::string_view kKorean =
    "이다는의에을가고하지한서로기도사리으나대자수인해정시적어게라전일보아있것면부들상주니장구과제만"
    "성와중원여할요소우비계경동위내마국생회신거문된며되방조화히개야무공세연오물를관러유습까않그말모"
    "행실선현단결백흑승패금점";
// Kana are counted as a whole (see is_common); these are the kanji.
constexpr std::string_view kJapaneseKanji = "日本人大年一中出見上行生時子手黒白勝負先局禁打止四三五連珠定石変化";

// Calls f with each non-ASCII code point of the decoders' output or the tables above:
// ASCII reads alike in every candidate.
template <class F>
void for_each_decoded(std::string_view utf8, F&& f) {
  for_each_code_point(utf8, [&](char32_t cp) {
    if (cp >= 0x80) f(cp);
  });
}

std::vector<char32_t> code_points(std::string_view utf8) {
  std::vector<char32_t> points;
  for_each_decoded(utf8, [&](char32_t cp) { points.push_back(cp); });
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

// In the order of the legacy candidates: Shift_JIS, GBK, Big5, EUC-KR.
constexpr std::array<TextEncoding, 4> kLegacyCandidates = {TextEncoding::ShiftJIS, TextEncoding::GBK,
                                                           TextEncoding::Big5, TextEncoding::EucKR};

const std::array<std::vector<char32_t>, 4>& common_characters() {
  static const std::array<std::vector<char32_t>, 4> tables = {code_points(kJapaneseKanji),
                                                              code_points(kSimplifiedChinese),
                                                              code_points(kTraditionalChinese), code_points(kKorean)};
  return tables;
}

bool is_kana(char32_t cp) { return (cp >= 0x3041 && cp <= 0x3096) || (cp >= 0x30A1 && cp <= 0x30FC); }

bool is_common(char32_t cp, std::size_t candidate) {
  if (candidate == 0 && is_kana(cp)) return true;
  const std::vector<char32_t>& table = common_characters()[candidate];
  return std::binary_search(table.begin(), table.end(), cp);
}

// [SECTION] Collecting the texts

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::optional<TextEncoding> encoding_of_charset_label(std::string_view label) {
  std::string key;
  for (const char c : label) {
    if (c == '-' || c == '_') continue;
    key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const CharsetLabel& known : kCharsetLabels) {
    if (known.label == key) return known.encoding;
  }
  return std::nullopt;
}

void TextEncodingGuess::add(std::string_view text) {
  if (has_byte_order_mark(text) || is_ascii(text)) return;
  any_evidence_ = true;
  if (all_utf8_ && !is_valid_utf8(text)) all_utf8_ = false;
  if (legacy_sample_.size() < kLegacySampleBytes) {
    legacy_sample_.append(text);
    sample_ends_.push_back(legacy_sample_.size());
  }
}

// [SECTION] Scoring the legacy decodings

std::array<TextEncodingGuess::LegacyScore, 4> TextEncodingGuess::score_legacy_sample() const {
  std::array<LegacyScore, 4> scores{};
  std::string decoded;
  for (std::size_t candidate = 0; candidate < kLegacyCandidates.size(); ++candidate) {
    const Charset charset = charset_of(kLegacyCandidates[candidate]);
    LegacyScore& score = scores[candidate];
    std::size_t start = 0;
    for (const std::size_t end : sample_ends_) {
      decoded.clear();
      decode_append(std::string_view(legacy_sample_).substr(start, end - start), charset, decoded);
      for_each_decoded(decoded, [&](char32_t cp) {
        if (cp == 0xFFFD) ++score.replacements;
        if (is_common(cp, candidate)) ++score.common_characters;
      });
      start = end;
    }
  }
  return scores;
}

std::optional<TextEncoding> TextEncodingGuess::likely_encoding(std::optional<TextEncoding> declared) const {
  if (!any_evidence_) return std::nullopt;
  if (declared) return declared;
  if (all_utf8_) return TextEncoding::UTF8;
  const std::array<LegacyScore, 4> scores = score_legacy_sample();
  if (const std::optional<TextEncoding> single_byte = likely_single_byte(scores)) return single_byte;
  const auto better = [](const LegacyScore& a, const LegacyScore& b) {
    if (a.replacements != b.replacements) return a.replacements < b.replacements;
    return a.common_characters > b.common_characters;
  };
  std::size_t best = 0;
  bool tied = false;
  for (std::size_t candidate = 1; candidate < scores.size(); ++candidate) {
    if (better(scores[candidate], scores[best])) {
      best = candidate;
      tied = false;
    } else if (!better(scores[best], scores[candidate])) {
      tied = true;
    }
  }
  if (tied) return std::nullopt;
  return kLegacyCandidates[best];
}

// [SECTION] Word shapes of the single-byte code pages

namespace {

enum class LetterCase { None, Lower, Upper };

struct Letter {
  LetterCase letter_case = LetterCase::None;
  bool ascii = false;
  bool cyrillic = false;
  bool core = false;  // of Russian's or the Western languages' own alphabet, not a neighbour's
};

Letter letter_of(char32_t cp) {
  if (cp < 0x80) {
    if (cp >= 'a' && cp <= 'z') return {LetterCase::Lower, true, false, false};
    if (cp >= 'A' && cp <= 'Z') return {LetterCase::Upper, true, false, false};
    return {};
  }
  if (cp >= 0x0400 && cp <= 0x045F) {
    const bool russian = (cp >= 0x0410 && cp <= 0x044F) || cp == 0x0401 || cp == 0x0451;
    return {cp < 0x0430 ? LetterCase::Upper : LetterCase::Lower, false, true, russian};
  }
  if (cp == 0x0490 || cp == 0x0491) return {cp == 0x0490 ? LetterCase::Upper : LetterCase::Lower, false, true, false};
  if (cp >= 0x00C0 && cp <= 0x00FF && cp != 0x00D7 && cp != 0x00F7) {
    return {cp < 0x00DF ? LetterCase::Upper : LetterCase::Lower, false, false, true};
  }
  switch (cp) {
    case 0x0160: case 0x0152: case 0x017D: case 0x0178: return {LetterCase::Upper, false, false, false};
    case 0x0161: case 0x0153: case 0x017E: return {LetterCase::Lower, false, false, false};
    default: return {};
  }
}

// Punctuation and signs that ordinary texts use; the code pages' other symbols (C1
// controls, ¤ ¦ ¨ ¬ ¯ ´ ¸ ¹ µ ¶ † ‡ ‰ ‹ › ™ ˆ ˜ ƒ ...) are what a misread double-byte text
// is made of.
bool is_prose_sign(char32_t cp) {
  constexpr char32_t kSigns[] = {0x00A0, 0x00A1, 0x00A3, 0x00A7, 0x00A9, 0x00AB, 0x00AE, 0x00B0, 0x00B1,
                                 0x00B2, 0x00B3, 0x00B7, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x2013,
                                 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026,
                                 0x20AC, 0x2116};
  return std::find(std::begin(kSigns), std::end(kSigns), cp) != std::end(kSigns);
}

// One word's letters, judged when the word ends.
class WordJudge {
 public:
  void letter(const Letter& l) {
    ++letters_;
    if (l.ascii) {
      ++ascii_;
    } else {
      ++non_ascii_;
      if (l.core) ++core_;
      (l.cyrillic ? cyrillic_ : latin_) = true;
    }
    if (letters_ == 1) {
      first_upper_ = l.letter_case == LetterCase::Upper;
    } else if (l.letter_case == LetterCase::Upper) {
      ++later_upper_;
    }
  }

  void end(std::size_t& good, std::size_t& bad) {
    if (non_ascii_ > 0) {
      const std::size_t later = letters_ - 1;
      const bool one_case = later_upper_ == 0 || (later_upper_ == later && first_upper_);
      // A Cyrillic word holds no Latin letters; a Western word is mostly ASCII letters.
      const bool one_script = !(cyrillic_ && latin_) && (cyrillic_ ? ascii_ == 0 : non_ascii_ * 2 <= letters_ + 1);
      if (one_case && one_script) {
        good += core_;
      } else {
        bad += non_ascii_;
      }
    }
    *this = WordJudge();
  }

 private:
  std::size_t letters_ = 0;
  std::size_t ascii_ = 0;
  std::size_t non_ascii_ = 0;
  std::size_t core_ = 0;
  std::size_t later_upper_ = 0;
  bool first_upper_ = false;
  bool cyrillic_ = false;
  bool latin_ = false;
};

}  // namespace

TextEncodingGuess::WordShapes TextEncodingGuess::score_single_byte_sample(TextEncoding code_page) const {
  WordShapes shapes;
  std::string decoded;
  std::size_t start = 0;
  for (const std::size_t end : sample_ends_) {
    decoded.clear();
    decode_append(std::string_view(legacy_sample_).substr(start, end - start), charset_of(code_page), decoded);
    start = end;
    WordJudge word;
    for_each_code_point(decoded, [&](char32_t cp) {
      const Letter l = letter_of(cp);
      if (l.letter_case != LetterCase::None) return word.letter(l);
      word.end(shapes.good, shapes.bad);
      if (cp >= 0x80 && !is_prose_sign(cp)) ++shapes.bad;
    });
    word.end(shapes.good, shapes.bad);
  }
  return shapes;
}

// A code page wins when its decoding reads as words almost throughout, better than the
// other code page's, and no East Asian decoding reads at least as well: one without U+FFFD
// that finds as many of its commonest characters as the code page finds good letters
// (each of them stands for two bytes, a letter for one).
std::optional<TextEncoding> TextEncodingGuess::likely_single_byte(const std::array<LegacyScore, 4>& east_asian) const {
  constexpr std::array<TextEncoding, 2> kCodePages = {TextEncoding::Windows1251, TextEncoding::Windows1252};
  std::array<WordShapes, 2> shapes{};
  for (std::size_t i = 0; i < kCodePages.size(); ++i) shapes[i] = score_single_byte_sample(kCodePages[i]);
  const auto reads_well = [](const WordShapes& s) { return s.good > 0 && s.bad * 8 <= s.good; };
  const auto margin = [](const WordShapes& s) { return static_cast<long long>(s.good) - static_cast<long long>(s.bad); };
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < kCodePages.size(); ++i) {
    if (!reads_well(shapes[i])) continue;
    if (!best || margin(shapes[i]) > margin(shapes[*best])) {
      best = i;
    } else if (margin(shapes[i]) == margin(shapes[*best])) {
      return std::nullopt;
    }
  }
  if (!best) return std::nullopt;
  for (const LegacyScore& score : east_asian) {
    if (score.replacements == 0 && score.common_characters * 2 >= shapes[*best].good) return std::nullopt;
  }
  return kCodePages[*best];
}

}  // namespace morvane
