#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/buffers/text_encoding.h"

namespace json {

// A flat pooled text of UTF-16 units. It is a move-only handle on its array: Dispose (or
// destruction) gives the array back to TextBufferAPool, and the handle cannot reach it afterwards
// (every later use fails as disposed).
class TextBufferA {
 public:
  static constexpr int32_t BlockSize = 2048;

  // The most recently returned buffer, emptied, whatever its capacity; a new one of exactly
  // `capacity` units when the pool is empty.
  static TextBufferA Take(int32_t capacity);

  TextBufferA(TextBufferA&& other) noexcept;
  TextBufferA& operator=(TextBufferA&& other) noexcept;
  TextBufferA(const TextBufferA&) = delete;
  TextBufferA& operator=(const TextBufferA&) = delete;
  ~TextBufferA();

  int32_t Length() const;
  int32_t Capacity() const;
  char16_t operator[](int32_t index) const;
  void CopyTo(int32_t pos, std::span<char16_t> array, int32_t index, int32_t num) const;
  std::u16string Substring(int32_t pos, int32_t num) const;
  std::u16string ToString() const;

  TextBufferA& Append(char16_t unit);
  TextBufferA& Append(std::u16string_view str);
  // count 0 appends nothing.
  TextBufferA& Append(std::u16string_view str, int32_t index, int32_t count);
  TextBufferA& Append(const char16_t* buffer, int32_t bufferLength, int32_t index, int32_t count);

  // Reads the stream's text after the current end, then disposes the stream.
  void ReadFrom(Stream& stream, TextEncoding encoding);
  // Writes the used part to the stream, then disposes it.
  void WriteTo(Stream& stream, TextEncoding encoding) const;
  void WriteTo(TextWriter& writer) const;

  // Enlarges the array to (capacity / BlockSize + 1) * BlockSize units when it is smaller.
  void EnsureCapacity(int32_t capacity);
  void Clear();
  void Dispose() noexcept;

 private:
  friend class TextBufferAPool;
  explicit TextBufferA(std::vector<char16_t> buf) : _buf(std::move(buf)) {}
  void ThrowIfDisposed() const;
  void CheckArrayRange(int32_t pos, int32_t num) const;
  void AppendUnits(const char16_t* units, int32_t count);

  std::vector<char16_t> _buf;  // its size is the capacity
  int32_t _length = 0;
  bool _disposed = false;
};

// The returned flat buffers, without a size limit; guarded by one lock.
class TextBufferAPool {
 public:
  // The most recently returned buffer (whatever its capacity), or nothing.
  static std::optional<TextBufferA> TryTake(int32_t capacity);
  // Empties the buffer and keeps its array; the handle is left disposed.
  static void Return(TextBufferA& buffer) noexcept;
};

}  // namespace json
