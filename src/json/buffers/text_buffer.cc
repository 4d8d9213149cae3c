/*
 * Stores UTF-16 text in pooled fixed-size chunks, so unit i lies in chunk i / ChunkSize at offset
 * i % ChunkSize. Appends check their arguments, make the chunks that the new length needs and then
 * copy piece by piece; copying and writing out walk the chunks through ForEachPiece. _length
 * carries two states: the unit count, or -1 once Dispose has given the chunks back. Clear and
 * Truncate only lower the length, so later appends overwrite the chunks already held.
 */
#include "json/buffers/text_buffer.h"

#include <limits>

#include "base/exceptions.h"
#include "json/buffers/buffer_checks.h"
#include "json/utils/stream.h"

namespace json {
using buffer_checks::CheckAppendRange;
using buffer_checks::GrownLength;

TextBuffer::TextBuffer(int32_t capacity) { EnsureCapacity(capacity); }

TextBuffer::TextBuffer(std::u16string_view text) {
  // The clamp keeps the cast within 32 bits; Append makes its own check of the full size.
  EnsureCapacity(
      static_cast<int32_t>(std::min<size_t>(text.size(), std::numeric_limits<int32_t>::max())));
  // Append rejects a null view, so this test lets an absent text make an empty buffer.
  if (!text.empty()) Append(text);
}

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : _chunks(std::move(other._chunks)), _length(other._length) {
  // The source ends at length 0, not -1: it is an empty buffer that can be used again, and its
  // destructor has no chunks to return.
  other._chunks.clear();
  other._length = 0;
}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
  if (this != &other) {
    // The chunks held so far must go back to the pool before the list is overwritten.
    Dispose();
    _chunks = std::move(other._chunks);
    _length = other._length;
    other._chunks.clear();
    other._length = 0;
  }
  return *this;
}

TextBuffer::~TextBuffer() { Dispose(); }

void TextBuffer::ThrowIfDisposed() const {
  if (Disposed()) throw base::ObjectDisposedException("TextBuffer");
}

void TextBuffer::ThrowOutOfRange(const char* paramName) {
  throw base::ArgumentOutOfRangeException(paramName);
}

void TextBuffer::CheckRange(int32_t pos, int32_t num) const {
  // pos must name a stored unit, so pos == _length fails even when num is 0. ForEachPiece is wider
  // and accepts the end position.
  if (pos < 0 || pos >= _length) ThrowOutOfRange("pos");
  if (num < 0 || num > _length - pos) ThrowOutOfRange("num");
}

char16_t TextBuffer::operator[](int32_t index) const {
  // After Dispose _length is -1, so every index fails here and the emptied chunk list is not
  // reached.
  if (index < 0 || index >= _length) ThrowOutOfRange("index");
  return _chunks[index / ChunkSize][index % ChunkSize];
}

void TextBuffer::MakeChunks(size_t count) {
  if (count <= _chunks.size()) return;
  // Slots are reserved in whole blocks of 64: a 65th chunk makes room for 128. The chunks
  // themselves are taken from the pool one at a time, as needed.
  if (count > _chunks.capacity())
    _chunks.reserve((count + ChunkBlock - 1) / ChunkBlock * ChunkBlock);
  while (_chunks.size() < count) _chunks.push_back(TextChunkPool::Take());
}

void TextBuffer::EnsureCapacity(int32_t capacity) {
  ThrowIfDisposed();
  if (capacity <= 0) return;
  MakeChunks(static_cast<size_t>(capacity / ChunkSize) + 1);
}

void TextBuffer::AppendUnits(const char16_t* units, int32_t count) {
  int32_t newLength = GrownLength(_length, count);
  // Chunks are made before any unit is copied, so a failure to get one leaves the text and its
  // length as they were.
  EnsureCapacity(newLength);
  while (count > 0) {
    int32_t offset = _length % ChunkSize;
    // A piece ends at the chunk's border. With 10 units free in the current chunk, a count of 25
    // first copies 10, then goes on at offset 0 of the next chunk.
    int32_t piece = std::min(count, ChunkSize - offset);
    std::copy_n(units, piece, _chunks[_length / ChunkSize].get() + offset);
    units += piece;
    count -= piece;
    _length += piece;
  }
}

TextBuffer& TextBuffer::Append(char16_t unit) {
  ThrowIfDisposed();
  int32_t newLength = GrownLength(_length, 1);
  // Asks just for the chunk that holds position _length, so filling the last place of a chunk does
  // not yet take another.
  MakeChunks(static_cast<size_t>(_length / ChunkSize) + 1);
  _chunks[_length / ChunkSize][_length % ChunkSize] = unit;
  _length = newLength;
  return *this;
}

TextBuffer& TextBuffer::Append(std::u16string_view str, int32_t index, int32_t count) {
  if (str.data() == nullptr) throw base::ArgumentNullException("str");
  if (str.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw base::OverflowException();
  int32_t strLength = static_cast<int32_t>(str.size());
  // An index equal to the length leaves count 0 and appends nothing; a larger one makes count
  // negative, which the range check reports as "count".
  if (count == 0) count = strLength - index;
  CheckAppendRange(strLength, index, count);
  ThrowIfDisposed();
  if (count == 1) return Append(str[index]);
  AppendUnits(str.data() + index, count);
  return *this;
}

TextBuffer& TextBuffer::Append(const char16_t* buffer, int32_t bufferLength, int32_t index,
                               int32_t count) {
  if (buffer == nullptr) throw base::ArgumentNullException("buffer");
  CheckAppendRange(bufferLength, index, count);
  ThrowIfDisposed();
  if (count == 1) return Append(buffer[index]);
  AppendUnits(buffer + index, count);
  return *this;
}

TextBuffer& TextBuffer::Append(const TextBuffer& buffer) { return Append(buffer, 0, 0); }

TextBuffer& TextBuffer::Append(const TextBuffer& buffer, int32_t pos, int32_t len) {
  ThrowIfDisposed();
  buffer.ThrowIfDisposed();
  if (len == 0) len = buffer._length - pos;
  // The pieces are taken by position, so appending a buffer to itself copies only the text it
  // held at the start; chunks never move, so a piece stays valid while this buffer grows.
  buffer.ForEachPiece(pos, len,
                      [this](const char16_t* units, int32_t count) { AppendUnits(units, count); });
  return *this;
}

TextBuffer TextBuffer::Copy() const {
  ThrowIfDisposed();
  TextBuffer copy(_length);
  copy.Append(*this);
  return copy;
}

void TextBuffer::CopyTo(int32_t pos, std::span<char16_t> array, int32_t index, int32_t num) const {
  ThrowIfDisposed();
  CheckRange(pos, num);
  // index and num are known to be non-negative once num has passed CheckRange and index the first
  // test, so widening them to size_t is exact.
  if (index < 0 || static_cast<size_t>(index) + static_cast<size_t>(num) > array.size())
    ThrowOutOfRange("index");
  char16_t* out = array.data() + index;
  // out is captured by reference because each piece must continue where the last one ended.
  ForEachPiece(pos, num, [&out](const char16_t* units, int32_t count) {
    out = std::copy_n(units, count, out);
  });
}

void TextBuffer::AppendTo(std::u16string* sb, int32_t pos, int32_t num) const {
  ThrowIfDisposed();
  if (sb == nullptr) throw base::ArgumentNullException("sb");
  CheckRange(pos, num);
  ForEachPiece(pos, num, [sb](const char16_t* units, int32_t count) { sb->append(units, count); });
}

std::u16string TextBuffer::ToString() const {
  ThrowIfDisposed();
  std::u16string text;
  text.reserve(static_cast<size_t>(_length));
  ForEachPiece(0, _length,
               [&text](const char16_t* units, int32_t count) { text.append(units, count); });
  return text;
}

std::u16string TextBuffer::Substring(int32_t pos, int32_t num) const {
  std::u16string text;
  // A negative num reserves nothing here, so that AppendTo reports it as a range failure.
  text.reserve(static_cast<size_t>(num > 0 ? num : 0));
  AppendTo(&text, pos, num);
  return text;
}

void TextBuffer::ReadFrom(Stream& stream, TextEncoding encoding) {
  ThrowIfDisposed();
  std::u16string units = DecodeText(ReadToEndAndClose(stream), encoding);
  if (!units.empty()) Append(units);
}

void TextBuffer::WriteTo(Stream& stream, TextEncoding encoding) const {
  std::vector<uint8_t> bytes = EncodeText(ToString(), encoding);
  stream.Write(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
  stream.Dispose();
}

void TextBuffer::WriteTo(TextWriter& writer) const { WriteTo(writer, 0, 0); }

void TextBuffer::WriteTo(TextWriter& writer, int32_t pos, int32_t len) const {
  ThrowIfDisposed();
  // A pos outside the text leaves len at 0 and is then rejected by ForEachPiece.
  if (len == 0 && pos >= 0 && pos <= _length) len = _length - pos;
  ForEachPiece(pos, len, [&writer](const char16_t* units, int32_t count) {
    writer.Write(std::u16string_view(units, static_cast<size_t>(count)));
  });
}

void TextBuffer::Clear() {
  ThrowIfDisposed();
  _length = 0;
}

void TextBuffer::Truncate(int32_t length) {
  ThrowIfDisposed();
  if (length < 0 || length > _length) ThrowOutOfRange("length");
  _length = length;
}

void TextBuffer::Dispose() noexcept {
  // The -1 set below makes a repeated call, or the destructor after Dispose, stop here, so chunks
  // are not returned twice.
  if (Disposed()) return;
  TextChunkPool::Return(_chunks.data(), static_cast<int32_t>(_chunks.size()));
  std::vector<TextChunk>().swap(_chunks);
  _length = -1;
}

}  // namespace json
