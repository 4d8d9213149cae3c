/*
 * Maps gameplay notifications to what the player sees: a toast, a banner, a popup or a reaction of
 * the hero state service. The constructor registers one handler per notification class with the
 * base distributor. Classes with one fixed text share the KeyBanner template, while the others
 * have their own Distribute overload, which may look up names and levels in static data or open a
 * popup through a navigation object. A handler that lacks the data it needs returns early and
 * shows nothing. The only notification the distributor keeps between calls is the last skill
 * level-up shown, so that a repeat can be recognised.
 */
#include "game/view_models/modules/notifications/game/game_notification_distributor.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/ads/ads_notifications.h"
#include "game/models/gameplay/modules/alliances/alliance_notifications.h"
#include "game/models/gameplay/modules/challenges/challenge_notifications.h"
#include "game/models/gameplay/modules/crafting/blueprint_learnt_notification.h"
#include "game/models/gameplay/modules/crafting/item_crafted_notification.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_completed_notification.h"
#include "game/models/gameplay/modules/factions/faction_medal_used_notification.h"
#include "game/models/gameplay/modules/hero/damage_caused_notification.h"
#include "game/models/gameplay/modules/hero/experience_gained_notification.h"
#include "game/models/gameplay/modules/hero/new_level_notification.h"
#include "game/models/gameplay/modules/hero/parameters_restored_notification.h"
#include "game/models/gameplay/modules/hero/player_die_notification.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/collectors/apply_map_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/inventory_full_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/item_collected_notification.h"
#include "game/models/gameplay/modules/inventory/collectors/item_destroyed_notification.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/map/pve_event_scene_added_notification.h"
#include "game/models/gameplay/modules/offers/trigger_offer_added_notification.h"
#include "game/models/gameplay/modules/prizes/prize_claimed_notifications.h"
#include "game/models/gameplay/modules/raids/empty_pvp_chest_opened_notification.h"
#include "game/models/gameplay/modules/scenes/bed_notifications.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/skills/repair_skill_info.h"
#include "game/models/gameplay/modules/skills/skill.h"
#include "game/models/gameplay/modules/skills/skill_level_upped_notification.h"
#include "game/models/gameplay/modules/skills/skill_type.h"
#include "game/models/gameplay/modules/skills/skill_type_id_extensions.h"
#include "game/models/gameplay/modules/support/support_answer_notification.h"
#include "game/models/gameplay/modules/transactions/purchase_notifications.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/common/top_game_notification.h"
#include "game/view_models/modules/bank/navigation/blueprint_trigger_popup_navigation.h"
#include "game/view_models/modules/bank/navigation/retention_offer_day_taken_popup_navigation.h"
#include "game/view_models/modules/bank/navigation/reward_gacha_offer_navigation.h"
#include "game/view_models/modules/bank/retention_day_reward_view_model.h"
#include "game/view_models/modules/death_menu/death_popup_navigation.h"
#include "game/view_models/modules/map/cancel_action_while_on_mount.h"
#include "game/view_models/modules/notifications/game/game_notification_data.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "game/view_models/modules/popups/level_up_popup_navigation.h"
#include "game/view_models/modules/popups/map_event_popup_opener.h"
#include "game/view_models/modules/popups/navigation/reward_popup_navigation.h"

namespace game {
namespace {

// The banner keys of the notifications shown as one fixed text.
std::string_view GameBannerKey(const PurchaseStartedNotification&) {
  return "l10n:notification/purchase-started#label";
}
std::string_view GameBannerKey(const PaymentServiceIsBusyNotification&) {
  return "l10n:notification/payment-service-busy#label";
}
std::string_view GameBannerKey(const PurchaseSuccessfulNotification&) {
  return "l10n:notification/purchase-successful#label";
}
std::string_view GameBannerKey(const ChallengeCompletedNotification&) {
  return "l10n:notification/challenge-complete#label";
}
std::string_view GameBannerKey(const ChallengeRerollNotification&) {
  return "l10n:notification/challenge-reroll#message";
}
std::string_view GameBannerKey(const VideoRewardedNotification&) {
  return "l10n:notification/video-reward#label";
}
std::string_view GameBannerKey(const BedUsedNotification&) {
  return "l10n:notification/bed-used#label";
}
std::string_view GameBannerKey(const EmptyPvpChestOpenedNotification&) {
  return "l10n:notification/empty-pvp-chest-opened#label";
}
// A completed daily quest shows the support answer's text, as the game always has.
std::string_view GameBannerKey(const DailyQuestCompletedNotification&) {
  return "l10n:notification/support-answer#label";
}
std::string_view GameBannerKey(const SupportAnswerNotification&) {
  return "l10n:notification/support-answer#label";
}
std::string_view GameBannerKey(const CancelActionWhileOnMount&) {
  return "l10n:notification/cancel-action-while-on-mount#label";
}
std::string_view GameBannerKey(const AllianceInfoChangedNotification&) {
  return "l10n:notification/alliance/info-changed#label";
}
std::string_view GameBannerKey(const AllianceInvitationSentNotification&) {
  return "l10n:notification/alliance/invitation-sent#label";
}
std::string_view GameBannerKey(const AllianceInvitationDeleteNotification&) {
  return "l10n:notification/alliance/invitation-delete#label";
}
std::string_view GameBannerKey(const FactionMedalUsedNotification&) {
  return "l10n:notification/medal-used#label";
}
std::string_view GameBannerKey(const ApplyMapNotification&) {
  return "l10n:notification/map-applied#label";
}
std::string_view GameBannerKey(const EffectAdvertisementAppliedNotification&) {
  return "l10n:notification/free-effects-applied#label";
}

// Repeats StarSymbol `count` times: 3 gives three stars in a row, and zero or a negative count
// gives an empty string because the loop never runs.
std::string GameNotificationStars(int32_t count) {
  std::string stars;
  for (int32_t i = 0; i < count; ++i) stars += GameNotificationDistributor::StarSymbol;
  return stars;
}

// A text without a value becomes an empty string, so the callers still show their notification,
// with a blank where the name would stand.
std::string GameNotificationName(const std::shared_ptr<LocalizedText>& text) {
  return LocalizedText::ToText(text).value_or(std::string());
}

}  // namespace

// Both queues must be non-null, since Enqueue and Banner dereference them without a check.
GameNotificationDistributor::GameNotificationDistributor(
    std::shared_ptr<INotificationQueue> notificationQueue,
    std::shared_ptr<INotificationQueue> topNotificationQueue)
    : _notificationQueue(std::move(notificationQueue)),
      _topNotificationQueue(std::move(topNotificationQueue)) {
  using Self = GameNotificationDistributor;
  // Distribute is overloaded, so the cast selects one overload by its exact parameter type.
  // KeyBanner rows need no cast, because the template argument already names a single function.
  Add(static_cast<void (Self::*)(Guard, const SimpleGameNotification&)>(&Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const TopGameNotification&)>(&Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const ItemCollectedNotification&)>(&Self::Distribute));
  // The handlers registered with a shared_ptr parameter are those that store the notification or
  // pass it to the hero state service, and so have to share its ownership. The rest take a plain
  // reference.
  Add(static_cast<void (Self::*)(Guard, const std::shared_ptr<const DamageCausedNotification>&)>(
      &Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const MissedInstrumentNotification&)>(&Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const InventoryFullNotification&)>(&Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const ExperienceGainedNotification&)>(&Self::Distribute));
  // A further fixed-text notification needs both a GameBannerKey overload and a row like this one:
  // the overload alone registers nothing, and the row does not compile unless some overload
  // accepts the class.
  Add(&Self::KeyBanner<PurchaseStartedNotification>);
  Add(&Self::KeyBanner<PaymentServiceIsBusyNotification>);
  Add(&Self::KeyBanner<PurchaseSuccessfulNotification>);
  Add(static_cast<void (Self::*)(Guard, const ItemCraftedNotification&)>(&Self::Distribute));
  Add(&Self::KeyBanner<ChallengeCompletedNotification>);
  Add(&Self::KeyBanner<ChallengeRerollNotification>);
  Add(&Self::KeyBanner<VideoRewardedNotification>);
  Add(static_cast<void (Self::*)(Guard, const BlueprintLearntNotification&)>(&Self::Distribute));
  Add(&Self::KeyBanner<BedUsedNotification>);
  Add(&Self::KeyBanner<EmptyPvpChestOpenedNotification>);
  Add(&Self::KeyBanner<DailyQuestCompletedNotification>);
  Add(&Self::KeyBanner<SupportAnswerNotification>);
  Add(&Self::KeyBanner<CancelActionWhileOnMount>);
  Add(&Self::KeyBanner<AllianceInfoChangedNotification>);
  Add(&Self::KeyBanner<AllianceInvitationSentNotification>);
  Add(&Self::KeyBanner<AllianceInvitationDeleteNotification>);
  Add(static_cast<void (Self::*)(Guard, const std::shared_ptr<const SkillLevelUppedNotification>&)>(
      &Self::Distribute));
  Add(&Self::KeyBanner<FactionMedalUsedNotification>);
  Add(&Self::KeyBanner<ApplyMapNotification>);
  Add(&Self::KeyBanner<EffectAdvertisementAppliedNotification>);
  Add(static_cast<void (Self::*)(Guard, const TriggerOfferAddedNotification&)>(&Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const NewLevelNotification&)>(&Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const PlayerDieNotification&)>(&Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const PveEventSceneAddedNotification&)>(&Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const OfferPrizeClaimedNotification&)>(&Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const PrizeClaimedNotification&)>(&Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const UnitedPrizeClaimedNotification&)>(&Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const ProgressivePrizeClaimedNotification&)>(
      &Self::Distribute));
  Add(static_cast<void (Self::*)(Guard, const std::shared_ptr<const ItemDestroyedNotification>&)>(
      &Self::Distribute));
  Add(static_cast<void (Self::*)(
          Guard, const std::shared_ptr<const ParametersRestoredNotification>&)>(&Self::Distribute));
}

// Wraps the data in a new queue item for the toast queue. It is public, so ready-made data can
// also be queued without going through a notification class.
void GameNotificationDistributor::Enqueue(std::shared_ptr<const NotificationData> data) {
  _notificationQueue->Enqueue(std::make_shared<NotificationQueueItem>(std::move(data)));
}

// Counterpart of Enqueue for the top queue; the two differ only in the queue they feed.
void GameNotificationDistributor::Banner(std::shared_ptr<const NotificationData> data) {
  _topNotificationQueue->Enqueue(std::make_shared<NotificationQueueItem>(std::move(data)));
}

// The key is chosen at compile time by overload resolution on the notification's class, and the
// object's content plays no part. The GameBannerKey overloads have to be declared above this
// template: they live in an unnamed namespace, where argument-dependent lookup at the point of
// instantiation would not find later ones.
template <class TNotification>
void GameNotificationDistributor::KeyBanner(Guard /*guard*/, const TNotification& notification) {
  Banner(std::make_shared<NotificationData>(GameBannerKey(notification)));
}

void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const SimpleGameNotification& notification) {
  auto data = std::make_shared<NotificationData>(notification.LocalizationKey());
  // The notification itself chooses its queue; the same data object goes to exactly one of the
  // two.
  if (notification.IsTopNotification()) {
    Banner(std::move(data));
  } else {
    Enqueue(std::move(data));
  }
}

void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const TopGameNotification& notification) {
  // This notification carries a message rather than a localization key, hence the factory function
  // instead of the constructor that the key-based handlers use.
  Banner(NotificationData::FromMessage(notification.Message()));
}

void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const ItemCollectedNotification& notification) {
  Enqueue(std::make_shared<ItemCollectedNotificationData>(notification));
}

// Informs the hero state service first, then decides whether the hit also becomes a toast. Hits on
// the player and critical hits are filtered by their effect on the displayed health; other hits
// are queued without that filter, together with whether the player holds a ranged weapon.
void GameNotificationDistributor::Distribute(
    Guard guard, const std::shared_ptr<const DamageCausedNotification>& notification) {
  // This stands ahead of the model checks, so the hero state service learns of a landed hit even
  // when there is no user, scene or player and the method returns without a toast. A miss is not
  // reported to it.
  if (!notification->Missed()) _heroState->OnDamage(notification);
  const IGameplayModelReadonly* model = guard.Model();
  if (!model || !model->HasUser()) return;
  const ISpScenesWrapperReadonly* scenes = model->User().Scenes();
  // Each link from the model to the player can be null, and a null at any of them ends the method
  // without a toast.
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  if (!scene) return;
  const auto player = scene->Player();
  if (!player) return;
  if (notification->TargetId() == player->Id || notification->Critical()) {
    const IUserHeroWrapperReadonly* hero = model->User().Hero();
    if (!hero) return;
    // The comparison treats Health as what is left after the hit, so health plus damage is the
    // value before it. With 9.4 left and 0.5 damage, both 9.9 and 9.4 round up to 10 and nothing
    // is shown; with 0.7 damage, 10.1 rounds up to 11 and the toast appears. A miss skips this
    // test and is shown regardless.
    const double health = hero->BattleParameters().Health;
    // A hit that leaves the health rounded up unchanged is not shown.
    if (std::ceil(health + notification->Damage()) > std::ceil(health) || notification->Missed()) {
      Enqueue(std::make_shared<DamageCausedNotificationData>(*notification));
    }
    // Returning here also when the toast was filtered out keeps such a hit from falling through to
    // the unfiltered toast below.
    return;
  }
  // Reached only by non-critical hits on a target other than the player, which is where the
  // equipped weapon matters for the toast.
  Enqueue(
      std::make_shared<DamageCausedNotificationData>(*notification, IsRangeWeaponEquipped(*model)));
}

// Follows the chain from equipment storage to storage type, first weapon slot, item in that slot,
// item type and weapon info. A gap anywhere in the chain counts as no ranged weapon, so callers
// need no checks of their own beyond a model that has a user.
bool GameNotificationDistributor::IsRangeWeaponEquipped(const IGameplayModelReadonly& model) const {
  const IInventoryWrapperReadonly* inventory = model.User().Inventory();
  const auto equipment = inventory ? inventory->Equipment() : nullptr;
  if (!equipment || !equipment->Storage()) return false;
  const InventoryStorage& storage = *equipment->Storage();
  // The stored record is resolved against static data here, because the slot layout belongs to the
  // storage type and not to the record.
  const auto storageType = storage.Type(*_static);
  if (!storageType) return false;
  // Only the storage type's first weapon slot counts, also when it is empty and a later one holds
  // a weapon: the record's list holds the occupied slots only, in no set order.
  const SlotIndexes weaponSlots = storageType->SlotsOf(SlotTypeId::Weapon);
  // For example, with weapon slots 3 and 4 and a bow only in slot 4, the lookup uses slot 3, finds
  // no item and the answer is false.
  const auto first = weaponSlots.begin();
  if (first == weaponSlots.end()) return false;
  const auto item = equipment->Items().OneAt(*first);
  if (!item) return false;
  const auto type = item->Type(*_static);
  // An item may lack equipment info, and equipment may lack weapon info, so each level is tested
  // before the next is read.
  if (!type || !type->EquipmentInfo || !type->EquipmentInfo->WeaponInfo) return false;
  const WeaponAttackType attack = type->EquipmentInfo->WeaponInfo->AttackType;
  return attack == WeaponAttackType::Shooting || attack == WeaponAttackType::Throwing;
}

// Turns the item type id into a localized name through static data, since the notification
// supplies only the id.
void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const MissedInstrumentNotification& notification) {
  const auto data = _static->Data();
  // The conditional covers static data that is absent or has no inventory section; both end up as
  // a null type, the same as an unknown id.
  const auto type =
      data && data->Inventory ? data->Inventory->Item(notification.ItemTypeId()) : nullptr;
  if (!type) return;  // an instrument static data does not know: nothing to name
  Enqueue(std::make_shared<NotificationData>(
      "l10n:notification/missing-item#label",
      std::initializer_list<base::FormatArg>{
          base::MakeFormatArg(GameNotificationName(type->Name))}));
}

void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const InventoryFullNotification& notification) {
  auto data = std::make_shared<InventoryFullNotificationData>(notification);
  // The call has to come before the next line, as the move leaves `data` empty and the queue then
  // shares the object as const.
  data->GetNotificationData();
  Enqueue(std::move(data));
}

void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const ExperienceGainedNotification& notification) {
  Enqueue(std::make_shared<ExperienceGainedNotificationData>(notification));
}

// Chooses between two banners: one with stars for an item that belongs to an upgrade chain, and
// one with the name alone. An item type that static data does not know gives no banner.
void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const ItemCraftedNotification& notification) {
  const auto data = _static->Data();
  const auto type = data && data->Inventory
                        ? data->Inventory->Item(InventoryItemTypeId(notification.ItemTypeId()))
                        : nullptr;
  if (!type) return;
  const std::string name = GameNotificationName(type->Name);
  // A neighbour on either side is enough, so the first and the last item of a chain count as well
  // as those in between.
  const bool inChain = type->HasNextLevel() || type->HasPreviousLevel();
  // The level is computed only for chain items; 0 stands for an item outside any chain and leads
  // to the plain banner.
  const int32_t level = inChain ? type->Level(*_static) : 0;
  // A chain item of level 2 gets its name and two stars. A chain item whose level is below 1 would
  // have an empty star text, so it falls through to the plain banner.
  if (inChain && level >= 1) {
    Banner(std::make_shared<NotificationData>(
        "l10n:notification/item-level-crafted#label",
        std::initializer_list<base::FormatArg>{base::MakeFormatArg(name),
                                               base::MakeFormatArg(GameNotificationStars(level))}));
    return;
  }
  Banner(std::make_shared<NotificationData>(
      "l10n:notification/item-crafted#label",
      std::initializer_list<base::FormatArg>{base::MakeFormatArg(name)}));
}

// Needs two static records for one blueprint id: the blueprint's item type supplies the name, and
// the recipe that requires the blueprint supplies the level. If either is not found, no banner is
// shown.
void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const BlueprintLearntNotification& notification) {
  const auto data = _static->Data();
  if (!data || !data->Inventory) return;
  std::shared_ptr<const InventoryItemType> blueprint;
  // A linear scan in which the first match wins. IsBlueprint is tested before BlueprintInfo is
  // dereferenced, so the condition's order matters: other item types need not have that info.
  for (const auto& type : data->Inventory->Items) {
    if (type && type->IsBlueprint() &&
        type->BlueprintInfo->BlueprintId == notification.BlueprintId()) {
      blueprint = type;
      break;
    }
  }
  if (!blueprint) return;
  // Crafting data is optional here, and its absence is handled like a blueprint that no recipe
  // requires.
  const auto recipe =
      data->Crafting ? data->Crafting->RecipeThatRequires(notification.BlueprintId()) : nullptr;
  if (!recipe) return;
  const int32_t level = recipe->Level(*data);
  // Only the text differs for a blueprint the player already knew; name and stars are passed the
  // same way in both cases.
  const std::string_view key = notification.KnewBefore()
                                   ? "l10n:notification/blueprint-already-learnt#message"
                                   : "l10n:notification/blueprint-learnt#message";
  const std::string name = GameNotificationName(blueprint->Name);
  // One star more than the recipe's level, so a level 0 recipe shows one star and level 2 shows
  // three.
  const std::string stars = GameNotificationStars(level + 1);
  Banner(std::make_shared<NotificationData>(
      key, std::initializer_list<base::FormatArg>{base::MakeFormatArg(name),
                                                  base::MakeFormatArg(stars)}));
}

// Shows a banner only for skills whose type has repair info, and skips one that repeats the last
// banner. The name comes from the repaired item category, not from the skill itself.
void GameNotificationDistributor::Distribute(
    Guard /*guard*/, const std::shared_ptr<const SkillLevelUppedNotification>& notification) {
  const auto& skill = notification->Skill();
  if (!skill) return;
  const auto type = AsType(skill->TypeId, *_static);
  if (!type || !type->RepairInfo) return;
  // The category name replaces {0} inside the key, so the result is still a key and not yet
  // display text; Localize resolves it further down.
  const std::string nameKey = base::Format("l10n:workshop/skill-names?category={0}#label",
                                           RepairCategoryName(type->RepairInfo->ItemCategory));
  const int32_t level = type->Level(*_static);
  // A repeat means the same skill id and the same level as the cached notification. Level 3
  // reported twice gives one banner, and level 4 afterwards gives another. Only the latest banner
  // is remembered, so if a different skill is shown in between, the first one at its old level is
  // shown again.
  if (_cachedSkillNotification && _cachedSkillNotification->Skill() &&
      _cachedSkillNotification->Skill()->Id == skill->Id) {
    // The cached level is derived again from the cached skill's type id, as the cache stores the
    // notification alone. If that type cannot be resolved, the new notification is not treated as
    // a repeat.
    const auto cachedType = AsType(_cachedSkillNotification->Skill()->TypeId, *_static);
    if (cachedType && cachedType->Level(*_static) == level) return;
  }
  const std::string skillName = _localization->Localize(nameKey);
  const std::string levelText = base::Format("{0}", level);
  Banner(std::make_shared<NotificationData>(
      "l10n:notification/skills/level-upped#label",
      std::initializer_list<base::FormatArg>{base::MakeFormatArg(skillName),
                                             base::MakeFormatArg(levelText)}));
  // Set only after the banner is queued, so a notification dropped by an earlier return never
  // replaces the one used for comparison.
  _cachedSkillNotification = notification;
}

// The offer's type id is all the popup receives; no toast or banner is queued alongside it.
void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const TriggerOfferAddedNotification& notification) {
  std::make_shared<BlueprintTriggerPopupNavigation>(notification.TypeId())->Open();
}

void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const NewLevelNotification& /*notification*/) {
  std::make_shared<LevelUpPopupNavigation>()->Open();
}

// Opens the death popup unless the popup chain already contains one, so several death
// notifications in a row do not stack popups.
void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const PlayerDieNotification& /*notification*/) {
  for (const auto& request : _popupService->Chain()) {
    // The match is by request name, so this literal has to stay equal to the name under which the
    // death popup is requested; with a different name, the check would stop finding it. Null
    // requests are passed over.
    if (request && request->Name() == "DeathPopup") return;
  }
  std::make_shared<DeathPopupNavigation>(false)->Open();
}

void GameNotificationDistributor::Distribute(
    Guard guard, const PveEventSceneAddedNotification& /*notification*/) {
  // The read guard is passed along, so the opener works under the same guard as this handler.
  MapEventPopupOpener().TryShowPopup(guard);
}

// Combines all claimed prizes into one, so the player gets a single reward popup instead of one
// per prize.
void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const OfferPrizeClaimedNotification& notification) {
  Prize merged;
  for (const auto& prize : notification.Prizes()) {
    // With returns the combined prize, and the assignment is what accumulates it. Null entries are
    // skipped, so an empty or all-null list still opens the popup, with a default-constructed
    // prize.
    if (prize) merged = merged.With(*prize);
  }
  std::make_shared<RewardPopupNavigation>(std::string(LoyaltyTitleKey),
                                          std::string(LoyaltyDescriptionKey), std::move(merged),
                                          notification.LearntBlueprints())
      ->Open();
}

// Single-prize version of the same popup, under the same title and description keys.
void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const PrizeClaimedNotification& notification) {
  std::optional<Prize> prize;
  // A null prize stays an empty optional, which lets the popup tell no prize from an empty one.
  if (notification.Prize()) prize = *notification.Prize();
  std::make_shared<RewardPopupNavigation>(std::string(LoyaltyTitleKey),
                                          std::string(LoyaltyDescriptionKey), std::move(prize),
                                          notification.Result().get())
      ->Open();
}

void GameNotificationDistributor::Distribute(Guard /*guard*/,
                                             const UnitedPrizeClaimedNotification& notification) {
  auto navigation = std::make_shared<RewardGachaOfferNavigation>();
  // Prize and Result are plain members here rather than constructor arguments, so both are filled
  // in before Open.
  navigation->Prize = notification.Prize();
  navigation->Result = notification.Result();
  navigation->Open();
}

void GameNotificationDistributor::Distribute(
    Guard /*guard*/, const ProgressivePrizeClaimedNotification& notification) {
  // Packs prize, result and day index into the record that the retention day view model defines,
  // which the popup takes as its sole argument.
  std::make_shared<RetentionOfferDayTakenPopupNavigation>(
      RetentionDayRewardViewModel::RewardDayData{notification.Prize(), notification.Result(),
                                                 notification.Index()})
      ->Open();
}

void GameNotificationDistributor::Distribute(
    Guard /*guard*/, const std::shared_ptr<const ItemDestroyedNotification>& notification) {
  // Nothing is queued and no popup opens here; any visible effect is left to the hero state
  // service.
  _heroState->OnEquipmentDestroyed(notification);
}

void GameNotificationDistributor::Distribute(
    Guard /*guard*/, const std::shared_ptr<const ParametersRestoredNotification>& notification) {
  // Like the destroyed-item handler, this only forwards the shared notification.
  _heroState->OnParamsRestored(notification);
}

}  // namespace game
