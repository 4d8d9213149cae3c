#pragma once

// The advertising rules over the marks kept on the device: one dictionary of texts in the
// engine's stored settings, with the first launch moment and the count of the first days'
// session starts beside the events' marks. Every change is written through at once.
//
// Threads: the main thread only (the service in front of it moves every call there); the in-game
// timer fires on a pool thread and hands its tracking to the main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "core/models/timers/timer_interfaces.h"
#include "platform/engine/stored_settings.h"
#include "plugins/advertisement/advertisement_service.h"

namespace plugins {

using AdvertisementSettings = base::Dictionary<std::string, std::string>;

class IAdvertisementSettingsStorage {
 public:
  virtual ~IAdvertisementSettingsStorage() = default;
  virtual AdvertisementSettings Read() = 0;
  // None deletes the stored dictionary.
  virtual void Write(const std::optional<AdvertisementSettings>& settings) = 0;
};

// One JSON object of texts under kKey of the engine's stored settings.
class AdvertisementSettingStorage final : public IAdvertisementSettingsStorage {
 public:
  static constexpr const char* kKey =
      "Velmora.Plugins.Advertisement.Settings.AdvertisementSettingStorage";

  // Over the engine's settings folder.
  AdvertisementSettingStorage();
  explicit AdvertisementSettingStorage(platform::engine::StoredSettings settings);

  // Empty when nothing is stored or the text holds no object. A text that is no JSON object of
  // texts is moved aside (kept beside the key) with a warning and reads as empty.
  AdvertisementSettings Read() override;
  void Write(const std::optional<AdvertisementSettings>& settings) override;

 private:
  platform::engine::StoredSettings _settings;
};

// The stored form of "FirstLaunchDate": bits 0 to 61 the instant's UTC ticks, bit 63 set for a
// local moment. Reading gives the local moment; a UTC (bit 62 alone) or unspecified value is read
// too. None for a form out of the calendar's range.
int64_t ToFirstLaunchBinary(base::DateTime utcNow) noexcept;
std::optional<base::DateTime> FromFirstLaunchBinary(int64_t value);

class AdvertisementManager final : public IAdvertisementManager,
                                   public std::enable_shared_from_this<AdvertisementManager> {
 public:
  static constexpr const char* kFirstLaunchDateKey = "FirstLaunchDate";
  static constexpr const char* kDaySessionCountKey = "DaySessionCount";

  // Reads the stored dictionary at once. No storage is ArgumentNullException "settingsStorage".
  // The in-game timer comes from `timers` (the process's schedule when none is given).
  explicit AdvertisementManager(std::shared_ptr<IAdvertisementSettingsStorage> settingsStorage,
                                std::shared_ptr<core::ITimerFactory> timers = nullptr);
  ~AdvertisementManager() override;

  void SetUserId(std::string_view userId) override;
  void TrackEvent(AdvertisingEvent adEvent,
                  const std::map<std::string, std::string>& parameters) override;
  void OnGameSessionStart(std::optional<base::DateTime> firstLaunchDate) override;
  void TryReportReachesLevel(int32_t level) override;
  // A new call disposes the earlier timer before it starts its own.
  void TryTrackIngameTime() override;
  // Five stars track HeroStarsReceived_5.
  void TryReportHeroStars(int32_t stars);

  const AdvertisementSettings& Settings() const noexcept { return _settings; }

 private:
  void Track(AdvertisingEvent adEvent);
  base::DateTime FirstLaunchLocal(std::optional<base::DateTime> given);
  void WriteSettings();

  const std::shared_ptr<IAdvertisementSettingsStorage> _settingStorage;
  const std::shared_ptr<core::ITimerFactory> _timers;
  AdvertisementSettings _settings;
  std::string _userId;
  std::shared_ptr<core::ITimer> _timer;
  const std::vector<std::pair<AdvertisingEvent, std::pair<base::TimeSpan, int32_t>>>
      _targetSessionsCountPerDays;
};

}  // namespace plugins
