/*
 * Converts between gzip and plain bytes in memory, running zlib over one fixed 4096-byte stack
 * block and appending each block's output to a vector. Both directions loop alike: refill the
 * input when zlib has used it up, offer an empty block, call zlib, keep what it produced. Small
 * owner types release the zlib stream even when an error is thrown midway. Damaged input becomes a
 * WebException; failed set-up or compression becomes an IOException.
 */
#include "platform/http/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "base/exceptions.h"
#include "platform/http/web_exception.h"

namespace platform::http {

// An estimate of -1 gives 4096, 10000 stays 10000 and 5000000 gives 2097152. The upper bound keeps
// a wrong estimate from claiming much memory up front; the vector still grows past it.
std::size_t ReservedCapacity(int64_t estimate) noexcept {
  return static_cast<std::size_t>(std::clamp<int64_t>(estimate, kBufferSize, kMaxEstimatedSize));
}

int64_t GzipSizeField(std::span<const std::uint8_t> data) noexcept {
  if (data.size() < 4) return -1;
  const auto* p = data.data() + data.size() - 4;
  // Each byte is widened before its shift, so the top one cannot run into a signed int's sign bit.
  // Bytes 00 10 00 00 give 4096; FF FF FF FF give -1.
  const uint32_t value =
      uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  return static_cast<int32_t>(value);
}

namespace {

class Inflater {
 public:
  Inflater() {
    if (inflateInit2(&_stream, 16 + MAX_WBITS) != Z_OK) {
      throw base::IOException("Invalid gzip data: cannot initialise the decompressor");
    }
  }
  ~Inflater() { inflateEnd(&_stream); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;

  z_stream& Stream() noexcept { return _stream; }

 private:
  z_stream _stream{};
};

class Deflater {
 public:
  Deflater() {
    // 16 + MAX_WBITS: a gzip wrapper; zlib leaves the name out and writes time stamp 0.
    if (deflateInit2(&_stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
      throw base::IOException("Cannot initialise the gzip compressor");
    }
  }
  ~Deflater() { deflateEnd(&_stream); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  z_stream& Stream() noexcept { return _stream; }

 private:
  z_stream _stream{};
};

// A body that does not inflate was damaged on its way: a receive failure, worth a retry.
[[noreturn]] void ThrowCorrupt(const z_stream& stream) {
  throw WebException(
      std::string("Invalid gzip data: ") + (stream.msg ? stream.msg : "unexpected end of data"),
      WebExceptionStatus::ReceiveFailure);
}

}  // namespace

std::vector<std::uint8_t> GzipDecompress(std::span<const std::uint8_t> data,
                                         std::size_t maxInflatedBytes,
                                         std::atomic<int64_t>* bytesRead) {
  std::vector<std::uint8_t> out;
  out.reserve(std::min(ReservedCapacity(GzipSizeField(data)), maxInflatedBytes));
  Inflater inflater;
  z_stream& stream = inflater.Stream();
  std::size_t consumed = 0;
  std::array<std::uint8_t, kBufferSize> block;
  for (;;) {
    if (stream.avail_in == 0) {
      const std::size_t chunk =
          std::min<std::size_t>(data.size() - consumed, std::numeric_limits<uInt>::max());
      stream.next_in = const_cast<Bytef*>(data.data() + consumed);
      stream.avail_in = static_cast<uInt>(chunk);
      consumed += chunk;
    }
    stream.next_out = block.data();
    stream.avail_out = static_cast<uInt>(block.size());
    const int result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = block.size() - stream.avail_out;
    // Subtracting from the cap avoids an overflowing sum, and out never exceeds the cap, so the
    // difference cannot wrap. With a cap of 10000 and 8192 bytes held, 1808 more pass and 1809
    // throw.
    if (produced > maxInflatedBytes - out.size()) {
      throw WebException("The message length limit was exceeded",
                         WebExceptionStatus::MessageLengthLimitExceeded);
    }
    out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(produced));
    if (bytesRead && produced > 0) bytesRead->fetch_add(static_cast<int64_t>(produced));
    if (result == Z_STREAM_END) {
      // Concatenated members are one body; anything after the last one must be another member.
      if (stream.avail_in == 0 && consumed == data.size()) return out;
      // The reset keeps next_in and avail_in, so the next member starts at the byte right after
      // this one; bytes that are no gzip header fail in the next inflate call.
      if (inflateReset(&stream) != Z_OK) ThrowCorrupt(stream);
      continue;
    }
    // Z_BUF_ERROR only means that this call could make no progress. It is fatal once all input is
    // used up, which for empty data happens on the first pass.
    if (result == Z_BUF_ERROR && stream.avail_in == 0 && consumed == data.size()) {
      ThrowCorrupt(stream);  // truncated
    }
    if (result != Z_OK && result != Z_BUF_ERROR) ThrowCorrupt(stream);
  }
}

std::vector<std::uint8_t> GzipCompress(std::span<const std::uint8_t> data) {
  Deflater deflater;
  z_stream& stream = deflater.Stream();
  std::vector<std::uint8_t> out;
  out.reserve(std::min<std::size_t>(data.size() / 2 + kBufferSize, kMaxEstimatedSize));
  std::size_t consumed = 0;
  std::array<std::uint8_t, kBufferSize> block;
  for (;;) {
    if (stream.avail_in == 0 && consumed < data.size()) {
      const std::size_t chunk =
          std::min<std::size_t>(data.size() - consumed, std::numeric_limits<uInt>::max());
      stream.next_in = const_cast<Bytef*>(data.data() + consumed);
      stream.avail_in = static_cast<uInt>(chunk);
      consumed += chunk;
    }
    // The pass that loads the last chunk already asks for Z_FINISH, and later passes repeat it, as
    // zlib requires until Z_STREAM_END. Empty data therefore still yields a complete, empty
    // member.
    const int flush = consumed == data.size() ? Z_FINISH : Z_NO_FLUSH;
    stream.next_out = block.data();
    stream.avail_out = static_cast<uInt>(block.size());
    const int result = deflate(&stream, flush);
    if (result == Z_STREAM_ERROR) throw base::IOException("gzip compression failed");
    out.insert(out.end(), block.begin(),
               block.begin() + static_cast<std::ptrdiff_t>(block.size() - stream.avail_out));
    if (result == Z_STREAM_END) return out;
  }
}

}  // namespace platform::http
