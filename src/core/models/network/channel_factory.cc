/*
 * Serves an owned byte buffer as a seekable stream, where SetPosition, Seek and Read share one
 * cursor.
 */
#include "core/models/network/channel_factory.h"

#include <algorithm>
#include <cstring>

namespace core {

void MemoryStream::SetPosition(int64_t value) {
  // Only negative positions are refused; one past the end is kept.
  if (value < 0) throw base::ArgumentOutOfRangeException("value");
  _position = value;
}

int64_t MemoryStream::Seek(int64_t offset, json::SeekOrigin origin) {
  const int64_t base = origin == json::SeekOrigin::Begin     ? 0
                       : origin == json::SeekOrigin::Current ? _position
                                                             : Length();
  SetPosition(base + offset);
  return _position;
}

int32_t MemoryStream::Read(std::uint8_t* buffer, int32_t offset, int32_t count) {
  if (offset < 0) throw base::ArgumentOutOfRangeException("offset");
  if (count < 0) throw base::ArgumentOutOfRangeException("count");
  // Past the end this is 0, so Read returns 0. With 10 bytes, position 8 and count 5, it copies 2.
  const int64_t available = std::max<int64_t>(0, Length() - _position);
  const auto n = static_cast<int32_t>(std::min<int64_t>(count, available));
  if (n > 0) std::memcpy(buffer + offset, _data.data() + _position, n);
  _position += n;
  return n;
}

}  // namespace core
