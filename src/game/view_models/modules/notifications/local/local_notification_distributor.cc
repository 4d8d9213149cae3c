/*
 * Passes local push notifications from model code to the scheduling service, adding a localised
 * message where the text depends on game data. The constructor maps each notification class to a
 * handler: most go through Unchanged and are scheduled as they are, while crafting and loyalty
 * pushes have their text built first. Those two end in ScheduleWithMessage, which wraps the
 * original push instead of changing it. A class that is to be handled here needs its own Add in
 * the constructor.
 */
#include "game/view_models/modules/notifications/local/local_notification_distributor.h"

#include <memory>
#include <optional>
#include <utility>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/alliances/alliance_mission_expire_soon_notification.h"
#include "game/models/gameplay/modules/alliances/new_mission_available_notification.h"
#include "game/models/gameplay/modules/challenges/card_is_available_to_open_notification.h"
#include "game/models/gameplay/modules/challenges/challenge_card_daily_notification.h"
#include "game/models/gameplay/modules/challenges/daily_challenges_refresh_notification.h"
#include "game/models/gameplay/modules/crafting/crafting_finished_local_notification.h"
#include "game/models/gameplay/modules/factions/faction_event_expire_soon_notification.h"
#include "game/models/gameplay/modules/factions/new_faction_event_available_notification.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
#include "game/models/gameplay/modules/scenes/bed_notifications.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/session_chests/session_chest_available_notification.h"
#include "game/models/gameplay/notifications/simple_local_notification.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "logging/log_manager.h"

namespace game {
namespace {

// The logger is looked up on first use and kept; initialisation of a function-local static is
// thread-safe.
logging::ILog& LocalNotificationDistributorLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LocalNotificationDistributor");
  return log;
}

// A push as model code made it, with the message the distributor filled in. The record itself
// stays unchanged: model code may still hold it.
class LocalNotificationWithMessage final : public ILocalNotification {
 public:
  // The push must not be null: the forwarding members below dereference it without a check.
  LocalNotificationWithMessage(std::shared_ptr<const ILocalNotification> push, std::string message)
      : _push(std::move(push)), _message(std::move(message)) {}

  // Id, type and delay are read from the wrapped push on each call, so the wrapper is scheduled
  // under the same identity and time as the original.
  int32_t Id() const override { return _push->Id(); }
  LocalNotificationTypeId TypeId() const override { return _push->TypeId(); }
  base::TimeSpan Delay() const override { return _push->Delay(); }
  // Always holds a value, even for an empty text, and hides whatever message the wrapped push has
  // of its own.
  std::optional<std::string> Message() const override { return _message; }

 private:
  // Shared ownership keeps the original alive for as long as the wrapper exists.
  std::shared_ptr<const ILocalNotification> _push;
  std::string _message;
};

}  // namespace

// shared_from_this gives the service shared ownership of the very object passed in, not a copy.
// The notification must therefore already be owned by a shared_ptr; one on the stack would raise
// std::bad_weak_ptr.
template <class TNotification>
void LocalNotificationDistributor::Unchanged(Guard /*guard*/, const TNotification& notification) {
  _service.Schedule(notification.shared_from_this());
}

LocalNotificationDistributor::LocalNotificationDistributor(ILocalNotificationService& service)
    : _service(service) {
  // Each instantiation names one concrete class, as the handler's parameter type is what ties it
  // to that class. Pushes listed this way reach the service with the message they already have.
  Add(&LocalNotificationDistributor::Unchanged<SimpleLocalNotification>);
  Add(&LocalNotificationDistributor::Unchanged<EventAddedLocalNotification>);
  Add(&LocalNotificationDistributor::Unchanged<UserLocationsRefreshNotification>);
  Add(&LocalNotificationDistributor::Unchanged<UserArrivedOnLocationNotification>);
  Add(&LocalNotificationDistributor::Unchanged<CardIsAvailableToOpenNotification>);
  Add(&LocalNotificationDistributor::Unchanged<BedReadyLocalNotification>);
  Add(&LocalNotificationDistributor::Unchanged<ChallengeCardDailyNotification>);
  Add(&LocalNotificationDistributor::Unchanged<LocationsRefreshDailyLocalNotification>);
  Add(&LocalNotificationDistributor::Unchanged<NewMissionAvailableNotification>);
  Add(&LocalNotificationDistributor::Unchanged<AllianceMissionExpireSoonNotification>);
  Add(&LocalNotificationDistributor::Unchanged<NewFactionEventAvailableNotification>);
  Add(&LocalNotificationDistributor::Unchanged<FactionEventExpireSoonNotification>);
  Add(&LocalNotificationDistributor::Unchanged<DailyChallengesRefreshNotification>);
  Add(&LocalNotificationDistributor::Unchanged<SessionChestAvailableNotification>);
  using CraftingHandler =
      void (LocalNotificationDistributor::*)(Guard, const CraftingFinishedLocalNotification&);
  using LoyaltyHandler =
      void (LocalNotificationDistributor::*)(Guard, const LoyaltyRewardBaseNotification&);
  // Distribute has several overloads, so a plain member pointer would be ambiguous; the two
  // aliases select the crafting and the loyalty handler.
  Add(static_cast<CraftingHandler>(&LocalNotificationDistributor::Distribute));
  Add(static_cast<LoyaltyHandler>(&LocalNotificationDistributor::Distribute));
}

// Builds the text from the names of the bench and the crafted item. A missing static data row
// drops the push with a warning, whereas a row without a name only leaves that part of the text
// empty.
void LocalNotificationDistributor::Distribute(
    Guard /*guard*/, const CraftingFinishedLocalNotification& notification) {
  const core::Dep<IStaticDataService> staticData = core::PullRequired<IStaticDataService>();
  // Both lookups below use this one result, so the bench and the item come from the same static
  // data.
  const auto data = staticData->Data();
  // Each step of the chain is tested, so absent static data, an absent scene section and an
  // unknown bench all end as null and meet in the one check below.
  const auto bench = data && data->UserScene
                         ? data->UserScene->Object(SceneObjectTypeId(notification.BenchId()))
                         : nullptr;
  const auto item = data && data->Inventory
                        ? data->Inventory->Item(InventoryItemTypeId(notification.CraftItem()))
                        : nullptr;
  // Without both rows the text names nothing: the push is dropped.
  if (!bench || !item) {
    // Logged and skipped instead of thrown, so one push without its data does not interrupt the
    // caller.
    LocalNotificationDistributorLog().WarnFormat(
        "Crafting push of bench {0} and item {1} not scheduled: not in static data",
        notification.BenchId(), notification.CraftItem());
    return;
  }
  std::string benchName;
  // DescriptionInfo is optional for a bench. Without it the name stays empty and the push is still
  // scheduled.
  if (bench->DescriptionInfo) {
    benchName = LocalizedText::ToText(bench->DescriptionInfo->Name).value_or(std::string());
  }
  const std::string itemName = LocalizedText::ToText(item->Name).value_or(std::string());
  const core::Dep<core::ILocalization> localization = core::PullRequired<core::ILocalization>();
  // The service supplies the format key for the push type. The bench name is the first argument
  // and the item name the second; swapping them would swap the names in the localised texts.
  ScheduleWithMessage(notification, localization->LocalizeFormat(
                                        _service.GetLocalizationKeyForType(notification.TypeId()),
                                        benchName, itemName));
}

// Has two sources for the text: with a reward name, the format key of the push type is filled with
// that name; without one, the push's own message serves as the localisation key.
void LocalNotificationDistributor::Distribute(Guard /*guard*/,
                                              const LoyaltyRewardBaseNotification& notification) {
  const std::string rewardName = notification.GetRewardName();
  const core::Dep<core::ILocalization> localization = core::PullRequired<core::ILocalization>();
  if (rewardName.empty()) {
    // Message is optional, and a missing one is passed on as an empty key. The return keeps the
    // push from being scheduled a second time below.
    ScheduleWithMessage(notification,
                        localization->Localize(notification.Message().value_or(std::string())));
    return;
  }
  ScheduleWithMessage(notification,
                      localization->LocalizeFormat(
                          _service.GetLocalizationKeyForType(notification.TypeId()), rewardName));
}

// The last step of both handlers that build a text. It takes the push by reference, but the push
// must be owned by a shared_ptr, because the wrapper shares that ownership.
void LocalNotificationDistributor::ScheduleWithMessage(const ILocalNotification& notification,
                                                       std::string message) {
  // The interface type is cast to the base class that offers shared_from_this. As a reference cast
  // it throws std::bad_cast for a push that does not derive from BaseLocalNotification, so nothing
  // is scheduled then.
  const auto& push = dynamic_cast<const BaseLocalNotification&>(notification);
  // The service receives the wrapper and not the concrete push class, so code behind it has to
  // tell pushes apart by TypeId rather than by a cast.
  _service.Schedule(
      std::make_shared<LocalNotificationWithMessage>(push.shared_from_this(), std::move(message)));
}

}  // namespace game
