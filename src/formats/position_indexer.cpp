#include "formats/position_indexer.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>

#include "platform/prefault.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define MORVANE_INDEXER_SSE2 1
#endif

namespace morvane {

namespace {
// Below this many nodes the table is a few megabytes and bulk loading gains nothing.
constexpr std::size_t kBulkFrom = std::size_t{1} << 18;
// A slot range of 2^16 slots (768 KiB) and an arena range of 2^13 nodes (256 KiB) each fit
// in the second-level cache. Larger slot ranges would mean fewer of them, but with more
// ranges their staging blocks no longer fit the first-level cache while reading.
constexpr int kSlotsPerRangeBits = 16;
constexpr int kNodesPerArenaRangeBits = 13;
// The helper makes pages ready this many bytes at a time, checking in between whether the
// reading is over.
constexpr std::size_t kPrefaultStep = std::size_t{4} << 20;

enum Stage : int { kReading, kLoading, kAbandoned };

// Copies whole cache lines without reading them into the cache first: the lines are not
// read again until every key is in, long after they would have left the cache anyway.
void copy_past_cache(void* to, const void* from, std::size_t bytes) {
#if defined(MORVANE_INDEXER_SSE2)
  auto* out = static_cast<__m128i*>(to);
  const auto* in = static_cast<const __m128i*>(from);
  for (std::size_t i = 0; i < bytes / sizeof(__m128i); ++i) _mm_stream_si128(out + i, _mm_load_si128(in + i));
#else
  std::memcpy(to, from, bytes);
#endif
}

// Such copies are not ordered with other writes until this fence.
void finish_copies_past_cache() {
#if defined(MORVANE_INDEXER_SSE2)
  _mm_sfence();
#endif
}

// Runs `work`, keeping what it throws for later, so that a thread always reaches the
// point where the other one waits for it.
template <typename Work>
void keep_failure(std::exception_ptr& failure, Work&& work) {
  try {
    work();
  } catch (...) {
    failure = std::current_exception();
  }
}
}  // namespace

PositionIndexer::PositionIndexer(RecordTreeBuilder& tree, std::size_t max_nodes, Mode mode) : tree_(tree) {
  tree_.position_index().reserve(max_nodes);
  prefer_large_pages(tree_.position_index().slot_memory(), tree_.position_index().slot_bytes());
  prefer_large_pages(tree_.nodes().data(), tree_.nodes().capacity() * sizeof(RecordNode));
  bulk_ = mode == Mode::Bulk || max_nodes >= kBulkFrom;
  if (!bulk_) return;

  const int slot_bits = tree_.position_index().slot_bits();
  key_range_bits_ = std::clamp(slot_bits - kSlotsPerRangeBits, 1, slot_bits);
  key_lists_.assign(std::size_t{1} << key_range_bits_, ChunkList{kNoChunk, kNoChunk, kKeysPerChunk, 0});
  staging_ = std::make_unique<StagingBlock[]>(key_lists_.size());
  const std::size_t arena_nodes = std::max(tree_.nodes().capacity(), max_nodes);
  arena_ranges_ = (arena_nodes >> kNodesPerArenaRangeBits) + 1;
  // Keys fill whole chunks but for one per range; links need a chunk per arena range for
  // each loader before freed key chunks come back.
  key_chunks_ = static_cast<std::uint32_t>(max_nodes / kKeysPerChunk + key_lists_.size() + 1);
  pool_chunks_ = key_chunks_ + static_cast<std::uint32_t>(2 * (arena_ranges_ + 1));
  pool_.reset(new Chunk[pool_chunks_]);  // left unwritten: the helper gets its pages ready

  for (Loader& loader : loaders_) loader.links.assign(arena_ranges_, ChunkList{kNoChunk, kNoChunk, kLinksPerChunk, 0});

  in_step_ = std::make_unique<StepBarrier>(2);
  try {
    // Only the key chunks: the spare ones are rarely all needed.
    const MemoryToPrepare memory{tree_.nodes().data(), tree_.nodes().capacity() * sizeof(RecordNode), pool_.get(),
                                 std::size_t{key_chunks_} * sizeof(Chunk)};
    helper_ = std::thread([this, memory] {
      prepare_memory(memory);
      run_helper();
    });
  } catch (const std::system_error&) {
    // No second thread to be had: this one does all of the loading.
  }
}

PositionIndexer::~PositionIndexer() { stop_helper(); }

void PositionIndexer::stop_helper() {
  if (!helper_.joinable()) return;
  set_stage(kAbandoned);
  helper_.join();
}

void PositionIndexer::write_staged(ChunkList& list, const StagingBlock& block) {
  if (list.tail_count == kKeysPerChunk) start_key_chunk(list);
  KeyEntry* to = &pool_[list.tail].keys[list.tail_count];
  if (list.staged == kStagedKeys) {
    copy_past_cache(to, &block, sizeof(block));
  } else {
    std::memcpy(to, &block, list.staged * sizeof(KeyEntry));
  }
  list.tail_count += list.staged;
  list.staged = 0;
}

void PositionIndexer::write_all_staged() {
  for (std::size_t range = 0; range < key_lists_.size(); ++range) {
    if (key_lists_[range].staged != 0) write_staged(key_lists_[range], staging_[range]);
  }
  finish_copies_past_cache();
}

void PositionIndexer::start_key_chunk(ChunkList& list) {
  if (next_fresh_ == key_chunks_) grow_pool();
  append_chunk(list, next_fresh_++);
}

void PositionIndexer::append_chunk(ChunkList& list, std::uint32_t chunk) {
  pool_[chunk].next = kNoChunk;
  if (list.tail == kNoChunk) {
    list.head = chunk;
  } else {
    pool_[list.tail].next = chunk;
  }
  list.tail = chunk;
  list.tail_count = 0;
}

// Only when a reader adds more nodes than it announced: the helper may still be getting
// the old pool's pages ready, which is harmless, as it never reads or writes them.
void PositionIndexer::grow_pool() {
  const std::uint32_t spare = pool_chunks_ - key_chunks_;
  const std::uint32_t chunks = pool_chunks_ + key_chunks_;
  std::unique_ptr<Chunk[]> grown(new Chunk[chunks]);
  std::memcpy(static_cast<void*>(grown.get()), pool_.get(), std::size_t{next_fresh_} * sizeof(Chunk));
  pool_ = std::move(grown);
  pool_chunks_ = chunks;
  key_chunks_ = chunks - spare;
}

void PositionIndexer::prepare_memory(const MemoryToPrepare& memory) {
  const auto reading = [this] { return stage_.load(std::memory_order_acquire) == kReading; };
  // The arena and the pool fill side by side, a node's entry taking about a third of its
  // node's bytes.
  auto* arena = static_cast<char*>(memory.arena);
  auto* pool = static_cast<char*>(memory.pool);
  for (std::size_t a = 0, p = 0; (a < memory.arena_bytes || p < memory.pool_bytes) && reading();) {
    if (a < memory.arena_bytes) {
      const std::size_t step = std::min(kPrefaultStep, memory.arena_bytes - a);
      prefault_for_writing(arena + a, step);
      a += step;
    }
    if (p < memory.pool_bytes) {
      const std::size_t step = std::min(kPrefaultStep / 2, memory.pool_bytes - p);
      prefault_for_writing(pool + p, step);
      p += step;
    }
  }
  prepare_table([&reading] { return reading(); });
}

// The table is read before it is written, and a page read first is mapped to the shared
// zero page: its first write then costs a copy and a TLB flush on every processor that
// runs the reader. So every page of the table must be ready before loading starts; both
// threads take the steps left over from reading.
template <typename Continue>
void PositionIndexer::prepare_table(Continue&& go_on) {
  char* table = static_cast<char*>(tree_.position_index().slot_memory());
  const std::size_t bytes = tree_.position_index().slot_bytes();
  while (go_on()) {
    const std::size_t at = next_table_step_.fetch_add(1, std::memory_order_relaxed) * kPrefaultStep;
    if (at >= bytes) return;
    prefault_for_writing(table + at, std::min(kPrefaultStep, bytes - at));
  }
}

void PositionIndexer::set_stage(int stage) {
  {
    const std::lock_guard lock(stage_mutex_);
    stage_.store(stage, std::memory_order_release);
  }
  stage_changed_.notify_one();
}

void PositionIndexer::run_helper() {
  {
    std::unique_lock lock(stage_mutex_);
    stage_changed_.wait(lock, [this] { return stage_.load(std::memory_order_acquire) != kReading; });
  }
  if (stage_.load(std::memory_order_acquire) == kAbandoned) return;
  prepare_table([] { return true; });
  in_step_->arrive_and_wait();
  keep_failure(loaders_[1].failure, [this] { load_ranges(loaders_[1]); });
  in_step_->arrive_and_wait();
  if (!loaders_[0].failure && !loaders_[1].failure) store_links();
}

std::uint32_t PositionIndexer::ChunkSource::take() {
  if (!freed.empty()) {
    const std::uint32_t chunk = freed.back();
    freed.pop_back();
    return chunk;
  }
  return next_spare < spare_end ? next_spare++ : kNoChunk;
}

void PositionIndexer::finish() {
  if (!bulk_) return;
  write_all_staged();
  // The spare chunks, half for each loader; each may free every key chunk it reads.
  const std::uint32_t middle = next_fresh_ + (pool_chunks_ - next_fresh_) / 2;
  loaders_[0].chunks.next_spare = next_fresh_;
  loaders_[0].chunks.spare_end = middle;
  loaders_[1].chunks.next_spare = middle;
  loaders_[1].chunks.spare_end = pool_chunks_;
  for (Loader& loader : loaders_) loader.chunks.freed.reserve(next_fresh_);

  if (helper_.joinable()) {
    set_stage(kLoading);
    prepare_table([] { return true; });
    in_step_->arrive_and_wait();
    keep_failure(loaders_[0].failure, [this] { load_ranges(loaders_[0]); });
    in_step_->arrive_and_wait();
    if (!loaders_[0].failure && !loaders_[1].failure) store_links();
    helper_.join();
  } else {
    prepare_table([] { return true; });
    keep_failure(loaders_[0].failure, [this] {
      load_ranges(loaders_[0]);
      store_links();
    });
  }
  for (Loader& loader : loaders_) {
    if (loader.failure) std::rethrow_exception(loader.failure);
  }

  // Keys whose probe ran into the next range's slots, now that every range is in.
  PositionIndex& index = tree_.position_index();
  index.count_loaded(loaders_[0].added_keys + loaders_[1].added_keys);
  for (const Loader& loader : loaders_) {
    for (const KeyEntry& entry : loader.overflow) {
      tree_.nodes()[entry.node].same_position_next = index.exchange(key_of(entry), entry.node);
    }
  }
  pool_.reset();
  bulk_ = false;
}

// Ranges go to whichever loader is free, so that neither waits for the other. A probe may
// not run into the next range, which the other loader may be loading at the same time.
void PositionIndexer::load_ranges(Loader& loader) {
  PositionIndex& index = tree_.position_index();
  const int range_shift = index.slot_bits() - key_range_bits_;
  for (std::size_t range; (range = next_range_.fetch_add(1, std::memory_order_relaxed)) < key_lists_.size();) {
    const std::size_t end_slot = range + 1 == key_lists_.size() ? index.slot_count() : (range + 1) << range_shift;
    const ChunkList& list = key_lists_[range];
    index.prefetch_slots(range << range_shift, end_slot);
    for (std::uint32_t chunk = list.head; chunk != kNoChunk;) {
      const Chunk& current = pool_[chunk];
      const std::uint32_t count = chunk == list.tail ? list.tail_count : kKeysPerChunk;
      for (std::uint32_t i = 0; i < count; ++i) {
        const KeyEntry& entry = current.keys[i];
        const PositionKey key = key_of(entry);
        NodeIndex previous = kNoNode;
        bool added = false;
        if (!index.exchange_below(key, entry.node, end_slot, previous, added)) {
          loader.overflow.push_back(entry);
          continue;
        }
        loader.added_keys += added ? 1 : 0;
        if (previous != kNoNode) add_link(loader, entry.node, previous);
      }
      const std::uint32_t next = current.next;
      loader.chunks.freed.push_back(chunk);
      chunk = next;
    }
  }
}

void PositionIndexer::add_link(Loader& loader, NodeIndex node, NodeIndex previous) {
  const std::size_t range = node >> kNodesPerArenaRangeBits;
  if (range >= arena_ranges_) {
    // Beyond the arena the reader announced: store it straight away, only slower.
    tree_.nodes()[node].same_position_next = previous;
    return;
  }
  ChunkList& list = loader.links[range];
  if (list.tail_count == kLinksPerChunk) {
    const std::uint32_t chunk = loader.chunks.take();
    if (chunk == kNoChunk) {
      tree_.nodes()[node].same_position_next = previous;
      return;
    }
    append_chunk(list, chunk);
  }
  pool_[list.tail].links[list.tail_count++] = {node, previous};
}

void PositionIndexer::store_links() {
  RecordNode* nodes = tree_.nodes().data();
  for (std::size_t range; (range = next_arena_range_.fetch_add(1, std::memory_order_relaxed)) < arena_ranges_;) {
    for (const Loader& from : loaders_) {
      const ChunkList& list = from.links[range];
      for (std::uint32_t chunk = list.head; chunk != kNoChunk;) {
        const Chunk& current = pool_[chunk];
        const std::uint32_t count = chunk == list.tail ? list.tail_count : kLinksPerChunk;
        for (std::uint32_t i = 0; i < count; ++i) nodes[current.links[i].node].same_position_next = current.links[i].previous;
        chunk = current.next;
      }
    }
  }
}

}  // namespace morvane
