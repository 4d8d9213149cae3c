/*
 * Passes manager calls to the main thread and maps event values to the names used in stored marks.
 * A public call captures its arguments in a lambda, and Post pairs that with the manager and hands
 * both to the main thread queue. GetServices has to run before the first such call, because it
 * supplies that queue.
 */
#include "plugins/advertisement/advertisement_service.h"

#include <array>
#include <utility>

#include "base/exceptions.h"

namespace plugins {

namespace {

// Must list the events in the same order and number as kNames. If the size is raised without a new
// entry, the gap compiles and is filled with value 0, BecomeDepositor.
constexpr std::array<AdvertisingEvent, 33> kAllEvents{
    AdvertisingEvent::BecomeDepositor,
    AdvertisingEvent::CompleteTutorial,
    AdvertisingEvent::ConversationShow,
    AdvertisingEvent::Retention_1,
    AdvertisingEvent::Retention_7,
    AdvertisingEvent::Retention_30,
    AdvertisingEvent::Deposit,
    AdvertisingEvent::FacebookGroupShow,
    AdvertisingEvent::FacebookLogin,
    AdvertisingEvent::FaqShow,
    AdvertisingEvent::FirstLoginFromAccount,
    AdvertisingEvent::Registration,
    AdvertisingEvent::FiveMinutsInGame,
    AdvertisingEvent::ForumShow,
    AdvertisingEvent::InstagramShow,
    AdvertisingEvent::JoinOrCreateAlliance,
    AdvertisingEvent::LoginScreen,
    AdvertisingEvent::ProcessPaymentsShow,
    AdvertisingEvent::ReachLevel,
    AdvertisingEvent::ReachLevel_5,
    AdvertisingEvent::ReachLevel_10,
    AdvertisingEvent::TwitterShow,
    AdvertisingEvent::WelcomeScreen,
    AdvertisingEvent::TwoSessionsOnInstallDate,
    AdvertisingEvent::OpenBank,
    AdvertisingEvent::InitiatedBattleArena,
    AdvertisingEvent::FirstDownloadFinished,
    AdvertisingEvent::ReachLevel_20_3D,
    AdvertisingEvent::ThreeSessionOnTwoDaysSinceInstall,
    AdvertisingEvent::ReachLevel_15,
    AdvertisingEvent::ReachLevel_20,
    AdvertisingEvent::ReachLevel_25,
    AdvertisingEvent::HeroStarsReceived_5,
};

// Indexed by the event's value: FiveMinutsInGame is 12 and so the thirteenth entry. These texts
// are the stored keys, so changing a spelling, even an odd one, cuts off the marks already kept
// under it.
constexpr std::array<std::string_view, 33> kNames{
    "BecomeDepositor",
    "CompleteTutorial",
    "ConversationShow",
    "Retention_1",
    "Retention_7",
    "Retention_30",
    "Deposit",
    "FacebookGroupShow",
    "FacebookLogin",
    "FaqShow",
    "FirstLoginFromAccount",
    "Registration",
    "FiveMinutsInGame",
    "ForumShow",
    "InstagramShow",
    "JoinOrCreateAlliance",
    "LoginScreen",
    "ProcessPaymentsShow",
    "ReachLevel",
    "ReachLevel_5",
    "ReachLevel_10",
    "TwitterShow",
    "WelcomeScreen",
    "TwoSessionsOnInstallDate",
    "OpenBank",
    "InitiatedBattleArena",
    "FirstDownloadFinished",
    "ReachLevel_20_3D",
    "ThreeSessionOnTwoDaysSinceInstall",
    "ReachLevel_15",
    "ReachLevel_20",
    "ReachLevel_25",
    "HeroStarsReceived_5",
};

}  // namespace

// A negative value becomes a very large index in the cast, so the single comparison covers both
// ends of the range.
std::string_view ToString(AdvertisingEvent adEvent) noexcept {
  const auto index = static_cast<std::size_t>(adEvent);
  return index < kNames.size() ? kNames[index] : std::string_view();
}

// The span views a constant table, so it stays valid for the whole run.
std::span<const AdvertisingEvent> AllAdvertisingEvents() noexcept { return kAllEvents; }

AdvertisementService::AdvertisementService(
    std::shared_ptr<IAdvertisementManager> advertisementManager)
    : _advertisementManager(std::move(advertisementManager)),
      _appTrackingService(AppTrackingPlugin::Create()) {
  // Refused here, so the queued calls can use the manager without a null check.
  if (!_advertisementManager) throw base::ArgumentNullException("advertisementManager");
}

void AdvertisementService::GetServices(core::Services& services) {
  Service::GetServices(services);
  // Required, because the forwarding methods all go through it.
  services.PullRequired(_mainThreadEvents);
}

// The lambda holds the manager's shared pointer and not this service, so a call still queued keeps
// its target alive even if the service goes first.
void AdvertisementService::Post(std::string_view tag,
                                std::function<void(IAdvertisementManager&)> call) {
  _mainThreadEvents->DispatchOrEnqueue(
      tag, [manager = _advertisementManager, call = std::move(call)] { call(*manager); });
}

// Copied into a string, since the caller's text may be gone by the time the call runs.
void AdvertisementService::SetUserId(std::string_view userId) {
  Post("AdService.SetUserId",
       [userId = std::string(userId)](IAdvertisementManager& m) { m.SetUserId(userId); });
}

// The capture copies the map for the same reason.
void AdvertisementService::TrackEvent(AdvertisingEvent adEvent,
                                      const std::map<std::string, std::string>& parameters) {
  Post("AdService.TrackEvent",
       [adEvent, parameters](IAdvertisementManager& m) { m.TrackEvent(adEvent, parameters); });
}

// An empty date is passed on as it is; choosing the first launch moment is left to the manager.
void AdvertisementService::OnGameSessionStart(std::optional<base::DateTime> firstLaunchDate) {
  Post("AdService.OnGameStart",
       [firstLaunchDate](IAdvertisementManager& m) { m.OnGameSessionStart(firstLaunchDate); });
}

void AdvertisementService::TryReportReachesLevel(int32_t level) {
  Post("AdService.ReportLevel",
       [level](IAdvertisementManager& m) { m.TryReportReachesLevel(level); });
}

// The waiting time starts when the queued call runs, not when this method is called.
void AdvertisementService::TryTrackIngameTime() {
  Post("AdService.ReportIngameTime", [](IAdvertisementManager& m) { m.TryTrackIngameTime(); });
}

}  // namespace plugins
