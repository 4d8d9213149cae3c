/*
 * Drives the root of the location HUD: it mirrors the mode, the harvest targets, the weapon and
 * the bank state into bindable properties, and turns taps into commands, windows and
 * notifications. Subscribe hooks the model's change events and remembers which backpack it listens
 * to; Refresh updates the properties group by group and asks for a new subscription when the
 * backpack is a different one. The mode comes from the model first and from _lastMode, which
 * ChangeMode stores, only when the model does not dictate one. Handlers that read the model
 * release their guard before they execute a command or enqueue a notification.
 */
#include "game/view_models/modules/hud/hud_view_model.h"

#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper_readonly.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/hero/commands/sneak_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/scenes/bed_notifications.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_mode_cmd.h"
#include "game/models/gameplay/modules/scenes/harvest_target.h"
#include "game/models/gameplay/modules/scenes/resource_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/inventory/main_activity_form_navigation.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/map/cancel_action_while_on_mount.h"
#include "game/view_models/modules/settings/settings_form_navigation.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& HudRootLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("HudViewModel");
  return log;
}

// RefreshBank uses this to keep subscriptions out of the bank's item count.
bool IsPremiumSubscription(OfferTypeId type) {
  return type == OfferTypeId::Premium7D || type == OfferTypeId::Premium30D ||
         type == OfferTypeId::Ultra30D;
}

// Null when the object or the static data is absent. The result shares ownership, so callers keep
// it in a local for as long as they use a raw pointer taken from it.
std::shared_ptr<const SceneObjectType> StaticTypeOf(const IStaticDataService& service,
                                                    const SceneObject* object) {
  const auto data = service.Data();
  return object && data ? object->Type(*data) : nullptr;
}

}  // namespace

// The settings are fetched once for the life of the view model, and Refresh reads through this
// pointer. The initializer uses _serverSettings, which therefore has to be declared before
// _challengesSettings.
HudViewModel::HudViewModel() : _challengesSettings(_serverSettings->Get<ChallengesSettings>()) {}

HudViewModel::~HudViewModel() = default;

// The primary button gives way only when the primary target has the interaction mark, the
// secondary lacks it but has a known type, and both have the same priority. For example, a marked
// primary with id 7 and priority 2 is hidden beside an unmarked secondary of priority 2, but stays
// beside one of priority 1. A missing, zero or negative primary id never hides it.
bool HudViewModel::NeedHidePrimary(const HarvestTarget& primary, const HarvestTarget& secondary,
                                   const SceneObjectType* secondaryType) {
  return !secondary.HasInteractionMark && secondaryType != nullptr && primary.HasInteractionMark &&
         primary.Id && *primary.Id > 0 && primary.Priority == secondary.Priority;
}

void HudViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                             core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // Cleared before the early return, so the id never describes a backpack from an earlier
  // subscription.
  _backpackId.reset();
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  if (scenes) {
    subscriber.Enable(scenes->OnTargetsChanged);
    subscriber.Enable(scenes->OnChanged);
    subscriber.Enable(scenes->OnObjectChanged);
  }
  if (const SpMapWrapperReadonly* map = user.Map()) subscriber.Enable(map->OnChanged);
  const auto* inventory = user.Inventory();
  if (inventory) {
    subscriber.Enable(inventory->OnChanged());
    if (const auto pockets = inventory->Pockets()) subscriber.Enable(pockets->OnChanged);
    if (const auto equipment = inventory->Equipment()) subscriber.Enable(equipment->OnChanged);
  }
  if (const auto* bank = user.BankStorage()) subscriber.Enable(bank->OnChanged);
  if (const auto* quests = user.DailyQuests()) subscriber.Enable(quests->OnChanged);
  if (const auto* crafting = user.Crafting()) subscriber.Enable(crafting->OnChanged);
  if (inventory) {
    if (const auto backpack = inventory->Backpack()) {
      // The id is stored together with the subscription it belongs to; Refresh compares it with
      // the current backpack to notice a replacement.
      _backpackId = backpack->Id();
      subscriber.Enable(backpack->OnChanged);
    }
  }
  if (scenes) {
    // Build target changes come from the player's own scene: the wizard scene while it is current,
    // otherwise the sector, even when some other scene is current. The choice is made at the time
    // of subscribing.
    const ISpSceneWrapperReadonly* own =
        scenes->IsWizardCurrent() ? scenes->Wizard() : scenes->Sector();
    if (own) subscriber.Enable(own->OnBuildTargetChanged());
  }
}

void HudViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  // The refresh helpers below call User() unchecked and rely on this return. Without a user the
  // properties keep their last values.
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  Mode.Set(static_cast<int32_t>(GetMode(model)));
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  IsUserInOwnSector.Set(scenes && (scenes->IsSectorCurrent() || scenes->IsWizardCurrent()));
  RefreshHarvestTargets(model);
  RefreshWeapon(model);
  RefreshBank(model);
  ChallengesAvaliable.Set(_challengesSettings && _challengesSettings->Enabled);
  const auto* inventory = user.Inventory();
  // The change event hooked in Subscribe belongs to one backpack object, so a new or first
  // backpack needs a new subscription. If 12 was stored and 15 is now worn, Subscribe runs again
  // and stores 15; the next refresh finds them equal and does not ask again. A backpack that is
  // gone asks for nothing.
  if (const auto backpack = inventory ? inventory->Backpack() : nullptr;
      backpack && (!_backpackId || backpack->Id() != *_backpackId)) {
    MarkAsDirtyAndResubscribe();
  }
}

// The order of the checks is the precedence: being outside a scene wins over build mode, and build
// mode over the remembered mode. Nothing here writes _lastMode, so a HUD that was in Main shows
// Map while the player is on the map and returns to Main in the next scene. An absent map counts
// as being on the map.
HudMode HudViewModel::GetMode(const IGameplayModelReadonly& model) const {
  const ISpUserWrapperReadonly& user = model.User();
  const SpMapWrapperReadonly* map = user.Map();
  if (!map || !map->IsInScene()) return HudMode::Map;
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  if (scene && scene->IsBuildMode()) return HudMode::Build;
  return _lastMode;
}

void HudViewModel::ChangeMode(HudMode mode) {
  // Set at once so that the view need not wait for a model change; the next refresh replaces it
  // with the result of GetMode.
  Mode.Set(static_cast<int32_t>(mode));
  // Only entering build mode sends a command from here. After a change to another mode, GetMode
  // still answers Build for as long as the scene reports build mode.
  if (mode == HudMode::Build) std::make_shared<SetBuildModeCmd>(true)->Execute();
  // Stored last, so a command that throws leaves the remembered mode as it was.
  _lastMode = mode;
}

void HudViewModel::RefreshHarvestTargets(const IGameplayModelReadonly& model) {
  const ISpUserWrapperReadonly& user = model.User();
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  // This return also covers absent scenes, which the code below dereferences without another
  // check.
  if (!scene) {
    HarvestTargetId.Set(std::nullopt);
    HarvestTypeId.Set(std::nullopt);
    SecondaryHarvestTargetId.Set(std::nullopt);
    SecondaryHarvestTypeId.Set(std::nullopt);
    RequiredMiningInstrumentExist.Set(false);
    return;
  }
  const game::HarvestTarget& primary = scenes->HarvestTarget();
  const game::HarvestTarget& secondary = scenes->SecondaryHarvestTarget();
  // An id can name an object that the scene does not hold. The id is still published then, while
  // its type becomes none.
  const auto primaryObject = primary.Id ? scene->Object(*primary.Id) : nullptr;
  const auto secondaryObject = secondary.Id ? scene->Object(*secondary.Id) : nullptr;
  const auto typeIdOf = [](const std::shared_ptr<SceneObject>& object) {
    return object ? std::optional<int32_t>(static_cast<int32_t>(object->TypeId)) : std::nullopt;
  };
  const auto chestNameOf = [](const SceneObject& object) {
    // A positive IsChest() is what allows the building and chest info to be dereferenced; other
    // objects get an empty name.
    return object.IsChest() ? object.BuildingInfo->ChestInfo->Name : std::string();
  };
  // The names are written before the types and ids, so a listener that reacts to a new id already
  // finds the name of a found object in place.
  if (primaryObject) ChestName.Set(chestNameOf(*primaryObject));
  if (secondaryObject) SecondaryChestName.Set(chestNameOf(*secondaryObject));
  HarvestTypeId.Set(typeIdOf(primaryObject));
  HarvestTargetId.Set(primary.Id);
  SecondaryHarvestTypeId.Set(typeIdOf(secondaryObject));
  SecondaryHarvestTargetId.Set(secondary.Id);
  OpeningTreasureViewModel->Set(primary.Id);
  OpeningSecondaryTreasureViewModel->Set(secondary.Id);
  // Only a positive id counts as a usable target: 5 shows the button, while 0, a negative id or
  // none hides it.
  CanShowSecondaryUseButton.Set(secondary.Id && *secondary.Id > 0);
  if (!primaryObject && !secondaryObject) {
    RequiredMiningInstrumentExist.Set(false);
    NeedHidePrimaryUseButton.Set(false);
    return;
  }
  // Both types stay in locals because the raw pointer passed to NeedHidePrimary is valid only
  // while its owner lives.
  const auto primaryType = StaticTypeOf(*_static, primaryObject.get());
  const auto secondaryType = StaticTypeOf(*_static, secondaryObject.get());
  NeedHidePrimaryUseButton.Set(NeedHidePrimary(primary, secondary, secondaryType.get()));
  const SceneObject* resource = nullptr;
  // The primary target takes precedence; the secondary is considered only when the primary is no
  // mining resource.
  if (primaryType && primaryType->IsMiningResource()) {
    resource = primaryObject.get();
  } else if (secondaryType && secondaryType->IsMiningResource()) {
    resource = secondaryObject.get();
  }
  if (!resource) return;
  const auto* inventory = user.Inventory();
  // An empty validation result means that a fitting instrument is at hand; without an inventory
  // the answer is false.
  RequiredMiningInstrumentExist.Set(inventory &&
                                    !inventory->ValidateMiningInstrument(*resource).has_value());
}

void HudViewModel::RefreshWeapon(const IGameplayModelReadonly& model) {
  const auto* inventory = model.User().Inventory();
  const auto equipment = inventory ? inventory->Equipment() : nullptr;
  const auto item = equipment ? equipment->Items().OneAt(SlotTypeId::Weapon) : nullptr;
  // An empty slot writes the Empty type and zeros, so the values of a weapon just taken off do not
  // linger.
  if (!item) {
    WeaponId->Set(static_cast<int32_t>(InventoryItemTypeId::Empty));
    Durability.Set(0);
    MaxDurability.Set(0);
    return;
  }
  WeaponId->Set(static_cast<int32_t>(item->TypeId));
  const auto type = item->Type(*_static);
  // Current durability belongs to the item and the maximum to its static type, and each falls back
  // to 0 on its own. An item at 45 whose type allows 120 gives 45.0 and 120.0, or 45.0 and 0.0 if
  // the type is unknown.
  Durability.Set(item->EquipmentInfo && item->EquipmentInfo->Durability
                     ? static_cast<double>(*item->EquipmentInfo->Durability)
                     : 0.0);
  MaxDurability.Set(type && type->EquipmentInfo && type->EquipmentInfo->MaxDurability
                        ? static_cast<double>(*type->EquipmentInfo->MaxDurability)
                        : 0.0);
}

void HudViewModel::RefreshBank(const IGameplayModelReadonly& model) {
  const ISpUserWrapperReadonly& user = model.User();
  const auto* bank = user.BankStorage();
  std::vector<std::shared_ptr<PurchasedOffer>> offers;
  std::vector<std::shared_ptr<BankItem>> items;
  size_t chests = 0;
  // Without a bank storage the containers stay empty, and everything below works out to zero or
  // false.
  if (bank) {
    offers = bank->PurchasedOffers();
    items = bank->Items();
    chests = bank->RewardChests().size();
  }
  size_t counted = 0;
  bool prizeReady = false;
  for (const auto& offer : offers) {
    if (!offer) continue;
    // A subscription is left out of the count but still goes through the prize check below.
    if (!IsPremiumSubscription(offer->TypeId)) ++counted;
    // Once one prize is found, the remaining offers are only counted.
    if (prizeReady || !offer->Progress || !offer->Progress->Steps) continue;
    for (const auto& [index, step] : *offer->Progress->Steps) {
      // A prize is ready when a step is available in the current model and has not been taken yet.
      if (step && !step->IsTaken && step->IsAvailable(model)) {
        prizeReady = true;
        break;
      }
    }
  }
  // Three offers, one of them Premium30D, with 4 items and 1 reward chest give 2 + 4 + 1 = 7.
  BankItemsCount.Set(static_cast<int32_t>(counted + items.size() + chests));
  // The helper shows only while items wait in a bank that has not been visited.
  ShowItemsHelper.Set(!items.empty() && bank && !bank->Visited());
  const double crystals = user.Account() ? user.Account()->Resources().Crystals : 0;
  GoldMoney.Set(_localization->FormatNumber(crystals, 1, core::FormatRanges::Thousand));
  RetentionPrizeAvailable.Set(prizeReady);
}

void HudViewModel::OnEnabled() {
  RootGameplayRefreshableViewModel::OnEnabled();
  // The callback holds a weak pointer, so the subscription does not keep this view model alive,
  // and a late exit signal after its destruction does nothing.
  _buildHudExit = BuildHudViewModel->OnExit.SubscribeScoped([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->ChangeMode(HudMode::Main);
  });
}

void HudViewModel::OnDisabled() {
  // Dropped before the base class is disabled, in the reverse order of OnEnabled, so an exit
  // signal during that call can no longer change the mode.
  _buildHudExit.Reset();
  RootGameplayRefreshableViewModel::OnDisabled();
}

void HudViewModel::OnConstruct() {
  {
    // The inner block ends the read before ChangeMode executes its command, so the command does
    // not run under this guard.
    auto guard = _modelService->Read();
    const IGameplayModelReadonly& model = *guard.Model();
    const ISpScenesWrapperReadonly* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
    // The same condition as IsUserInOwnSector: build mode opens only in the sector or the wizard
    // scene, and absent scenes are refused as well.
    if (!scenes || !(scenes->IsSectorCurrent() || scenes->IsWizardCurrent())) {
      HudRootLog().Error("Something wrong, you cannot open build mode in not your scene");
      return;
    }
  }
  ChangeMode(HudMode::Build);
}

void HudViewModel::OnBankClick() {
  auto navigation = std::make_shared<BankFormNavigation>();
  navigation->With(PurchaseReason::BankClicked(BankButtonClickFrom::Location));
  navigation->Open();
}

void HudViewModel::OnCraftClick() {
  std::make_shared<MainActivityFormNavigation>(MainActivityFormTabs::CraftTab, std::nullopt)
      ->Open();
}

void HudViewModel::OnInventory() {
  std::make_shared<MainActivityFormNavigation>(MainActivityFormTabs::InventoryTab, std::nullopt)
      ->Open();
}

void HudViewModel::OnAvatarClick() {
  std::make_shared<SettingsFormNavigation>(SettingsTabs::Effects)->Open();
}

void HudViewModel::OnSettingsClick() {}

void HudViewModel::OnAutoGathering() { HudRootLog().Info("OnAutoGathering()"); }

void HudViewModel::OnSneakingClick() {
  bool mounted = false;
  {
    // Only the answer leaves this block, so the guard is gone by the time the notification or the
    // command is issued.
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* transports = model.HasUser() ? model.User().Transports() : nullptr;
    mounted = transports && transports->IsMounted();
  }
  if (mounted) {
    _notifications->Enqueue(std::make_shared<CancelActionWhileOnMount>());
    return;
  }
  // One sneak command at a time: taps that arrive while one is running are dropped, not queued.
  if (_sneakInProgress) return;
  // Raised before the callback is attached and the command executed. A command that finishes
  // inside Execute then clears the flag last, instead of having it set again afterwards.
  _sneakInProgress = true;
  auto cmd = std::make_shared<SneakCmd>();
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_sneakInProgress = false;
  });
  // If Execute throws, the finish callback cannot be counted on, and a flag left raised would make
  // every later tap return early. The exception still reaches the caller.
  try {
    cmd->Execute();
  } catch (...) {
    _sneakInProgress = false;  // nothing was sent
    throw;
  }
}

// Names the instrument missing for the primary harvest target; the secondary one is not
// considered. With no target, or with an object that has left the scene, it ends without a
// notification.
void HudViewModel::OnHarvestClickFail() {
  std::optional<InventoryItemTypeId> instrument;
  {
    auto guard = _modelService->Read();
    const IGameplayModelReadonly& model = *guard.Model();
    const ISpScenesWrapperReadonly* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
    const std::optional<int32_t> id = scenes ? scenes->HarvestTarget().Id : std::nullopt;
    if (!id) return;
    const ISpSceneWrapperReadonly* scene = scenes->Current();
    const auto object = scene ? scene->Object(*id) : nullptr;
    if (!object) return;
    const auto type = StaticTypeOf(*_static, object.get());
    // Points into the static type, so it is valid only while the local type above is alive.
    const MiningTypeInfo* mining =
        type && type->ResourceInfo ? type->ResourceInfo->MiningInfo.get() : nullptr;
    if (mining && !mining->Chops.empty()) {
      // The first key of Chops stands for the whole set: if several instruments would do, only
      // that one is named. The check for an empty container makes begin() valid here.
      instrument = static_cast<InventoryItemTypeId>(mining->Chops.begin()->first);
    } else {
      HudRootLog().WarnFormat("Missed mining info for sot = [{0}:{1}]",
                              static_cast<int32_t>(object->TypeId), ToString(object->TypeId));
      HudRootLog().Error("Missed mining info for SOT");
      return;
    }
  }
  // Each path that found no instrument has returned, so the optional holds a value here, and the
  // read guard is already released.
  _notifications->Enqueue(std::make_shared<MissedInstrumentNotification>(*instrument));
}

}  // namespace game
