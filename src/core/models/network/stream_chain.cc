#include "core/models/network/stream_chain.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace core {

namespace {

int64_t SeekBase(json::SeekOrigin origin, int64_t position, int64_t length) {
  switch (origin) {
    case json::SeekOrigin::Begin:
      return 0;
    case json::SeekOrigin::Current:
      return position;
    case json::SeekOrigin::End:
      return length;
  }
  throw base::ArgumentException("Invalid seek origin.", "origin");
}

void CheckReadArguments(int32_t offset, int32_t count) {
  if (offset < 0) throw base::ArgumentOutOfRangeException("offset");
  if (count < 0) throw base::ArgumentOutOfRangeException("count");
}

}  // namespace

void StreamChain::Add(std::unique_ptr<json::Stream> stream, int64_t offset, int64_t length) {
  if (!stream) throw base::ArgumentNullException("stream");
  if (offset < 0) throw base::ArgumentOutOfRangeException("offset");
  if (length < 0) throw base::ArgumentOutOfRangeException("length");
  _ranges.push_back({std::move(stream), offset, length});
}

int64_t StreamChain::Length() const {
  int64_t length = 0;
  for (const Range& range : _ranges) length += range.length;
  return length;
}

void StreamChain::SetPosition(int64_t value) {
  if (value < 0) throw base::ArgumentOutOfRangeException("value");
  _position = value;
}

int64_t StreamChain::Seek(int64_t offset, json::SeekOrigin origin) {
  SetPosition(SeekBase(origin, _position, Length()) + offset);
  return _position;
}

int32_t StreamChain::Read(std::uint8_t* buffer, int32_t offset, int32_t count) {
  CheckReadArguments(offset, count);
  int64_t inRange = _position;
  for (Range& range : _ranges) {
    if (inRange >= range.length) {
      inRange -= range.length;
      continue;
    }
    range.stream->SetPosition(range.offset + inRange);
    const auto wanted = static_cast<int32_t>(std::min<int64_t>(range.length - inRange, count));
    const int32_t n = range.stream->Read(buffer, offset, wanted);
    _position += n;
    return n;
  }
  return 0;
}

void StreamChain::Dispose() {
  std::vector<Range> ranges = std::move(_ranges);
  _ranges.clear();
  for (Range& range : ranges) range.stream->Dispose();
}

void ByteSpanStream::SetPosition(int64_t value) {
  if (value < 0) throw base::ArgumentOutOfRangeException("value");
  _position = value;
}

int64_t ByteSpanStream::Seek(int64_t offset, json::SeekOrigin origin) {
  SetPosition(SeekBase(origin, _position, Length()) + offset);
  return _position;
}

int32_t ByteSpanStream::Read(std::uint8_t* buffer, int32_t offset, int32_t count) {
  CheckReadArguments(offset, count);
  const int64_t available = std::max<int64_t>(0, Length() - _position);
  const auto n = static_cast<int32_t>(std::min<int64_t>(count, available));
  if (n > 0) std::memcpy(buffer + offset, _bytes.data() + _position, static_cast<size_t>(n));
  _position += n;
  return n;
}

}  // namespace core
