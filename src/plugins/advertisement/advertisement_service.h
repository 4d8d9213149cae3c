#pragma once

// The advertisement manager as the login code uses it: the signed-in account and the events of
// the sign-in for the advertising SDK. Implemented by the advertisement plugin; optional for its
// callers.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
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

class IAdvertisementService {
 public:
  virtual ~IAdvertisementService() = default;

  // Handed to the SDK on the main thread (at once when already on it). Any thread.
  virtual void SetUserId(std::string_view userId) = 0;
  // Tracked on the main thread. Any thread.
  virtual void TrackEvent(AdvertisingEvent adEvent,
                          const std::map<std::string, std::string>& parameters) = 0;
  // The retention and sessions-per-days events on the main thread; none takes the stored first
  // launch date. Any thread.
  virtual void OnGameSessionStart(std::optional<base::DateTime> firstLaunchDate) = 0;
  // ReachLevel and the level thresholds reached, on the main thread. Any thread.
  virtual void TryReportReachesLevel(int32_t level) = 0;
  // The app-tracking permission. Main thread.
  virtual IAppTracking& AppTracking() = 0;
};

}  // namespace plugins
