/*
 * Keeps text in one flat array and recycles such arrays through a process-wide pool. Take reuses a
 * pooled array or allocates one, appends grow it in blocks, and Dispose, also run by the
 * destructor, hands it back through Return. The pool's list is touched only under its lock, while
 * a handle itself has no locking. A handle that was disposed or moved from is marked _disposed,
 * which keeps it from returning an array it no longer owns.
 */
#include "json/buffers/text_buffer_a.h"

#include <algorithm>
#include <mutex>

#include "base/exceptions.h"
#include "base/immortal.h"
#include "json/buffers/buffer_checks.h"
#include "json/utils/stream.h"

namespace json {
namespace {

struct PoolState {
  std::mutex _lock;
  std::vector<std::vector<char16_t>> _pool;
};

PoolState& Pool() {
  // A function-local static is built on first use, and the language makes that safe when several
  // threads arrive together.
  static base::NoDestructor<PoolState> pool;
  return pool.Get();
}

}  // namespace

// The capacity is ignored, so the array may be smaller than asked for; appends enlarge it when
// needed. The emptiness test and the removal share one lock, so two threads cannot take the same
// array.
std::optional<TextBufferA> TextBufferAPool::TryTake(int32_t /*capacity*/) {
  std::vector<char16_t> buf;
  {
    std::lock_guard lock(Pool()._lock);
    if (Pool()._pool.empty()) return std::nullopt;
    buf = std::move(Pool()._pool.back());
    Pool()._pool.pop_back();
  }
  return TextBufferA(std::move(buf));
}

void TextBufferAPool::Return(TextBufferA& buffer) noexcept {
  if (buffer._disposed) return;
  // Marked before the array is moved out, so a second Return of this handle does nothing and adds
  // no empty array to the pool.
  buffer._disposed = true;
  buffer._length = 0;
  // Declared before the lock, so an array that could not be stored is freed after the lock is
  // released.
  std::vector<char16_t> buf = std::move(buffer._buf);
  std::lock_guard lock(Pool()._lock);
  try {
    Pool()._pool.push_back(std::move(buf));
  } catch (...) {
    // Without memory for the pool's list the array is simply freed.
  }
}

TextBufferA TextBufferA::Take(int32_t capacity) {
  // Moving out marks the handle inside the optional as disposed, so its destructor does not give
  // the array back while the caller uses it.
  if (auto pooled = TextBufferAPool::TryTake(capacity)) return std::move(*pooled);
  return TextBufferA(std::vector<char16_t>(static_cast<size_t>(std::max(capacity, 0))));
}

TextBufferA::TextBufferA(TextBufferA&& other) noexcept
    : _buf(std::move(other._buf)), _length(other._length), _disposed(other._disposed) {
  other._length = 0;
  // Unlike a moved-from TextBuffer, the source is unusable from here on until another buffer is
  // assigned to it.
  other._disposed = true;
}

TextBufferA& TextBufferA::operator=(TextBufferA&& other) noexcept {
  if (this != &other) {
    // Sends the array held so far to the pool; its units are not carried over.
    Dispose();
    _buf = std::move(other._buf);
    _length = other._length;
    _disposed = other._disposed;
    other._length = 0;
    other._disposed = true;
  }
  return *this;
}

TextBufferA::~TextBufferA() { Dispose(); }

void TextBufferA::Dispose() noexcept { TextBufferAPool::Return(*this); }

void TextBufferA::ThrowIfDisposed() const {
  if (_disposed) throw base::ObjectDisposedException("TextBufferA");
}

int32_t TextBufferA::Length() const {
  ThrowIfDisposed();
  return _length;
}

int32_t TextBufferA::Capacity() const {
  ThrowIfDisposed();
  return static_cast<int32_t>(_buf.size());
}

// Reading works on the whole array, as far as its capacity, like the array it stands for.
void TextBufferA::CheckArrayRange(int32_t pos, int32_t num) const {
  ThrowIfDisposed();
  if (pos < 0 || pos > Capacity()) throw base::ArgumentOutOfRangeException("pos");
  if (num < 0 || num > Capacity() - pos) throw base::ArgumentOutOfRangeException("num");
}

char16_t TextBufferA::operator[](int32_t index) const {
  ThrowIfDisposed();
  // The bound is the capacity, not the length, so units past the text, such as those left by
  // Clear, can still be read.
  if (index < 0 || index >= Capacity()) throw base::IndexOutOfRangeException();
  return _buf[static_cast<size_t>(index)];
}

void TextBufferA::CopyTo(int32_t pos, std::span<char16_t> array, int32_t index, int32_t num) const {
  CheckArrayRange(pos, num);
  if (index < 0 || static_cast<size_t>(index) + static_cast<size_t>(num) > array.size()) {
    throw base::ArgumentOutOfRangeException("index");
  }
  std::copy_n(_buf.data() + pos, num, array.data() + index);
}

std::u16string TextBufferA::Substring(int32_t pos, int32_t num) const {
  CheckArrayRange(pos, num);
  return std::u16string(_buf.data() + pos, static_cast<size_t>(num));
}

// Length() also makes the disposed check, before any unit is read.
std::u16string TextBufferA::ToString() const { return Substring(0, Length()); }

void TextBufferA::EnsureCapacity(int32_t capacity) {
  ThrowIfDisposed();
  if (Capacity() >= capacity) return;
  // Rounds up to whole blocks, always leaving room beyond the request: 5000 gives 2 * 2048 + 2048
  // = 6144, and 2048 gives 4096. The 64-bit sum does not overflow near the top of the range.
  int64_t size = static_cast<int64_t>(capacity / BlockSize) * BlockSize + BlockSize;
  _buf.resize(static_cast<size_t>(size));
}

void TextBufferA::AppendUnits(const char16_t* units, int32_t count) {
  int32_t newLength = buffer_checks::GrownLength(_length, count);
  EnsureCapacity(newLength);
  // The data pointer is read after EnsureCapacity, since resizing may move the array.
  std::copy_n(units, count, _buf.data() + _length);
  _length = newLength;
}

TextBufferA& TextBufferA::Append(char16_t unit) {
  ThrowIfDisposed();
  AppendUnits(&unit, 1);
  return *this;
}

TextBufferA& TextBufferA::Append(std::u16string_view str) {
  if (str.data() == nullptr) throw base::ArgumentNullException("str");
  // The clamp only keeps the cast in range; the overload called here rejects an over-long text by
  // its real size.
  return Append(str, 0, static_cast<int32_t>(std::min<size_t>(str.size(), INT32_MAX)));
}

TextBufferA& TextBufferA::Append(std::u16string_view str, int32_t index, int32_t count) {
  if (str.data() == nullptr) throw base::ArgumentNullException("str");
  if (str.size() > static_cast<size_t>(INT32_MAX)) throw base::OverflowException();
  // Argument failures are reported before the disposed check, so a bad range on a disposed buffer
  // fails as a range error.
  buffer_checks::CheckAppendRange(static_cast<int32_t>(str.size()), index, count);
  ThrowIfDisposed();
  AppendUnits(str.data() + index, count);
  return *this;
}

TextBufferA& TextBufferA::Append(const char16_t* buffer, int32_t bufferLength, int32_t index,
                                 int32_t count) {
  if (buffer == nullptr) throw base::ArgumentNullException("buffer");
  buffer_checks::CheckAppendRange(bufferLength, index, count);
  ThrowIfDisposed();
  AppendUnits(buffer + index, count);
  return *this;
}

void TextBufferA::ReadFrom(Stream& stream, TextEncoding encoding) {
  ThrowIfDisposed();
  std::u16string units = DecodeText(ReadToEndAndClose(stream), encoding);
  AppendUnits(units.data(), static_cast<int32_t>(units.size()));
}

void TextBufferA::WriteTo(Stream& stream, TextEncoding encoding) const {
  std::vector<uint8_t> bytes = EncodeText(ToString(), encoding);
  stream.Write(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
  stream.Dispose();
}

void TextBufferA::WriteTo(TextWriter& writer) const { writer.Write(ToString()); }

void TextBufferA::Clear() {
  ThrowIfDisposed();
  // The array and its old units stay; the next append writes over them from position 0.
  _length = 0;
}

}  // namespace json
