#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/buffers/text_chunk_pool.h"
#include "json/buffers/text_encoding.h"

namespace json {

// A text of UTF-16 units kept in chunks of ChunkSize units that are borrowed from TextChunkPool
// and given back on Dispose or destruction. Growing never moves stored text: only the chunk list
// grows, in steps of ChunkBlock slots. One thread at a time. A null string view (data() null)
// stands for an absent text.
class TextBuffer {
 public:
  static constexpr int32_t ChunkSize = TextChunkSize;
  static constexpr int32_t ChunkBlock = 64;

  TextBuffer() = default;
  explicit TextBuffer(int32_t capacity);
  explicit TextBuffer(std::u16string_view text);
  TextBuffer(TextBuffer&& other) noexcept;
  TextBuffer& operator=(TextBuffer&& other) noexcept;
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;
  ~TextBuffer();

  int32_t Length() const noexcept { return _length; }
  int32_t Capacity() const noexcept { return static_cast<int32_t>(_chunks.size()) * ChunkSize; }
  bool Disposed() const noexcept { return _length == -1; }

  // Unit `index`; an index failure naming "index" outside [0, Length).
  char16_t operator[](int32_t index) const;

  TextBuffer Copy() const;
  void CopyTo(int32_t pos, std::span<char16_t> array, int32_t index, int32_t num) const;
  void AppendTo(std::u16string* sb, int32_t pos, int32_t num) const;
  std::u16string ToString() const;
  std::u16string Substring(int32_t pos, int32_t num) const;

  TextBuffer& Append(char16_t unit);
  // count 0 means from index to the end of the text.
  TextBuffer& Append(std::u16string_view str, int32_t index = 0, int32_t count = 0);
  // A unit array (or a text builder's contents) of bufferLength units; count 0 appends nothing.
  TextBuffer& Append(const char16_t* buffer, int32_t bufferLength, int32_t index, int32_t count);
  TextBuffer& Append(const TextBuffer& buffer);
  // len 0 means from pos to the end of the other buffer.
  TextBuffer& Append(const TextBuffer& buffer, int32_t pos, int32_t len);

  // Reads the stream's text after the current end, then disposes the stream.
  void ReadFrom(Stream& stream, TextEncoding encoding);
  // Writes the text to the stream, then disposes it.
  void WriteTo(Stream& stream, TextEncoding encoding) const;
  void WriteTo(TextWriter& writer) const;
  // From pos, len units (0: to the end).
  void WriteTo(TextWriter& writer, int32_t pos, int32_t len) const;

  void Clear();
  // Makes chunks 0 to capacity / ChunkSize exist (so an exact multiple gets one chunk more).
  void EnsureCapacity(int32_t capacity);
  void Dispose() noexcept;

  // Cuts the text back to its first `length` units (0 <= length <= Length()); the chunks stay.
  void Truncate(int32_t length);

  // Calls fn(const char16_t* units, int32_t count) for each chunk's share of the len units from
  // pos on.
  template <class Fn>
  void ForEachPiece(int32_t pos, int32_t len, Fn&& fn) const;

 private:
  void ThrowIfDisposed() const;
  [[noreturn]] static void ThrowOutOfRange(const char* paramName);
  void CheckRange(int32_t pos, int32_t num) const;
  void MakeChunks(size_t count);
  // Appends count units that do not alias the chunks written to.
  void AppendUnits(const char16_t* units, int32_t count);

  std::vector<TextChunk> _chunks;
  int32_t _length = 0;
};

template <class Fn>
void TextBuffer::ForEachPiece(int32_t pos, int32_t len, Fn&& fn) const {
  ThrowIfDisposed();
  if (pos < 0 || pos > _length) ThrowOutOfRange("pos");
  if (len < 0 || len > _length - pos) ThrowOutOfRange("len");
  while (len > 0) {
    int32_t offset = pos % ChunkSize;
    int32_t piece = std::min(len, ChunkSize - offset);
    fn(_chunks[pos / ChunkSize].get() + offset, piece);
    pos += piece;
    len -= piece;
  }
}

}  // namespace json
