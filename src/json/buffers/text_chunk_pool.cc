#include "json/buffers/text_chunk_pool.h"

#include "base/immortal.h"
#include "json/utils/concurrent_queue_custom.h"

namespace json {
namespace {

ConcurrentQueueCustom<TextChunk>& FreeChunks() {
  static base::NoDestructor<ConcurrentQueueCustom<TextChunk>> chunks;
  return chunks.Get();
}

}  // namespace

TextChunk TextChunkPool::Take() {
  TextChunk chunk;
  if (FreeChunks().TryDequeue(chunk)) return chunk;
  return std::make_unique_for_overwrite<char16_t[]>(TextChunkSize);
}

std::vector<TextChunk> TextChunkPool::Take(int32_t count) {
  std::vector<TextChunk> chunks;
  chunks.reserve(count > 0 ? static_cast<size_t>(count) : 0);
  for (int32_t i = 0; i < count; ++i) chunks.push_back(Take());
  return chunks;
}

void TextChunkPool::Return(TextChunk* chunks, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (chunks[i]) FreeChunks().Enqueue(std::move(chunks[i]));
  }
}

TextChunkThreadLocalPool& TextChunkPool::ThreadLocalPool() {
  thread_local TextChunkThreadLocalPool pool;
  return pool;
}

TextChunkThreadLocalPool::~TextChunkThreadLocalPool() { TextChunkPool::Return(_chunks, _nChunks); }

TextChunk TextChunkThreadLocalPool::Take() {
  if (_nChunks == 0) return nullptr;
  return std::move(_chunks[--_nChunks]);
}

int32_t TextChunkThreadLocalPool::Return(TextChunk* chunks, int32_t count) {
  while (count > 0 && _nChunks < Chunks) _chunks[_nChunks++] = std::move(chunks[--count]);
  return count;
}

}  // namespace json
