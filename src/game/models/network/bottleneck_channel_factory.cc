#include "game/models/network/bottleneck_channel_factory.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "core/models/timers/timer_extensions.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"
#include "platform/http/gzip.h"

namespace game {

using base::TimeSpan;

namespace {
logging::ILog& BottleneckChannelFactoryLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BottleneckChannelFactory");
  return log;
}
// The bytes a period allows. The product exceeds 64 bits from a bandwidth of about 2^63 / period
// on, where the cast would be undefined: clamped to [0, INT64_MAX] (a negative budget reads
// nothing, as 0 does).
int64_t PeriodBudget(int64_t periodMs, int64_t bandwidth) noexcept {
  const double budget = static_cast<double>(periodMs) * static_cast<double>(bandwidth) / 1000.0;
  if (!(budget > 0.0)) return 0;
  if (budget >= 0x1p63) return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(budget);
}

}  // namespace

class BottleneckChannelFactory::Channel final
    : public core::ChannelFactoryBase::OnlyReadStreamWrapper {
 public:
  Channel(std::shared_ptr<BottleneckChannelFactory> factory, std::unique_ptr<json::Stream> source,
          std::function<bool()> isAborted)
      : _factory(std::move(factory)), _source(std::move(source)), _isAborted(std::move(isAborted)) {
    BottleneckChannelFactoryLog().Warn("Debug BottleneckChannelFactory created.");
    _factory->_channelUsers.fetch_add(1);
  }
  ~Channel() override { _factory->_channelUsers.fetch_sub(1); }

  int32_t Read(std::uint8_t* buffer, int32_t offset, int32_t count) override {
    if (offset < 0) throw base::ArgumentOutOfRangeException("offset");
    if (count < 0) throw base::ArgumentOutOfRangeException("count");
    if (_isAborted && _isAborted()) {
      throw base::ObjectDisposedException("BottleneckChannelFactory.Channel", "aborted");
    }
    ReadSource();
    if (_buffer.empty()) return 0;
    const int64_t share = _factory->TakeShare(count);
    const auto n = static_cast<int32_t>(std::min(share, static_cast<int64_t>(_buffer.size())));
    std::memcpy(buffer + offset, _buffer.data(), n);
    _buffer.erase(_buffer.begin(), _buffer.begin() + n);
    return n;
  }

 private:
  void ReadSource() {
    std::vector<std::uint8_t> block(platform::http::kBufferSize);
    int32_t n;
    while ((n = _source->Read(block.data(), 0, static_cast<int32_t>(block.size()))) > 0) {
      _buffer.insert(_buffer.end(), block.begin(), block.begin() + n);
    }
  }

  const std::shared_ptr<BottleneckChannelFactory> _factory;
  const std::unique_ptr<json::Stream> _source;
  const std::function<bool()> _isAborted;
  std::vector<std::uint8_t> _buffer;  // read from the source, not yet handed out
};

BottleneckChannelFactory::BottleneckChannelFactory(Latency::Sleeper sleep)
    : _sleep(std::move(sleep)),
      _latency(std::make_shared<Latency>(TimeSpan::FromSeconds(10), TimeSpan::FromSeconds(1),
                                         TimeSpan::FromSeconds(7), _sleep)) {}

std::unique_ptr<json::Stream> BottleneckChannelFactory::Create(std::unique_ptr<json::Stream> source,
                                                               std::function<bool()> isAborted) {
  if (!Enabled() || Bandwidth() <= 0) return std::make_unique<DisabledChannel>(std::move(source));
  return std::make_unique<Channel>(
      std::static_pointer_cast<BottleneckChannelFactory>(shared_from_this()), std::move(source),
      std::move(isAborted));
}

TimeSpan BottleneckChannelFactory::ResetPeriod() const {
  return TimeSpan::FromMilliseconds(_resetPeriodMs.load());
}

void BottleneckChannelFactory::SetResetPeriod(TimeSpan value) noexcept {
  _resetPeriodMs.store(value.Ticks() / TimeSpan::TicksPerMillisecond);
}

void BottleneckChannelFactory::GetServices(core::Services& services) {
  ChannelFactoryBase::GetServices(services);
  services.PullRequired(_timerFactory);
}

base::Task BottleneckChannelFactory::OnInitialize() {
  std::weak_ptr<BottleneckChannelFactory> weak =
      std::static_pointer_cast<BottleneckChannelFactory>(shared_from_this());
  auto timer = core::CreateTimer(
      *_timerFactory,
      [weak](core::ITimer&) {
        if (auto factory = weak.lock()) factory->OnResetTimer();
      },
      -1, -1);
  {
    std::lock_guard lock(_syncObject);
    _resetTimer = timer;
  }
  ArmResetTimer();
  return ChannelFactoryBase::OnInitialize();
}

base::Task BottleneckChannelFactory::OnUninitialize() {
  std::shared_ptr<core::ITimer> timer;
  {
    std::lock_guard lock(_syncObject);
    timer = std::exchange(_resetTimer, nullptr);
  }
  if (timer) timer->Dispose();
  return ChannelFactoryBase::OnUninitialize();
}

void BottleneckChannelFactory::ArmResetTimer() {
  std::shared_ptr<core::ITimer> timer;
  {
    std::lock_guard lock(_syncObject);
    timer = _resetTimer;
  }
  if (timer) core::ChangeTimer(*timer, _resetPeriodMs.load(), -1);
}

void BottleneckChannelFactory::OnResetTimer() noexcept {
  _readBytes.store(0);
  logging::CatchAndLog(
      BottleneckChannelFactoryLog(), [this] { ArmResetTimer(); }, "Cannot arm the reset timer");
}

int64_t BottleneckChannelFactory::TakeShare(int64_t wanted) {
  while (true) {
    if (auto latency = GetLatency()) latency->TryWait();
    const int64_t periodMs = _resetPeriodMs.load();
    const int64_t budget = PeriodBudget(periodMs, Bandwidth());
    const int64_t users = _channelUsers.load();
    const int64_t share = std::min(users > 0 ? (budget - _readBytes.load()) / users : 0, wanted);
    if (share > 0) {
      _readBytes.fetch_add(share);
      return share;
    }
    _sleep(TimeSpan::FromMilliseconds(periodMs / 10));
  }
}

}  // namespace game
