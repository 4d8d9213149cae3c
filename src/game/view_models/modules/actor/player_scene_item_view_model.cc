/*
 * Turns a tap or a controller request into a model command or an opened form, and copies the
 * hero's state from the model into properties. A tap is first resolved to its static type; where
 * the outcome depends on the object's present state, the live object is looked up under a read
 * guard as well. Subscribe picks the model changes to follow and Refresh publishes the values.
 * Some requests rely on what Refresh stored last, such as the transport id that mounting needs.
 * Command callbacks hold the view model weakly, so a pending command does not keep it alive.
 */
#include "game/view_models/modules/actor/player_scene_item_view_model.h"

#include <limits>
#include <string>

#include "game/models/common/extensions/double_extensions.h"
#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/equipment/equipment_wrapper.h"
#include "game/models/gameplay/modules/hero/commands/restore_battle_parameters_cmd.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/commands/collect_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/commands/change_auto_battle_state_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/mine_resource_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/open_treasure_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/reset_state_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/set_target_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/use_bed_cmd.h"
#include "game/models/gameplay/modules/scenes/commands/use_portal_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/transports/commands/mount_transport_cmd.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper_readonly.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/transport_type.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/inventory/main_chest_form_navigation.h"
#include "game/view_models/modules/adventure_quests/navigation/adventure_quest_form_navigation.h"
#include "game/view_models/modules/alliances/navigation/alliance_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/iterative_craft_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/recycle_workbench_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/trader_form_navigation.h"
#include "game/view_models/modules/crafting/navigation/workbench_form_navigation.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "game/view_models/modules/raids/navigation/raid_workbench_form_navigation.h"
#include "game/view_models/modules/transports/navigation/transport_form_navigation.h"
#include "game/view_models/modules/transports/navigation/transport_tabs.h"
#include "logging/log_manager.h"

namespace game {

namespace {

// The function-local static fetches the logger on the first call, so nothing here depends on the
// log manager during static initialization.
logging::ILog& PlayerSceneItemLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("PlayerSceneItemViewModel");
  return log;
}

// The actors' class logger, which the mount and dismount refusals write to.
logging::ILog& BaseActorLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BaseActorViewModel");
  return log;
}

// The interaction is only borrowed for the length of the call, while commands and forms take
// shared ownership of a place, so they are handed a clone.
std::shared_ptr<SceneObjectPlace> PlaceCopy(const SceneObjectPlace& place) { return place.Clone(); }

// A type without treasure info, one without a key list and one with an empty list all count as
// needing no keys. The tests run in this order because each later one dereferences what the
// earlier one checked.
bool NeedsNoKeys(const SceneObjectType& type) {
  return !type.TreasureInfo || !type.TreasureInfo->RequiredKeys ||
         type.TreasureInfo->RequiredKeys->empty();
}

}  // namespace

std::shared_ptr<const SceneObjectType> PlayerSceneItemViewModel::TappedType(
    const Interaction& interaction) const {
  // The static data and its scene section may both be null; either case ends like an unknown type,
  // with a null result that callers must test.
  const auto data = Static->Data();
  auto type = data && data->UserScene ? data->UserScene->Object(interaction.TypeId) : nullptr;
  if (!type) {
    PlayerSceneItemLog().Debug(
        "Tap on object " + std::to_string(interaction.ObjectId) + " of unknown type " +
        std::to_string(static_cast<int32_t>(interaction.TypeId)) + ": nothing to do");
  }
  return type;
}

std::shared_ptr<game::SceneObject> PlayerSceneItemViewModel::TappedObject(
    const IGameplayModelReadonly& model, const Interaction& interaction) const {
  // There may be no current scene at all, which is treated the same as an object that has left it.
  // Callers hold the read guard that the model came from.
  const ISpSceneWrapperReadonly* scene = CurrentScene(model);
  auto object = scene ? scene->Object(interaction.ObjectId) : nullptr;
  if (!object) {
    PlayerSceneItemLog().Debug("Tap on object " + std::to_string(interaction.ObjectId) +
                               " of type " +
                               std::to_string(static_cast<int32_t>(interaction.TypeId)) +
                               " that is not in the location: nothing to do");
  }
  return object;
}

// The first matching kind wins, so moving a branch changes the outcome for a type that satisfies
// more than one test. A type that matches none is ignored without a log line; a trader is not
// among the kinds here and gets its form from OnChestOpened.
void PlayerSceneItemViewModel::OnUse(const Interaction& interaction) {
  const auto type = TappedType(interaction);
  if (!type) return;
  // Evaluated only in the branch that needs it, so each form gets its own copy and the other
  // branches, which copy the place themselves, make no extra one.
  const auto place = [&] { return PlaceCopy(interaction.PlayerPlace); };
  // The kinds are tried in the dispatcher's order; a treasure (before a stable) and a corpse
  // (after a chest) are opened the same way.
  if (type->IsResource()) {
    CollectResource(*type, interaction);
  } else if (type->IsPvpChest()) {
    CollectPvpChest(interaction);
  } else if (type->IsTreasure()) {  // NOLINT(bugprone-branch-clone)
    TryProcessChestOpening(interaction);
  } else if (type->IsStable()) {
    std::make_shared<TransportFormNavigation>(interaction.ObjectId, std::nullopt, place(),
                                              static_cast<int32_t>(TransportTabs::Horse))
        ->Open();
  } else if (type->IsPortal()) {
    UsePortal(interaction);
  } else if (type->IsIterativeWorkstation()) {
    std::make_shared<IterativeCraftFormNavigation>(place(), interaction.ObjectId)->Open();
  } else if (type->IsBench()) {
    std::make_shared<WorkbenchFormNavigation>(interaction.ObjectId, place(),
                                              WorkbenchTabs::BenchCraft)
        ->Open();
  } else if (type->IsRecycler()) {
    std::make_shared<RecycleWorkbenchFormNavigation>(interaction.ObjectId, place(),
                                                     RecycleWorkbenchTabs::Recycler)
        ->Open();
  } else if (type->IsChest()) {
    OpenChest(interaction);
  } else if (type->IsCorpse()) {
    // The live object decides here too: a corpse is not sent through the treasure command unless
    // the object itself reports being a treasure, so it normally ends at the chest form.
    TryProcessChestOpening(interaction);
  } else if (interaction.TypeId == SceneObjectTypeId::HouseColors) {
    std::make_shared<AllianceFormNavigation>()->Open();
  } else if (interaction.TypeId == SceneObjectTypeId::Bed) {
    BedInteraction(interaction);
  } else if (type->IsQuestGiver()) {
    std::make_shared<AdventureQuestFormNavigation>(place(), interaction.ObjectId,
                                                   AdventureQuestFormNavigation::Tab::Info)
        ->Open();
  } else if (type->IsThiefsTable()) {
    std::make_shared<RaidWorkbenchFormNavigation>(interaction.ObjectId, place(),
                                                  WorkbenchTabs::BenchCraft)
        ->Open();
  }
}

// The trader test comes first, so a type that is both a trader and a chest gets the trader form.
// For a treasure this leads back to the opening check: once the model has it marked as opened, the
// same path shows the contents instead of sending the open command again.
void PlayerSceneItemViewModel::OnChestOpened(const Interaction& interaction) {
  const auto type = TappedType(interaction);
  if (!type) return;
  if (type->IsTrader()) {
    std::make_shared<TraderFormNavigation>(interaction.ObjectId, PlaceCopy(interaction.PlayerPlace))
        ->Open();
  } else if (type->IsTreasure() || type->IsChest()) {
    TryProcessChestOpening(interaction);
  }
}

void PlayerSceneItemViewModel::CollectResource(const SceneObjectType& type,
                                               const Interaction& interaction) {
  // The error callback may run after the view model is destroyed, so it captures a weak pointer
  // and not this. The downcast inside it is valid because the pointer was taken from this very
  // object.
  std::weak_ptr<ViewModel> weak = weak_from_this();
  const auto onError = [weak] {
    if (auto self = weak.lock())
      static_cast<PlayerSceneItemViewModel&>(*self).OnCommandError.Push();
  };
  // Resources come in two sorts: those that are mined go through the mining command, the others
  // are picked up whole. Both report failure to the view through the same OnCommandError push.
  if (type.IsMiningResource()) {
    std::make_shared<MineResourceCmd>(interaction.ObjectId, PlaceCopy(interaction.PlayerPlace))
        ->IfError(onError)
        .Execute();
  } else {
    std::make_shared<CollectItemCmd>(interaction.ObjectId, PlaceCopy(interaction.PlayerPlace))
        ->IfError(onError)
        .Execute();
  }
}

// Uses the same pick-up command as a resource that is not mined; no chest form is opened and no
// opened state is checked here.
void PlayerSceneItemViewModel::CollectPvpChest(const Interaction& interaction) {
  std::weak_ptr<ViewModel> weak = weak_from_this();
  std::make_shared<CollectItemCmd>(interaction.ObjectId, PlaceCopy(interaction.PlayerPlace))
      ->IfError([weak] {
        if (auto self = weak.lock()) {
          static_cast<PlayerSceneItemViewModel&>(*self).OnCommandError.Push();
        }
      })
      .Execute();
}

void PlayerSceneItemViewModel::UsePortal(const Interaction& interaction) {
  // A further tap is dropped while a portal command is under way. The flag is raised in the
  // starting callback and not here, so a command that never starts does not leave portals blocked.
  if (_movingInProcess) return;
  auto switchScene = std::make_shared<SwitchScenePopupNavigation>();
  std::weak_ptr<ViewModel> weak = weak_from_this();
  // Both services are resolved now and captured as shared pointers, so the finishing callback can
  // resume exactly what the starting one paused, even if the view model is gone by then. Either
  // may be null, and so each use is guarded.
  std::shared_ptr<IAiService> ai = _ai.Get();
  std::shared_ptr<IPlayerActivityService> player = _player.Get();
  std::make_shared<UsePortalCmd>(interaction.ObjectId, PlaceCopy(interaction.PlayerPlace))
      ->IfStarting([weak, ai, player] {
        if (ai) {
          ai->SetIsPaused(true);
        } else {
          PlayerSceneItemLog().Debug("No AI service: nothing to pause");
        }
        if (player) {
          player->StopPlayerActivity();
        } else {
          PlayerSceneItemLog().Debug("No player activity service: nothing to stop");
        }
        if (auto self = weak.lock()) {
          static_cast<PlayerSceneItemViewModel&>(*self)._movingInProcess = true;
        }
      })
      .IfOk([switchScene] { switchScene->Open(); })
      .IfFinished([weak, ai, player] {
        // The resuming calls stand outside the weak lock on purpose: they must run whether or not
        // the view model still exists. Only the flag needs the object itself.
        if (ai) ai->SetIsPaused(false);
        if (player) player->ResumePlayerActivity();
        if (auto self = weak.lock()) {
          static_cast<PlayerSceneItemViewModel&>(*self)._movingInProcess = false;
        }
      })
      .Execute();
}

void PlayerSceneItemViewModel::OpenChest(const Interaction& interaction) {
  // The guard stays alive through the form call because the object belongs to the model being
  // read.
  const auto guard = GuardService->Read();
  if (const auto object = TappedObject(*guard.Model(), interaction)) {
    OpenChestForm(*object, interaction);
  }
}

void PlayerSceneItemViewModel::OpenChestForm(const game::SceneObject& object,
                                             const Interaction& interaction) {
  // Works from the live object for the corpse test and the sound's source, but from the
  // interaction for the form. Callers have already made sure that the object is in the location.
  if (!object.IsCorpse()) _soundService->PostEvent(SoundEventId::OpenChest, object.Id);
  std::make_shared<MainChestFormNavigation>(
      interaction.ObjectId, PlaceCopy(interaction.PlayerPlace), ChestTabs::ChestStorage)
      ->Open();
}

void PlayerSceneItemViewModel::TryProcessChestOpening(const Interaction& interaction) {
  const auto guard = GuardService->Read();
  const auto object = TappedObject(*guard.Model(), interaction);
  if (!object) return;
  const auto data = Static->Data();
  // Without static data the type is null, and then the key requirement is unknown; the condition
  // below needs a type, so such a treasure goes to the chest form and no open command is sent.
  const auto type = data ? object->Type(*data) : nullptr;
  // TreasureInfo is read only after IsTreasure has held, so the order of the tests matters. For
  // example, an unopened treasure whose type lists one key fails the last test and shows the form,
  // while one with an empty list is opened directly.
  if (object->IsTreasure() && !object->TreasureInfo->IsOpened && type && NeedsNoKeys(*type)) {
    std::make_shared<OpenTreasureCmd>(interaction.ObjectId)
        ->SetPlayerPlace(PlaceCopy(interaction.PlayerPlace))
        .Execute();
    return;
  }
  OpenChestForm(*object, interaction);
}

// Refusals are checked in a fixed order: a hero with nothing to restore is told so even if the bed
// is still on its cooldown, and the tapped bed is looked up last, once the use would be allowed.
void PlayerSceneItemViewModel::BedInteraction(const Interaction& interaction) {
  const auto guard = GuardService->Read();
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpUserWrapperReadonly& user = model.User();
  const IUserHeroWrapperReadonly& hero = *user.Hero();
  const auto data = Static->Data();
  const auto level = data && data->UserHero ? data->UserHero->GetLevel(hero.Level()) : nullptr;
  // Full means no curse together with hunger, thirst and health at the maximum of the hero's
  // level. One value short, such as 99 health of 100, lets the check go on. If the level or its
  // battle parameters are unknown, fullness cannot be established and the bed is not refused for
  // it.
  if (level && level->BattleParameters && IsZero(hero.Curse()) &&
      IsEqualTo(hero.Hunger(), level->MaxHunger) && IsEqualTo(hero.Thirst(), level->MaxThirst) &&
      IsEqualTo(hero.BattleParameters().Health, level->BattleParameters->MaxHealth)) {
    _gameNotification->Enqueue(
        std::make_shared<SimpleGameNotification>(std::string(AllParamsFullKey), true));
    return;
  }
  const base::TimeSpan refresh =
      data && data->UserScene ? data->UserScene->BedRefreshDuration : base::TimeSpan();
  // Empty when there is no recorded use, in which case the cooldown does not apply.
  const std::optional<base::DateTime> lastUse = user.Scenes()->BedLastUseTime();
  const base::DateTime now = user.Normalization()->Time();
  // The comparison is strict: with a refresh of 60 minutes, a use 59 minutes ago is refused and
  // one exactly 60 minutes ago is allowed. Both times come from the model, so the device clock
  // plays no part.
  if (lastUse && now - *lastUse < refresh) {
    _gameNotification->Enqueue(
        std::make_shared<SimpleGameNotification>(std::string(BedAlreadyUsed), true));
    return;
  }
  const auto bed = TappedObject(model, interaction);
  if (!bed) return;
  std::make_shared<UseBedCmd>(bed->Id, PlaceCopy(interaction.PlayerPlace))->Execute();
}

void PlayerSceneItemViewModel::OnMount(const SceneObjectPlace& playerPlace) {
  // Refresh stores the first transport it finds for the player in the location; with none there
  // the request ends silently, before the guard is taken.
  if (!_mountId) return;
  bool valid = false;
  {
    // The inner block limits the guard's life: the state is judged under it, and the command below
    // runs after it is released.
    const auto guard = GuardService->ReadOrUseCurrent();
    const ISpUserWrapperReadonly& user = guard.Model()->User();
    const ISpSceneWrapperReadonly& scene = user.Scenes()->CurrentRequired();
    const auto player = scene.RequiredPlayer();
    // Neither this state nor the transport below is used afterwards; the two lookups are made for
    // the requirement alone.
    const auto& inScene = user.Map()->Require(&SpMapWrapperReadonly::InSceneState);
    (void)inScene;
    (void)user.Transports()->Required(*_mountId);
    // Idle requires both that the present state is the nothing state and that no next state is
    // waiting, so a hero about to begin another action cannot mount.
    valid = player->StateInfo && player->StateInfo->Is(&SceneObjectState::NothingState) &&
            !player->StateInfo->NextState;
  }
  if (!valid) {
    BaseActorLog().Warn("Validation failed. Could ot mount!");
    return;
  }
  std::make_shared<MountTransportCmd>(*_mountId, playerPlace.Clone())->Execute();
}

void PlayerSceneItemViewModel::OnDismount(const SceneObjectPlace& playerPlace) {
  // Tests the published property and not the model, so the answer is as of the last Refresh.
  if (!Mounted.Value()) {
    BaseActorLog().Debug("Could not dismount. Player not mounted!!!");
    return;
  }
  std::make_shared<DismountTransportCmd>(playerPlace.Clone())->Execute();
}

void PlayerSceneItemViewModel::CancelLastState() {
  const auto guard = GuardService->ReadOrUseCurrent();
  const ISpSceneWrapperReadonly* scene = CurrentScene(*guard.Model());
  const auto player = scene ? scene->Player() : nullptr;
  // A missing scene, player or state info is treated like an idle hero: there is nothing to cancel
  // and no command is sent.
  if (!player || !player->StateInfo || player->StateInfo->Is(&SceneObjectState::NothingState)) {
    return;
  }
  std::make_shared<ResetStateCmd>()->Execute();
}

void PlayerSceneItemViewModel::RestoreParameters() {
  std::make_shared<RestoreBattleParametersCmd<>>()->Execute();
}

// Sends one separate move command per slot to fill, weapon first and then armour in the order of
// _armorSlots. An empty slot for which nothing suitable is found is passed over and the rest still
// go ahead.
void PlayerSceneItemViewModel::Equip() {
  const auto guard = GuardService->ReadOrUseCurrent();
  const ISpInventoryWrapperReadonly& inventory = *guard.Model()->User().Inventory();
  const auto equipment = inventory.Equipment();
  const auto composite = inventory.PocketsWithBackpackAndEquipment();
  if (!equipment || !composite) return;
  const InventoryStorageType& equipmentType = equipment->Type();
  // Translates a found item into a move: the source is the slot that holds the item in its
  // storage, the target is the first equipment slot of the wanted type. It gives up quietly if
  // there is no item, no such slot type in this equipment, or no source slot.
  const auto move = [&](const ICompositeItemsWrapperReadonly::ReadonlyPair& best,
                        SlotTypeId slotType) {
    const auto& [storage, item] = best;
    if (!storage || !item) return;
    const auto slots = equipmentType.SlotsOf(slotType);
    if (slots.begin() == slots.end()) return;
    const auto from = storage->Slots().One(item.get());
    if (!from) return;
    std::make_shared<MoveItemCmd>()
        ->From(inventory.Id(), storage->Id(), from->Index)
        .To(inventory.Id(), equipment->Id(), *slots.begin())
        .Execute();
  };
  const auto weaponSlots = equipmentType.SlotsOf(SlotTypeId::Weapon);
  // Only the first weapon slot is examined, which is also the one the move targets. Weapons are
  // compared by attack, the armour pieces below by armor.
  if (weaponSlots.begin() != weaponSlots.end() && !equipment->Items().OneAt(*weaponSlots.begin())) {
    move(composite->Items().Weapon([](const BattleTypeParameters& p) { return p.Attack; }),
         SlotTypeId::Weapon);
  }
  for (const SlotTypeId slotType : _armorSlots) {
    if (equipment->Items().OneAt(slotType)) continue;
    move(composite->Items().Piece(slotType, [](const BattleTypeParameters& p) { return p.Armor; }),
         slotType);
  }
}

void PlayerSceneItemViewModel::AiModeChanged(bool value) {
  PlayerSceneItemLog().Info(std::string("Auto mode changed to = ") + (value ? "True" : "False"));
  std::make_shared<ChangeAutoBattleStateCmd>(value)->Execute();
}

double PlayerSceneItemViewModel::GetCurrentSpeed(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const auto* transports = user.Transports();
  if (transports && transports->IsMounted()) {
    if (const auto mounted = transports->MountedTransport()) {
      // The method is static and has no instance to take the data service from, so it pulls the
      // service itself.
      const auto data = core::PullRequired<IStaticDataService>()->Data();
      if (const auto type = data ? mounted->Type(*data) : nullptr) return type->MovementSpeed;
    }
  }
  // Also reached while mounted if the transport or its static type cannot be found, so a speed is
  // still returned.
  return user.Equipment()->GetPlayer(&BattleTypeParameters::MovementSpeed,
                                     &BattleTypeParameters::MovementSpeedBoost);
}

void PlayerSceneItemViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                         core::GuardRef<IGameplayModelReadonly> guard) {
  BaseActorViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  // Cleared before the lookup so that no id of an earlier backpack survives when the inventory or
  // the backpack is absent. Refresh compares against this value to notice a replaced backpack.
  _backpackId.reset();
  if (const auto* inventory = user.Inventory()) {
    subscriber.Enable(inventory->OnChanged());
    if (const auto pockets = inventory->Pockets()) subscriber.Enable(pockets->OnChanged);
    if (const auto equipment = inventory->Equipment()) subscriber.Enable(equipment->OnChanged);
    if (const auto backpack = inventory->Backpack()) {
      _backpackId = backpack->Id();
      subscriber.Enable(backpack->OnChanged);
    }
  }
  if (const auto* hero = user.Hero()) subscriber.Enable(hero->OnChanged());
  if (const auto* transports = user.Transports()) subscriber.Enable(transports->OnChanged);
  if (const auto* effects = user.Effects()) subscriber.Enable(effects->OnChanged());
}

// Answers true unless a mining target is really present and its tool check fails: no target, a
// target gone from the location, an unknown type and a resource that is not mined all count as no
// obstacle. The validator returns an optional objection, so an empty result means the instrument
// will do.
bool PlayerSceneItemViewModel::SetInstrumentState(const IGameplayModelReadonly& model) const {
  const ISpUserWrapperReadonly& user = model.User();
  const game::HarvestTarget& target = user.Scenes()->HarvestTarget();
  if (!target.Id) return true;
  const ISpSceneWrapperReadonly* scene = CurrentScene(model);
  const auto object = scene ? scene->Object(*target.Id) : nullptr;
  if (!object) return true;
  const auto data = Static->Data();
  const auto type = data ? object->Type(*data) : nullptr;
  if (!type || !type->IsMiningResource()) return true;
  return !user.Inventory()->ValidateMiningInstrument(*object).has_value();
}

void PlayerSceneItemViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  BaseActorViewModel::Refresh(guard);
  const IGameplayModelReadonly& model = *guard.Model();
  // Everything below dereferences the scene and the hero without checks and relies on this test
  // having passed.
  if (!UserInScene(model)) {
    Reset(guard);
    return;
  }
  const ISpUserWrapperReadonly& user = model.User();
  // The subscription follows one particular backpack, so another id calls for a new one. An empty
  // _backpackId also differs from any id, which covers a backpack that appears after Subscribe
  // ran. The refresh itself carries on with the current values.
  if (const auto backpack = user.Inventory()->Backpack();
      backpack && backpack->Id() != _backpackId) {
    MarkAsDirtyAndResubscribe();
  }
  const IUserHeroWrapperReadonly& hero = *user.Hero();
  GenderId.Set(static_cast<int32_t>(hero.Gender()));
  Equipment->Set(static_cast<int32_t>(hero.Gender()), false);
  Level.Set(hero.Level());
  InstrumentExist.Set(SetInstrumentState(model));
  AttackRange.Set(user.Equipment()->GetPlayer(&BattleTypeParameters::AttackRange));
  MovementSpeed.Set(GetCurrentSpeed(guard));
  SneakSpeed.Set(user.Equipment()->GetPlayer(&BattleTypeParameters::SneakingSpeed,
                                             &BattleTypeParameters::SneakingSpeedBoost));
  HungerLevel.Set(hero.Hunger());
  Mounted.Set(user.Transports()->IsMounted());
  // Looks for the player's transports in this scene only and keeps the first. Finding none clears
  // the id, which turns OnMount into a no-op.
  const auto here = user.Transports()->At(user.EntityId(), CurrentScene(model)->Id());
  _mountId =
      here.empty() || !here.front() ? std::nullopt : std::optional<int32_t>(here.front()->Id);
}

// Reached from Refresh when the user is not in a scene. The level, speeds and mount state are not
// touched here and keep their last values until a refresh in a location.
void PlayerSceneItemViewModel::Reset(core::GuardRef<IGameplayModelReadonly> guard) {
  BaseActorViewModel::Reset(guard);
  AttackTarget.Set(std::nullopt);
  BuildingTarget.Set(std::nullopt);
  HarvestTarget.Set(game::HarvestTarget{});
  SecondaryHarvestTarget.Set(game::HarvestTarget{});
  // Differs from SetInstrumentState, which reports true when there is no target: outside a
  // location the flag is false.
  InstrumentExist.Set(false);
}

// Called by the property's write handler, as are the three below. An empty target is passed on as
// well, which is how the view clears the target in the model; the previous value is not needed.
void PlayerSceneItemViewModel::OnAttackTargetWritten(const std::optional<int32_t>&,
                                                     const std::optional<int32_t>& to) {
  std::make_shared<SetAttackTargetCmd>(to)->Execute();
}

void PlayerSceneItemViewModel::OnBuildingTargetWritten(const std::optional<int32_t>&,
                                                       const std::optional<int32_t>& to) {
  std::make_shared<SetBuildingTargetCmd>(to)->Execute();
}

// Carries the whole HarvestTarget, whose Id may be empty. The primary target sent here is the one
// SetInstrumentState later reads back from the model; the secondary one plays no part in that
// check.
void PlayerSceneItemViewModel::OnHarvestTargetWritten(const game::HarvestTarget&,
                                                      const game::HarvestTarget& to) {
  std::make_shared<SetHarvestTargetCmd>(to)->Execute();
}

void PlayerSceneItemViewModel::OnSecondaryHarvestTargetWritten(const game::HarvestTarget&,
                                                               const game::HarvestTarget& to) {
  std::make_shared<SetSecondaryHarvestTargetCmd>(to)->Execute();
}

}  // namespace game
