#pragma once

// Decides what the player sees of each kind of in-game notification: a toast on the toast queue,
// a banner on the top banner queue, a popup, or a call of the hero state service, which animates
// the hero's views. Made by the notifications view model, which calls it on the main thread under
// a read guard of the gameplay model. Pulls the hero state, static data, localization and popup
// services (required) at construction.

#include <memory>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/navigation/window_service.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/gameplay/modules/hero/hero_state_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/notifications/game/notification_queue.h"
#include "game/view_models/modules/notifications/notification_distributor.h"

namespace game {

class BlueprintLearntNotification;
class DamageCausedNotification;
class ExperienceGainedNotification;
class InventoryFullNotification;
class ItemCollectedNotification;
class ItemCraftedNotification;
class ItemDestroyedNotification;
class MissedInstrumentNotification;
class NewLevelNotification;
class OfferPrizeClaimedNotification;
class ParametersRestoredNotification;
class PlayerDieNotification;
struct PveEventSceneAddedNotification;
class PrizeClaimedNotification;
class ProgressivePrizeClaimedNotification;
class SimpleGameNotification;
class SkillLevelUppedNotification;
class TopGameNotification;
class TriggerOfferAddedNotification;
class UnitedPrizeClaimedNotification;

class GameNotificationDistributor final : public NotificationDistributor<IGameNotification> {
 public:
  // The character that draws item and blueprint levels (U+2605).
  static constexpr std::string_view StarSymbol = "\u2605";
  static constexpr std::string_view LoyaltyTitleKey = "l10n:reward-popup/loyalty/header-text#title";
  static constexpr std::string_view LoyaltyDescriptionKey =
      "l10n:reward-popup/loyalty/header-description#label";

  // The toast queue and the top banner queue; both outlive the distributor.
  GameNotificationDistributor(std::shared_ptr<INotificationQueue> notificationQueue,
                              std::shared_ptr<INotificationQueue> topNotificationQueue);

  using NotificationDistributor<IGameNotification>::Distribute;

  // A toast of `data`.
  void Enqueue(std::shared_ptr<const NotificationData> data);

 private:
  // A banner of `data`.
  void Banner(std::shared_ptr<const NotificationData> data);
  // The banner of the key that the class's row names.
  template <class TNotification>
  void KeyBanner(Guard guard, const TNotification& notification);

  void Distribute(Guard guard, const SimpleGameNotification& notification);
  void Distribute(Guard guard, const TopGameNotification& notification);
  void Distribute(Guard guard, const ItemCollectedNotification& notification);
  void Distribute(Guard guard, const std::shared_ptr<const DamageCausedNotification>& notification);
  void Distribute(Guard guard, const MissedInstrumentNotification& notification);
  void Distribute(Guard guard, const InventoryFullNotification& notification);
  void Distribute(Guard guard, const ExperienceGainedNotification& notification);
  void Distribute(Guard guard, const ItemCraftedNotification& notification);
  void Distribute(Guard guard, const BlueprintLearntNotification& notification);
  void Distribute(Guard guard,
                  const std::shared_ptr<const SkillLevelUppedNotification>& notification);
  void Distribute(Guard guard, const TriggerOfferAddedNotification& notification);
  void Distribute(Guard guard, const NewLevelNotification& notification);
  void Distribute(Guard guard, const PlayerDieNotification& notification);
  void Distribute(Guard guard, const PveEventSceneAddedNotification& notification);
  void Distribute(Guard guard, const OfferPrizeClaimedNotification& notification);
  void Distribute(Guard guard, const PrizeClaimedNotification& notification);
  void Distribute(Guard guard, const UnitedPrizeClaimedNotification& notification);
  void Distribute(Guard guard, const ProgressivePrizeClaimedNotification& notification);
  void Distribute(Guard guard,
                  const std::shared_ptr<const ItemDestroyedNotification>& notification);
  void Distribute(Guard guard,
                  const std::shared_ptr<const ParametersRestoredNotification>& notification);

  // Whether the weapon in the first Weapon slot of the player's equipment shoots or throws.
  bool IsRangeWeaponEquipped(const IGameplayModelReadonly& model) const;

  std::shared_ptr<INotificationQueue> _notificationQueue;
  std::shared_ptr<INotificationQueue> _topNotificationQueue;
  // The last skill level-up that produced a banner.
  std::shared_ptr<const SkillLevelUppedNotification> _cachedSkillNotification;

  core::Dep<IHeroStateService> _heroState = core::PullRequired<IHeroStateService>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::IPopupService> _popupService = core::PullRequired<core::IPopupService>();
};

}  // namespace game
