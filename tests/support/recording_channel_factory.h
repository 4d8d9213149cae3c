#pragma once

// A channel factory that records the bytes each of its channels passed on and whether the
// channel was disposed. Like a throttling channel, a channel fails a read with the disposed-object
// error "aborted" once its request is being aborted; `onFirstRead`, when set before the run, runs
// at the first read of every channel (to abort or time out the request mid-read). Any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/channel_factory.h"

namespace test_support {

class RecordingChannelFactory final : public core::IChannelFactory {
 public:
  struct Channel {
    std::string passed;  // the bytes read through the channel, in order
    bool disposed = false;
  };

  std::unique_ptr<json::Stream> Create(std::unique_ptr<json::Stream> source,
                                       std::function<bool()> isAborted) override {
    std::lock_guard lock(_mutex);
    _channels.emplace_back();
    return std::make_unique<Stream>(*this, _channels.size() - 1, std::move(source),
                                    std::move(isAborted));
  }

  std::vector<Channel> Channels() const {
    std::lock_guard lock(_mutex);
    return _channels;
  }

  std::function<void()> onFirstRead;

 private:
  class Stream final : public core::ChannelFactoryBase::OnlyReadStreamWrapper {
   public:
    Stream(RecordingChannelFactory& factory, std::size_t index,
           std::unique_ptr<json::Stream> source, std::function<bool()> isAborted)
        : _factory(factory),
          _index(index),
          _source(std::move(source)),
          _isAborted(std::move(isAborted)) {}

    int32_t Read(std::uint8_t* buffer, int32_t offset, int32_t count) override {
      if (_firstRead && _factory.onFirstRead) _factory.onFirstRead();
      _firstRead = false;
      if (_isAborted()) throw base::ObjectDisposedException("RecordingChannel", "aborted");
      const int32_t n = _source->Read(buffer, offset, count);
      std::lock_guard lock(_factory._mutex);
      _factory._channels[_index].passed.append(buffer + offset, buffer + offset + n);
      return n;
    }
    void Dispose() override {
      std::lock_guard lock(_factory._mutex);
      _factory._channels[_index].disposed = true;
    }

   private:
    RecordingChannelFactory& _factory;
    const std::size_t _index;
    const std::unique_ptr<json::Stream> _source;
    const std::function<bool()> _isAborted;
    bool _firstRead = true;
  };

  mutable std::mutex _mutex;  // guards _channels
  std::vector<Channel> _channels;
};

}  // namespace test_support
