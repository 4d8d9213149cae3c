#pragma once

// gzip inflation of reply bodies and gzip writing of cache files (zlib).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::http {

inline constexpr std::size_t kBufferSize = 4096;           // block size of body reads
inline constexpr std::size_t kMaxEstimatedSize = 2097152;  // most bytes reserved up front

// The capacity reserved for a body whose size is estimated as `estimate` (-1 or less when
// unknown): the estimate bounded to [kBufferSize, kMaxEstimatedSize].
std::size_t ReservedCapacity(int64_t estimate) noexcept;

// The size field of a gzip trailer: the last four bytes as a little-endian 32-bit signed
// integer; -1 when the data is shorter.
int64_t GzipSizeField(std::span<const std::uint8_t> data) noexcept;

// Inflates one or more gzip members. Reserves ReservedCapacity(GzipSizeField(data)) (the field is
// a hint only) and inflates in blocks of kBufferSize, adding each block's length to `bytesRead`
// when given. More than `maxInflatedBytes` is a WebException MessageLengthLimitExceeded; corrupt
// or truncated data a WebException ReceiveFailure.
std::vector<std::uint8_t> GzipDecompress(std::span<const std::uint8_t> data,
                                         std::size_t maxInflatedBytes,
                                         std::atomic<int64_t>* bytesRead = nullptr);

// One gzip member (RFC 1952) holding `data`, at zlib's default level, with no name and no time
// stamp in its header. Fails only when zlib does (out of memory): an IOException.
std::vector<std::uint8_t> GzipCompress(std::span<const std::uint8_t> data);

}  // namespace platform::http
