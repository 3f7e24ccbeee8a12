// Tests make their trees a step at a time and look at them in between, where a reader
// makes its tree at once: each step takes the finished tree back into a builder.
#pragma once

#include <functional>
#include <utility>

#include "core/record_tree.h"

namespace morvane {

inline void make_more(RecordTree& tree, const std::function<void(RecordTreeBuilder&)>& make) {
  RecordTreeBuilder builder(std::move(tree));
  make(builder);
  tree = std::move(builder).finish();
}

}  // namespace morvane
