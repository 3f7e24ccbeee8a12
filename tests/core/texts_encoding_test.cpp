/*
 * Checks how the encoding of a library's texts is settled and how a choice of it is remembered.
 * texts_encoding ranks its three sources and also reports whether the result was given or merely
 * the default; choice_to_read_as goes the other way and yields the choice that makes
 * texts_encoding return a wanted encoding. The second test feeds one into the other.
 */
#include "core/texts_encoding.h"

#include <gtest/gtest.h>

#include <optional>

namespace morvane {
namespace {

constexpr TextEncoding kEncodings[] = {TextEncoding::ShiftJIS, TextEncoding::UTF8, TextEncoding::GBK,
                                       TextEncoding::Big5, TextEncoding::EucKR};

TEST(TextsEncoding, TheFilesWordThenTheChoiceForItThenTheDefault) {
  struct Case {
    const char* name;
    std::optional<TextEncoding> declared;
    std::optional<TextEncoding> chosen;
    TextEncoding default_encoding;
    TextsEncoding expected;
  };
  const Case cases[] = {
      {"nothing known: the default, not given", std::nullopt, std::nullopt, TextEncoding::Big5,
       {TextEncoding::Big5, false}},
      {"a choice for the file wins over the default", std::nullopt, TextEncoding::GBK, TextEncoding::ShiftJIS,
       {TextEncoding::GBK, true}},
      {"a choice equal to the default is still given", std::nullopt, TextEncoding::ShiftJIS,
       TextEncoding::ShiftJIS, {TextEncoding::ShiftJIS, true}},
      {"the file's word wins over a choice", TextEncoding::UTF8, TextEncoding::GBK, TextEncoding::ShiftJIS,
       {TextEncoding::UTF8, true}},
      {"the file's word wins over the default", TextEncoding::EucKR, std::nullopt, TextEncoding::UTF8,
       {TextEncoding::EucKR, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(texts_encoding(c.declared, c.chosen, c.default_encoding), c.expected);
  }
}

// What is remembered for a library written in some encoding reads it back so, and goes
// on following the default where the default already read it so.
TEST(TextsEncoding, AChoiceIsKeptOnlyWhereTheDefaultReadsOtherwise) {
  for (const TextEncoding written : kEncodings) {
    for (const TextEncoding default_encoding : kEncodings) {
      // Both enum values go into one number, so a failure shows its pair: values 2 and 3 would
      // read 23.
      SCOPED_TRACE(static_cast<int>(written) * 10 + static_cast<int>(default_encoding));
      const std::optional<TextEncoding> choice = choice_to_read_as(written, default_encoding);
      // Of the 25 pairs, the five with equal encodings need no choice.
      EXPECT_EQ(choice.has_value(), written != default_encoding);
      // Nothing is declared here, because a declared encoding would win and hide the effect of the
      // choice.
      EXPECT_EQ(texts_encoding(std::nullopt, choice, default_encoding).encoding, written);
    }
  }
}

}  // namespace
}  // namespace morvane
