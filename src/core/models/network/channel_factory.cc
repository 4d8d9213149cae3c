#include "core/models/network/channel_factory.h"

#include <algorithm>
#include <cstring>

namespace core {

void Stream::CheckRange(std::span<const std::uint8_t> buffer, int32_t offset, int32_t count) {
  if (offset < 0) throw ArgumentOutOfRangeException("offset");
  if (count < 0) throw ArgumentOutOfRangeException("count");
  if (static_cast<std::size_t>(offset) + static_cast<std::size_t>(count) > buffer.size()) {
    throw ArgumentException("Offset and count exceed the buffer", "count");
  }
}

void MemoryStream::SetPosition(int64_t value) {
  if (value < 0) throw ArgumentOutOfRangeException("value");
  _position = value;
}

int64_t MemoryStream::Seek(int64_t offset, SeekOrigin origin) {
  const int64_t base = origin == SeekOrigin::Begin     ? 0
                       : origin == SeekOrigin::Current ? _position
                                                       : Length();
  SetPosition(base + offset);
  return _position;
}

int32_t MemoryStream::Read(std::span<std::uint8_t> buffer, int32_t offset, int32_t count) {
  CheckRange(buffer, offset, count);
  const int64_t available = std::max<int64_t>(0, Length() - _position);
  const auto n = static_cast<int32_t>(std::min<int64_t>(count, available));
  if (n > 0) std::memcpy(buffer.data() + offset, _data.data() + _position, n);
  _position += n;
  return n;
}

}  // namespace core
