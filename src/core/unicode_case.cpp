#include "core/unicode_case.h"

#include <algorithm>

#include "core/unicode_case_tables.h"

namespace morvane {

namespace {

char32_t mapped_in(std::span<const CaseMapping> table, char32_t c) {
  const auto found = std::lower_bound(table.begin(), table.end(), c,
                                      [](const CaseMapping& m, char32_t code_point) { return m.code_point < code_point; });
  return found != table.end() && found->code_point == c ? found->mapped : c;
}

}  // namespace

char32_t fold_case(char32_t c) { return mapped_in(unicode_case_tables::kSimpleFolding, c); }

char32_t to_lower(char32_t c) { return mapped_in(unicode_case_tables::kSimpleLowercase, c); }

}  // namespace morvane
