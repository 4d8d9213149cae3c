#pragma once

// A read-only memory stream for reply bodies, and the hook through which a strategy may read bodies
// through a channel of a developer's choosing (a throttle, for one). Without a registered
// IChannelFactory bodies are read directly.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/exceptions.h"
#include "core/app/service.h"
#include "json/utils/stream.h"

namespace core {

// A read-only stream over bytes it owns.
class MemoryStream final : public json::Stream {
 public:
  explicit MemoryStream(std::vector<std::uint8_t> data) : _data(std::move(data)) {}

  bool CanRead() const override { return true; }
  bool CanSeek() const override { return true; }
  bool CanWrite() const override { return false; }
  int64_t Length() const override { return static_cast<int64_t>(_data.size()); }
  int64_t Position() const override { return _position; }
  void SetPosition(int64_t value) override;
  int64_t Seek(int64_t offset, json::SeekOrigin origin) override;
  void SetLength(int64_t) override { throw base::NotSupportedException(); }
  int32_t Read(std::uint8_t* buffer, int32_t offset, int32_t count) override;
  void Write(const std::uint8_t*, int32_t, int32_t) override {
    throw base::NotSupportedException();
  }
  void Flush() override {}

 private:
  std::vector<std::uint8_t> _data;
  int64_t _position = 0;
};

class IChannelFactory {
 public:
  virtual ~IChannelFactory() = default;
  // The stream to read `source` through; `isAborted` tells whether the request is being aborted
  // (any thread may ask it).
  virtual std::unique_ptr<json::Stream> Create(std::unique_ptr<json::Stream> source,
                                               std::function<bool()> isAborted) = 0;
};

class ChannelFactoryBase : public Service, public IChannelFactory {
 public:
  // Readable only: everything but Read fails with NotSupportedException.
  class OnlyReadStreamWrapper : public json::Stream {
   public:
    bool CanRead() const final { return true; }
    bool CanSeek() const final { return false; }
    bool CanWrite() const final { return false; }
    int64_t Length() const final { throw base::NotSupportedException(); }
    int64_t Position() const final { throw base::NotSupportedException(); }
    void SetPosition(int64_t) final { throw base::NotSupportedException(); }
    int64_t Seek(int64_t, json::SeekOrigin) final { throw base::NotSupportedException(); }
    void SetLength(int64_t) final { throw base::NotSupportedException(); }
    void Write(const std::uint8_t*, int32_t, int32_t) final { throw base::NotSupportedException(); }
    void Flush() final { throw base::NotSupportedException(); }
  };

  // Reads straight from the source.
  class DisabledChannel final : public OnlyReadStreamWrapper {
   public:
    explicit DisabledChannel(std::unique_ptr<json::Stream> source) : _source(std::move(source)) {}
    int32_t Read(std::uint8_t* buffer, int32_t offset, int32_t count) override {
      return _source->Read(buffer, offset, count);
    }

   private:
    std::unique_ptr<json::Stream> _source;
  };
};

}  // namespace core
