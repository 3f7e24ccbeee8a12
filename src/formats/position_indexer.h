// PositionIndexer: links a reader's nodes into the tree's position index, so that every
// position's chain lists its nodes newest first.
//
// A small tree is indexed node by node as the nodes are added. For a large one that would
// be one cache miss per node on a table of hundreds of megabytes, which costs more than
// all the rest of reading, so the nodes are indexed in bulk after reading instead:
//   1. add() files each node, with its key, under the slot range of the table where the
//      key's probe starts. The files are lists of 4 KiB chunks in one pool.
//   2. finish() loads the table range by range, so every probe stays in the cache. The
//      node each key replaced becomes that node's chain link, filed again under the range
//      of the arena the node lies in, in chunks freed by step 2 itself.
//   3. The links are stored range by range of the arena, again inside the cache.
// Nodes enter each range in the order they were added, which keeps the chains in order.
// A second thread takes the page faults of the arena, the pool and the table while the
// reader reads, then shares the ranges of steps 2 and 3 with it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstdint>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "core/record_tree.h"
#include "formats/step_barrier.h"

namespace morvane {

class PositionIndexer {
 public:
  enum class Mode { BySize, Bulk };

  // For a reader that will add at most `max_nodes` nodes to `tree`, whose arena already
  // has room for all of them.
  PositionIndexer(RecordTreeBuilder& tree, std::size_t max_nodes, Mode mode = Mode::BySize);
  ~PositionIndexer();
  PositionIndexer(const PositionIndexer&) = delete;
  PositionIndexer& operator=(const PositionIndexer&) = delete;

  // Nodes must come in increasing order, each with its key already set.
  void add(NodeIndex node, PositionKey key) {
    if (!bulk_) {
      tree_.nodes()[node].same_position_next = tree_.position_index().exchange(key, node);
      return;
    }
    const std::size_t range = PositionIndex::range_of(key, key_range_bits_);
    ChunkList& list = key_lists_[range];
    staging_[range].entries[list.staged++] = {static_cast<std::uint32_t>(key), static_cast<std::uint32_t>(key >> 32),
                                              node};
    if (list.staged == kStagedKeys) write_staged(list, staging_[range]);
  }
  // Every added node is in the index and its chain link is set.
  void finish();

 private:
  static constexpr std::size_t kChunkBytes = 4096;
  static constexpr std::uint32_t kNoChunk = 0xFFFFFFFF;
  struct KeyEntry {
    std::uint32_t key_low;
    std::uint32_t key_high;
    NodeIndex node;
  };
  static PositionKey key_of(const KeyEntry& entry) { return entry.key_low | (PositionKey{entry.key_high} << 32); }
  struct LinkEntry {
    NodeIndex node;
    NodeIndex previous;
  };
  // Keys gather in a cache-resident staging block per range, which goes to the pool whole,
  // past the cache: hundreds of ranges written an entry at a time would each miss the cache.
  static constexpr std::uint32_t kStagedKeys = 16;  // three cache lines
  static constexpr std::uint32_t kKeysPerChunk = (kChunkBytes - 64) / sizeof(KeyEntry) / kStagedKeys * kStagedKeys;
  static constexpr std::uint32_t kLinksPerChunk = (kChunkBytes - 4) / sizeof(LinkEntry);
  // A chunk first holds keys; once they are loaded it is reused for links.
  struct alignas(64) Chunk {
    union {
      KeyEntry keys[kKeysPerChunk];
      LinkEntry links[kLinksPerChunk];
    };
    std::uint32_t next;
  };
  static_assert(sizeof(Chunk) == kChunkBytes);

  // Chunks in order of filling; all full but the tail, which holds tail_count entries. An
  // empty list counts as full, so that its first entry starts a chunk.
  struct ChunkList {
    std::uint32_t head = kNoChunk;
    std::uint32_t tail = kNoChunk;
    std::uint32_t tail_count = 0;
    std::uint32_t staged = 0;  // keys only: entries waiting in the range's staging block
  };
  struct alignas(64) StagingBlock {
    KeyEntry entries[kStagedKeys];
  };
  // The chunks one loader may take for links: its own freed chunks first, then its share
  // of the pool's spare ones.
  struct ChunkSource {
    std::vector<std::uint32_t> freed;
    std::uint32_t next_spare = 0;
    std::uint32_t spare_end = 0;
    std::uint32_t take();
  };
  struct Loader {
    std::vector<ChunkList> links;     // by arena range
    std::vector<KeyEntry> overflow;  // keys whose probe would run into the next range
    std::size_t added_keys = 0;
    ChunkSource chunks;
    std::exception_ptr failure;
  };

  void write_staged(ChunkList& list, const StagingBlock& block);
  void write_all_staged();
  void start_key_chunk(ChunkList& list);
  // Makes the chunk the list's new, empty tail.
  void append_chunk(ChunkList& list, std::uint32_t chunk);
  void grow_pool();
  // Where the helper takes the page faults, noted before it starts: the pool may move.
  struct MemoryToPrepare {
    void* arena;
    std::size_t arena_bytes;
    void* pool;
    std::size_t pool_bytes;
  };
  void prepare_memory(const MemoryToPrepare& memory);
  template <typename Continue>
  void prepare_table(Continue&& go_on);
  void run_helper();
  void set_stage(int stage);
  void load_ranges(Loader& loader);
  void add_link(Loader& loader, NodeIndex node, NodeIndex previous);
  void store_links();
  void stop_helper();

  RecordTreeBuilder& tree_;
  bool bulk_ = false;
  int key_range_bits_ = 0;
  std::vector<ChunkList> key_lists_;
  std::unique_ptr<StagingBlock[]> staging_;
  std::unique_ptr<Chunk[]> pool_;
  std::uint32_t pool_chunks_ = 0;
  std::uint32_t key_chunks_ = 0;  // the pool's first chunks, for keys; the rest are spare
  std::uint32_t next_fresh_ = 0;
  std::size_t arena_ranges_ = 0;
  Loader loaders_[2];
  std::thread helper_;
  std::atomic<int> stage_{0};  // kReading, then kLoading or kAbandoned
  std::mutex stage_mutex_;      // with stage_changed_, lets the helper sleep while reading lasts
  std::condition_variable stage_changed_;
  std::atomic<std::size_t> next_table_step_{0};   // the next part of the table to get ready
  std::atomic<std::size_t> next_range_{0};        // the next slot range to load
  std::atomic<std::size_t> next_arena_range_{0};  // the next arena range to link
  std::unique_ptr<StepBarrier> in_step_;          // both threads wait here between steps
};

}  // namespace morvane
