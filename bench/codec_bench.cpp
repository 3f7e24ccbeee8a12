// Decoding and encoding speed over 10 MB of text per encoding. Legacy texts are mostly
// two-byte characters with some ASCII between them, as comments in record files are.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "core/codec_tables.h"
#include "core/text_codec.h"
#include "core/utf8.h"

namespace {

using morvane::Charset;
using morvane::TextEncoding;
namespace tables = morvane::codec_tables;

constexpr std::size_t kTextBytes = 10 * 1024 * 1024;

std::string utf8(char32_t cp) {
  std::string out;
  morvane::append_utf8(out, cp);
  return out;
}

std::string repeat_to_size(const std::string& unit) {
  std::string out;
  out.reserve(kTextBytes + unit.size());
  while (out.size() < kTextBytes) out += unit;
  out.resize(kTextBytes);
  return out;
}

// Every character of an index in turn, with a word of ASCII after every eight.
template <class CodePoint>
std::string index_text(const CodePoint* index, std::size_t size) {
  std::string text;
  int characters = 0;
  for (std::size_t p = 0; p < size; ++p) {
    if (index[p] == 0) continue;
    text += utf8(index[p]);
    if (++characters % 8 == 0) text += " 5 ";
  }
  return text;
}

// Without the few characters of an index that its encoder does not write (GBK's U+E5E5,
// Big5's Hong Kong extensions): a text with one would be stored whole as marked UTF-8.
std::string held_text(const std::string& text, TextEncoding encoding) {
  return morvane::without_unencodable(text, encoding);
}

std::string utf8_text_for(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::ShiftJIS: return held_text(index_text(tables::kJis0208, tables::kJis0208Size), encoding);
    case TextEncoding::GBK: return held_text(index_text(tables::kGb18030, tables::kGb18030Size), encoding);
    case TextEncoding::Big5: return held_text(index_text(tables::kBig5, tables::kBig5Size), encoding);
    case TextEncoding::EucKR: return held_text(index_text(tables::kEucKr, tables::kEucKrSize), encoding);
    case TextEncoding::Windows1251: return held_text(index_text(tables::kWindows1251, 128), encoding);
    case TextEncoding::Windows1252: return held_text(index_text(tables::kWindows1252, 128), encoding);
    case TextEncoding::UTF8: break;
  }
  return "Renju 連珠 " + index_text(tables::kJis0208, tables::kJis0208Size);
}

void decode_bench(benchmark::State& state, const std::string& bytes, Charset charset) {
  std::string out;
  for (auto _ : state) {
    out.clear();
    morvane::decode_append(bytes, charset, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_Decode(benchmark::State& state) {
  const auto encoding = static_cast<TextEncoding>(state.range(0));
  const std::string bytes = repeat_to_size(morvane::encode_for_storage(utf8_text_for(encoding), encoding));
  decode_bench(state, bytes, morvane::charset_of(encoding));
}
BENCHMARK(BM_Decode)
    ->ArgName("encoding")
    ->Arg(static_cast<int>(TextEncoding::ShiftJIS))
    ->Arg(static_cast<int>(TextEncoding::GBK))
    ->Arg(static_cast<int>(TextEncoding::Big5))
    ->Arg(static_cast<int>(TextEncoding::EucKR))
    ->Arg(static_cast<int>(TextEncoding::Windows1251))
    ->Arg(static_cast<int>(TextEncoding::Windows1252))
    ->Arg(static_cast<int>(TextEncoding::UTF8))
    ->Unit(benchmark::kMillisecond);

void BM_DecodeAsciiUtf8(benchmark::State& state) {
  const std::string bytes = repeat_to_size("Black opens at H8; white answers I9. A fine sword line! ");
  decode_bench(state, bytes, Charset::Utf8);
}
BENCHMARK(BM_DecodeAsciiUtf8)->Unit(benchmark::kMillisecond);

void BM_DecodeAsciiShiftJis(benchmark::State& state) {
  const std::string bytes = repeat_to_size("Black opens at H8; white answers I9. A fine sword line! ");
  decode_bench(state, bytes, Charset::ShiftJis);
}
BENCHMARK(BM_DecodeAsciiShiftJis)->Unit(benchmark::kMillisecond);

void BM_DecodeUtf16Le(benchmark::State& state) {
  std::string bytes;
  for (std::size_t p = 0; p < tables::kJis0208Size; ++p) {
    const char32_t cp = tables::kJis0208[p] != 0 ? tables::kJis0208[p] : U' ';  // all in the BMP
    bytes.push_back(static_cast<char>(cp & 0xFF));
    bytes.push_back(static_cast<char>(cp >> 8));
  }
  decode_bench(state, repeat_to_size(bytes), Charset::Utf16Le);
}
BENCHMARK(BM_DecodeUtf16Le)->Unit(benchmark::kMillisecond);

void BM_EncodeForStorage(benchmark::State& state) {
  const auto encoding = static_cast<TextEncoding>(state.range(0));
  std::string text = repeat_to_size(utf8_text_for(encoding) + " ");
  // repeat_to_size may cut a character, which would read as U+FFFD, a character no legacy
  // encoding holds: the text ends before it.
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.pop_back();
  for (auto _ : state) {
    std::string bytes = morvane::encode_for_storage(text, encoding);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EncodeForStorage)
    ->ArgName("encoding")
    ->Arg(static_cast<int>(TextEncoding::ShiftJIS))
    ->Arg(static_cast<int>(TextEncoding::GBK))
    ->Arg(static_cast<int>(TextEncoding::Big5))
    ->Arg(static_cast<int>(TextEncoding::EucKR))
    ->Arg(static_cast<int>(TextEncoding::Windows1251))
    ->Arg(static_cast<int>(TextEncoding::Windows1252))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
