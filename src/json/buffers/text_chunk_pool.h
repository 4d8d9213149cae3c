#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace json {

// One chunk of a TextBuffer: TextChunkSize UTF-16 units.
using TextChunk = std::unique_ptr<char16_t[]>;
inline constexpr int32_t TextChunkSize = 2048;

class TextChunkThreadLocalPool;

// The process-wide pool of free chunks, without a size limit. Safe from any thread; chunks are
// not wiped when they come back.
class TextChunkPool {
 public:
  // The next free chunk, or a new one when the pool is empty.
  static TextChunk Take();
  // count chunks, first from the pool, the rest new.
  static std::vector<TextChunk> Take(int32_t count);
  // Queues the first count chunks of the array (the slots are left empty).
  static void Return(TextChunk* chunks, int32_t count);
  // This thread's small pool, created on first use.
  static TextChunkThreadLocalPool& ThreadLocalPool();
};

// At most Chunks spare chunks for one thread; gives them to TextChunkPool when the thread ends.
class TextChunkThreadLocalPool {
 public:
  static constexpr int32_t Chunks = 2;

  TextChunkThreadLocalPool() = default;
  TextChunkThreadLocalPool(const TextChunkThreadLocalPool&) = delete;
  TextChunkThreadLocalPool& operator=(const TextChunkThreadLocalPool&) = delete;
  ~TextChunkThreadLocalPool();

  // The last chunk held, or null when none is held.
  TextChunk Take();
  // Keeps as many of the last of the first count chunks as there are free slots and gives how
  // many of the first ones are left for the caller to return to the global pool.
  int32_t Return(TextChunk* chunks, int32_t count);

 private:
  TextChunk _chunks[Chunks];
  int32_t _nChunks = 0;
};

}  // namespace json
