#pragma once

// The advertising events: the marks of the player's marketing milestones kept on the device, as
// the login, hero and payment code report them. Implemented by the advertisement plugin; optional
// for its callers.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/task.h"
#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "plugins/advertisement/app_tracking.h"

namespace plugins {

// The stored mark of an event uses the member's name exactly.
enum class AdvertisingEvent : int32_t {
  BecomeDepositor = 0,
  CompleteTutorial = 1,
  ConversationShow = 2,
  Retention_1 = 3,
  Retention_7 = 4,
  Retention_30 = 5,
  Deposit = 6,
  FacebookGroupShow = 7,
  FacebookLogin = 8,
  FaqShow = 9,
  FirstLoginFromAccount = 10,
  Registration = 11,
  FiveMinutsInGame = 12,
  ForumShow = 13,
  InstagramShow = 14,
  JoinOrCreateAlliance = 15,
  LoginScreen = 16,
  ProcessPaymentsShow = 17,
  ReachLevel = 18,
  ReachLevel_5 = 19,
  ReachLevel_10 = 20,
  TwitterShow = 21,
  WelcomeScreen = 22,
  TwoSessionsOnInstallDate = 23,
  OpenBank = 24,
  InitiatedBattleArena = 25,
  FirstDownloadFinished = 26,
  ReachLevel_20_3D = 27,
  ThreeSessionOnTwoDaysSinceInstall = 28,
  ReachLevel_15 = 29,
  ReachLevel_20 = 30,
  ReachLevel_25 = 31,
  HeroStarsReceived_5 = 32,
};

// Its name, as the stored mark spells it; "" for a value outside the list.
std::string_view ToString(AdvertisingEvent adEvent) noexcept;
// Every event, in the order of their values.
std::span<const AdvertisingEvent> AllAdvertisingEvents() noexcept;

// The advertising rules and marks kept on the device. Main thread, except where the service in
// front of it says otherwise.
class IAdvertisementManager {
 public:
  virtual ~IAdvertisementManager() = default;

  virtual void SetUserId(std::string_view userId) = 0;
  // Marks the event as tracked; the parameters are not used.
  virtual void TrackEvent(AdvertisingEvent adEvent,
                          const std::map<std::string, std::string>& parameters) = 0;
  // The retention and sessions-per-days events; without a date, the stored first launch date.
  virtual void OnGameSessionStart(std::optional<base::DateTime> firstLaunchDate) = 0;
  // ReachLevel and the level thresholds reached.
  virtual void TryReportReachesLevel(int32_t level) = 0;
  // FiveMinutsInGame, five minutes from the call.
  virtual void TryTrackIngameTime() = 0;
};

// Each manager operation is handed over to the main thread (at once when already on it), so any
// thread may call them.
class IAdvertisementService : public IAdvertisementManager {
 public:
  // The app-tracking permission. Main thread.
  virtual IAppTracking& AppTracking() = 0;
};

// The registered service in front of the manager: every operation runs the manager's on the main
// thread under its tag ("AdService.SetUserId", "AdService.TrackEvent", "AdService.OnGameStart",
// "AdService.ReportLevel", "AdService.ReportIngameTime"). Made once by the plugin component with
// its manager, which lives across restarts.
class AdvertisementService final : public core::Service, public IAdvertisementService {
 public:
  explicit AdvertisementService(std::shared_ptr<IAdvertisementManager> advertisementManager);

  void SetUserId(std::string_view userId) override;
  void TrackEvent(AdvertisingEvent adEvent,
                  const std::map<std::string, std::string>& parameters) override;
  void OnGameSessionStart(std::optional<base::DateTime> firstLaunchDate) override;
  void TryReportReachesLevel(int32_t level) override;
  void TryTrackIngameTime() override;
  IAppTracking& AppTracking() override { return *_appTrackingService; }

 protected:
  void GetServices(core::Services& services) override;

 private:
  void Post(std::string_view tag, std::function<void(IAdvertisementManager&)> call);

  const std::shared_ptr<IAdvertisementManager> _advertisementManager;
  const std::unique_ptr<IAppTracking> _appTrackingService;
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
};

}  // namespace plugins
