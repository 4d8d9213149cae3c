#pragma once

// StreamChain reads ranges of other streams one after the other, as if they were one stream: the
// signature check digests a reply's pre-seed, its JSON bytes and its post-seed this way, without
// joining them. ByteSpanStream lends bytes held elsewhere to a chain. One thread at a time.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/exceptions.h"
#include "json/utils/stream.h"

namespace core {

// Read-only and seekable; writing, flushing and setting the length fail with
// NotSupportedException.
class StreamChain final : public json::Stream {
 public:
  // Appends `length` bytes of `stream` from `offset` on. The chain owns the stream and sets its
  // position itself before every read.
  void Add(std::unique_ptr<json::Stream> stream, int64_t offset, int64_t length);

  bool CanRead() const override { return true; }
  bool CanSeek() const override { return true; }
  bool CanWrite() const override { return false; }
  // The sum of the ranges' lengths.
  int64_t Length() const override;
  int64_t Position() const override { return _position; }
  void SetPosition(int64_t value) override;
  int64_t Seek(int64_t offset, json::SeekOrigin origin) override;
  // Reads from the one range that holds the position, at most to that range's end; 0 past the
  // last range.
  int32_t Read(std::uint8_t* buffer, int32_t offset, int32_t count) override;
  void Write(const std::uint8_t*, int32_t, int32_t) override {
    throw base::NotSupportedException();
  }
  void Flush() override { throw base::NotSupportedException(); }
  void SetLength(int64_t) override { throw base::NotSupportedException(); }
  // Disposes every stream of the chain and drops the ranges.
  void Dispose() override;

 private:
  struct Range {
    std::unique_ptr<json::Stream> stream;
    int64_t offset;
    int64_t length;
  };

  std::vector<Range> _ranges;
  int64_t _position = 0;
};

// A read-only, seekable stream over bytes it borrows: they must outlive it.
class ByteSpanStream final : public json::Stream {
 public:
  explicit ByteSpanStream(std::span<const std::uint8_t> bytes) noexcept : _bytes(bytes) {}

  bool CanRead() const override { return true; }
  bool CanSeek() const override { return true; }
  bool CanWrite() const override { return false; }
  int64_t Length() const override { return static_cast<int64_t>(_bytes.size()); }
  int64_t Position() const override { return _position; }
  void SetPosition(int64_t value) override;
  int64_t Seek(int64_t offset, json::SeekOrigin origin) override;
  int32_t Read(std::uint8_t* buffer, int32_t offset, int32_t count) override;
  void Write(const std::uint8_t*, int32_t, int32_t) override {
    throw base::NotSupportedException();
  }
  void Flush() override {}
  void SetLength(int64_t) override { throw base::NotSupportedException(); }

 private:
  std::span<const std::uint8_t> _bytes;
  int64_t _position = 0;
};

}  // namespace core
