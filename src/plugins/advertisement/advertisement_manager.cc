/*
 * Keeps event marks, the first launch moment and a session counter in one dictionary in memory,
 * and saves the whole of it after each change. The constructor loads it once; from then on memory
 * is the working copy and storage is only written. Events end in Track, which sets a mark to
 * "true", so a repeated event rewrites its mark instead of adding another.
 */
#include "plugins/advertisement/advertisement_manager.h"

#include <array>
#include <charconv>
#include <chrono>
#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/models/timers/custom_timer_factory.h"
#include "json/json_main.h"
#include "logging/log_manager.h"
#include "platform/engine/console.h"

namespace plugins {

namespace {

logging::ILog& Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("AdvertisementManager");
  return log;
}

constexpr uint64_t kLocalKindBit = uint64_t{1} << 63;
constexpr uint64_t kUtcKindBit = uint64_t{1} << 62;
// One less than bit 62 sets every bit below it, so the mask drops both kind bits and leaves the
// ticks.
constexpr uint64_t kTicksMask = kUtcKindBit - 1;  // bits 0 to 61
constexpr auto kIngameTime = std::chrono::minutes(5);

// The whole text must be one number: "12x" stops short of the end and gives none, as do "", " 12"
// and a value beyond 64 bits. A null text gives none too, so callers treat a missing key and a
// malformed one alike.
std::optional<int64_t> ParseInt64(const std::string* text) {
  if (text == nullptr) return std::nullopt;
  int64_t value = 0;
  const char* end = text->data() + text->size();
  const auto [at, error] = std::from_chars(text->data(), end, value);
  if (error != std::errc() || at != end || text->empty()) return std::nullopt;
  return value;
}

// The result points into the dictionary, so use it before the next Set.
const std::string* Find(const AdvertisementSettings& settings, const std::string& key) {
  auto it = settings.find(key);
  return it == settings.end() ? nullptr : &it->second;
}

// A moment of unspecified kind is taken as local already.
base::DateTime LocalOf(base::DateTime moment) {
  return moment.Kind() == base::DateTimeKind::Utc ? moment.ToLocalTime() : moment;
}

}  // namespace

// --- The stored dictionary ---

AdvertisementSettingStorage::AdvertisementSettingStorage()
    : AdvertisementSettingStorage(platform::engine::StoredSettings()) {}

AdvertisementSettingStorage::AdvertisementSettingStorage(platform::engine::StoredSettings settings)
    : _settings(std::move(settings)) {}

AdvertisementSettings AdvertisementSettingStorage::Read() {
  const std::optional<std::string> text = _settings.GetString(kKey);
  if (!text) return {};
  try {
    std::optional<AdvertisementSettings> read = json::FromJsonStr<AdvertisementSettings>(*text);
    return read ? std::move(*read) : AdvertisementSettings();
  } catch (const std::exception& e) {
    // Moved before returning empty, because the next Write to the same key would replace the
    // unreadable text.
    const std::filesystem::path aside = _settings.MoveAside(kKey);
    Log().WarnFormat("The advertising marks could not be read ({0}): kept as {1}, starting empty",
                     e.what(), aside.filename().string());
    return {};
  }
}

void AdvertisementSettingStorage::Write(const std::optional<AdvertisementSettings>& settings) {
  if (settings) {
    _settings.SetString(kKey, json::ToJsonStr(*settings));
  } else {
    _settings.DeleteKey(kKey);
  }
  _settings.Flush();
}

// --- The first launch moment ---

int64_t ToFirstLaunchBinary(base::DateTime utcNow) noexcept {
  // The kind of the argument is not checked, so it must be UTC already. Bit 63 is the sign bit,
  // which makes the stored number negative: 5 ticks become -9223372036854775803.
  return static_cast<int64_t>((static_cast<uint64_t>(utcNow.Ticks()) & kTicksMask) | kLocalKindBit);
}

std::optional<base::DateTime> FromFirstLaunchBinary(int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  const auto ticks = static_cast<int64_t>(bits & kTicksMask);
  // 62 bits can hold more than the calendar allows, so the range is checked before a DateTime is
  // built.
  if (ticks > base::DateTime::MaxTicks) return std::nullopt;
  // Tested before the UTC bit, so a value with both bits set reads as local.
  if ((bits & kLocalKindBit) != 0) {
    return base::DateTime(ticks, base::DateTimeKind::Utc).ToLocalTime();
  }
  if ((bits & kUtcKindBit) != 0) return base::DateTime(ticks, base::DateTimeKind::Utc);
  return base::DateTime(ticks);
}

// --- The rules ---

AdvertisementManager::AdvertisementManager(
    std::shared_ptr<IAdvertisementSettingsStorage> settingsStorage,
    std::shared_ptr<core::ITimerFactory> timers)
    : _settingStorage(std::move(settingsStorage)),
      _timers(timers ? std::move(timers) : std::make_shared<core::CustomTimerFactory>()),
      _targetSessionsCountPerDays{
          {AdvertisingEvent::TwoSessionsOnInstallDate, {base::TimeSpan::FromDays(1), 2}},
          {AdvertisingEvent::ThreeSessionOnTwoDaysSinceInstall, {base::TimeSpan::FromDays(2), 3}},
      } {
  // Tests the member, since the parameter was moved from in the initializer list.
  if (!_settingStorage) throw base::ArgumentNullException("settingsStorage");
  _settings = _settingStorage->Read();
}

// Stops a timer still waiting; a step already queued finds its weak pointer expired and does
// nothing.
AdvertisementManager::~AdvertisementManager() {
  if (_timer) _timer->Dispose();
}

// The id is not stored by itself. It only shapes the key of later FirstLoginFromAccount marks.
void AdvertisementManager::SetUserId(std::string_view userId) { _userId = userId; }

void AdvertisementManager::TrackEvent(AdvertisingEvent adEvent,
                                      const std::map<std::string, std::string>& /*parameters*/) {
  Track(adEvent);
}

// First logins are marked per account: user "42" gives the key "FirstLoginFromAccount_42".
void AdvertisementManager::Track(AdvertisingEvent adEvent) {
  const std::string name(ToString(adEvent));
  const std::string key =
      adEvent == AdvertisingEvent::FirstLoginFromAccount ? name + "_" + _userId : name;
  _settings.Set(key, "true");
  WriteSettings();
  platform::engine::Console::Log("Event [Name=" + name + "] was tracked");
}

// A given date wins and is not stored. Otherwise the stored moment is used, and if that is
// missing, malformed or out of range, the present moment is recorded as the first launch.
base::DateTime AdvertisementManager::FirstLaunchLocal(std::optional<base::DateTime> given) {
  if (given) return LocalOf(*given);
  if (const std::optional<int64_t> stored = ParseInt64(Find(_settings, kFirstLaunchDateKey))) {
    if (std::optional<base::DateTime> moment = FromFirstLaunchBinary(*stored)) {
      return LocalOf(*moment);
    }
  }
  const base::DateTime now = base::DateTime::UtcNow();
  _settings.Set(kFirstLaunchDateKey, std::to_string(ToFirstLaunchBinary(now)));
  WriteSettings();
  return now.ToLocalTime();
}

// Works on local calendar dates, not elapsed hours: an install at 23:50 and a session at 00:10 the
// next day are one day apart and mark Retention_1.
void AdvertisementManager::OnGameSessionStart(std::optional<base::DateTime> firstLaunchDate) {
  const base::DateTime install = FirstLaunchLocal(firstLaunchDate).Date();
  const base::DateTime now = base::DateTime::Now();
  const base::DateTime today = now.Date();

  static constexpr std::array<std::pair<AdvertisingEvent, int>, 3> kRetention{{
      {AdvertisingEvent::Retention_1, 1},
      {AdvertisingEvent::Retention_7, 7},
      {AdvertisingEvent::Retention_30, 30},
  }};
  for (const auto& [adEvent, days] : kRetention) {
    // Equality means that a session on day 8 does not make up for a missed day 7.
    if (install == (now - base::TimeSpan::FromDays(days)).Date()) Track(adEvent);
  }

  // Sessions counted before this one, hence the count + 1 below. Both targets share this counter.
  const int64_t count = ParseInt64(Find(_settings, kDaySessionCountKey)).value_or(0);
  bool anyOpen = false;
  for (const auto& [adEvent, target] : _targetSessionsCountPerDays) {
    // The window is closed from install plus its span on. For an install on 1 March, the
    // two-session window covers that day alone and the three-session window also covers 2 March.
    if (today >= install + target.first) continue;
    anyOpen = true;
    if (count + 1 == target.second) Track(adEvent);
  }
  // Once both windows have closed, the counter is left as it is and nothing more is written for
  // it.
  if (anyOpen) {
    _settings.Set(kDaySessionCountKey, std::to_string(count + 1));
    WriteSettings();
  }
}

void AdvertisementManager::TryReportReachesLevel(int32_t level) {
  Track(AdvertisingEvent::ReachLevel);
  static constexpr std::array<std::pair<int32_t, AdvertisingEvent>, 5> kThresholds{{
      {5, AdvertisingEvent::ReachLevel_5},
      {10, AdvertisingEvent::ReachLevel_10},
      {15, AdvertisingEvent::ReachLevel_15},
      {20, AdvertisingEvent::ReachLevel_20},
      {25, AdvertisingEvent::ReachLevel_25},
  }};
  // The thresholds must stay in ascending order for the break to be right. Level 12 marks
  // ReachLevel_5 and ReachLevel_10, then stops at 15.
  for (const auto& [threshold, adEvent] : kThresholds) {
    if (level < threshold) break;
    Track(adEvent);
  }
}

void AdvertisementManager::TryReportHeroStars(int32_t stars) {
  if (stars == 5) Track(AdvertisingEvent::HeroStarsReceived_5);
}

void AdvertisementManager::TryTrackIngameTime() {
  if (auto earlier = std::exchange(_timer, nullptr)) earlier->Dispose();
  // The manager owns the timer and the timer holds the callback, so a strong pointer here would
  // form a cycle. The manager must itself be held by a shared_ptr, or this stays empty and the
  // event is never tracked.
  std::weak_ptr<AdvertisementManager> weak = weak_from_this();
  _timer = _timers->Create(
      [weak](core::ITimer& fired) {
        // Looked up when the timer fires, not when it starts; with no main thread queue at that
        // point, the event is dropped.
        auto mainThread = core::Pull<core::IMainThreadEvents>().Get();
        if (!mainThread) return;
        mainThread->DispatchOrEnqueue("AdvertisementManager.TryTrackIngameTime", [weak, &fired] {
          auto self = weak.lock();
          if (!self) return;
          self->Track(AdvertisingEvent::FiveMinutsInGame);
          // Released unless a later call has started another one since.
          if (self->_timer.get() == &fired) std::exchange(self->_timer, nullptr)->Dispose();
        });
      },
      std::chrono::duration_cast<base::Ticks>(kIngameTime), base::Ticks{0});
}

void AdvertisementManager::WriteSettings() { _settingStorage->Write(_settings); }

}  // namespace plugins
