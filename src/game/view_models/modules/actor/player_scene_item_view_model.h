#pragma once

// The view model of the player's object in the current location, bound by the hero's
// controller view. It turns the hero's use of an object into the model command or the window
// its type calls for (a resource, PvP chest, treasure, stable, portal, workstation, bench,
// recycler, chest, corpse, alliance house, bed, quest giver or thief's table), carries the four
// targets the view writes into the model, publishes the hero's values the controller reads every
// frame with the paper doll, and takes the mount, dismount, cancel, restore, equip and automatic
// mode requests.
//
// Every member describes the signed-in player's own hero, whichever player object it is set
// with. The AI and the player's activity are paused around a portal when their services are
// registered (they come with the views); without them the call is skipped with a debug line.
// A tap on a type the static data lacks, or on an object gone from the location, sends nothing
// and opens nothing.
//
// Threads: main thread only. A portal command that finishes after the view model is gone still
// resumes the AI and the player's activity.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "core/view_models/property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/game_notification_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/scenes/harvest_target.h"
#include "game/view_models/common/ai_service.h"
#include "game/view_models/modules/actor/actor_equipment_view_model.h"
#include "game/view_models/modules/scene_objects/scene_item_view_model.h"

namespace game {

struct SceneObjectType;

class PlayerSceneItemViewModel : public BaseActorViewModel {
 public:
  static constexpr std::string_view BedAlreadyUsed = "l10n:notification/bed-already-used#label";
  static constexpr std::string_view AllParamsFullKey = "l10n:notification/all-params-full#label";

  std::shared_ptr<ActorEquipmentViewModel> Equipment = std::make_shared<ActorEquipmentViewModel>();
  core::IntProperty Level;
  core::IntProperty GenderId;
  core::DoubleProperty AttackRange;
  core::DoubleProperty MovementSpeed;
  core::DoubleProperty HungerLevel;
  core::DoubleProperty SneakSpeed;
  core::BoolProperty InstrumentExist;
  core::BoolProperty Mounted;
  core::Property<std::optional<int32_t>> AttackTarget{
      [this](const std::optional<int32_t>& from, const std::optional<int32_t>& to) {
        OnAttackTargetWritten(from, to);
      }};
  core::Property<std::optional<int32_t>> BuildingTarget{
      [this](const std::optional<int32_t>& from, const std::optional<int32_t>& to) {
        OnBuildingTargetWritten(from, to);
      }};
  core::Property<game::HarvestTarget> HarvestTarget{
      [this](const game::HarvestTarget& from, const game::HarvestTarget& to) {
        OnHarvestTargetWritten(from, to);
      }};
  core::Property<game::HarvestTarget> SecondaryHarvestTarget{
      [this](const game::HarvestTarget& from, const game::HarvestTarget& to) {
        OnSecondaryHarvestTargetWritten(from, to);
      }};

  VIEW_MODEL(PlayerSceneItemViewModel, BaseActorViewModel, VM_FIELD(Equipment), VM_FIELD(Level),
             VM_FIELD(GenderId), VM_FIELD(AttackRange), VM_FIELD(MovementSpeed),
             VM_FIELD(HungerLevel), VM_FIELD(SneakSpeed), VM_FIELD(InstrumentExist),
             VM_FIELD(Mounted), VM_FIELD(AttackTarget), VM_FIELD(BuildingTarget),
             VM_FIELD(HarvestTarget), VM_FIELD(SecondaryHarvestTarget), VM_COMMAND(OnUse),
             VM_COMMAND(OnChestOpened), VM_COMMAND(OnMount), VM_COMMAND(OnDismount),
             VM_COMMAND(CancelLastState), VM_COMMAND(RestoreParameters), VM_COMMAND(Equip),
             VM_COMMAND(AiModeChanged))

  PlayerSceneItemViewModel() = default;

  // The hero's use of an object, dispatched by the object's static type.
  void OnUse(const Interaction& interaction);
  // After a chest or trader handling: the trader form, or the chest opening.
  void OnChestOpened(const Interaction& interaction);
  // Mounts the player's transport of this location when the hero is idle.
  void OnMount(const SceneObjectPlace& playerPlace);
  void OnDismount(const SceneObjectPlace& playerPlace);
  // Resets the hero's state when it is doing something.
  void CancelLastState();
  void RestoreParameters();
  // The best weapon and armour pieces of the pockets, backpack and equipment into the empty
  // equipment slots; filled slots are left alone.
  void Equip();
  void AiModeChanged(bool value);

  // The hero's speed: the mounted transport type's, else the equipment's movement speed.
  static double GetCurrentSpeed(core::GuardRef<IGameplayModelReadonly> guard);

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  // Outside a location: the targets cleared and no instrument, without a command.
  void Reset(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void OnAttackTargetWritten(const std::optional<int32_t>& from, const std::optional<int32_t>& to);
  void OnBuildingTargetWritten(const std::optional<int32_t>& from,
                               const std::optional<int32_t>& to);
  void OnHarvestTargetWritten(const game::HarvestTarget& from, const game::HarvestTarget& to);
  void OnSecondaryHarvestTargetWritten(const game::HarvestTarget& from,
                                       const game::HarvestTarget& to);

  void CollectResource(const SceneObjectType& type, const Interaction& interaction);
  void CollectPvpChest(const Interaction& interaction);
  void UsePortal(const Interaction& interaction);
  // Opens the chest form, with the chest sound unless the object is a corpse.
  void OpenChest(const Interaction& interaction);
  void OpenChestForm(const game::SceneObject& object, const Interaction& interaction);
  // An unopened treasure that needs no keys is opened; anything else opens the chest form.
  void TryProcessChestOpening(const Interaction& interaction);
  void BedInteraction(const Interaction& interaction);
  bool SetInstrumentState(const IGameplayModelReadonly& model) const;
  // The static type of the tapped object; null (with a debug line) for a type the data lacks.
  std::shared_ptr<const SceneObjectType> TappedType(const Interaction& interaction) const;
  // The tapped object in the current location; null (with a debug line) once it is gone.
  std::shared_ptr<game::SceneObject> TappedObject(const IGameplayModelReadonly& model,
                                                  const Interaction& interaction) const;

  static constexpr std::array<SlotTypeId, 5> _armorSlots = {
      SlotTypeId::Chest, SlotTypeId::Legs, SlotTypeId::Head, SlotTypeId::Gloves, SlotTypeId::Feet};

  std::optional<int32_t> _backpackId;
  bool _movingInProcess = false;
  std::optional<int32_t> _mountId;
  std::shared_ptr<IGameNotificationService> _gameNotification =
      core::PullRequired<IGameNotificationService>().Get();
  std::shared_ptr<ISoundService> _soundService = core::PullRequired<ISoundService>().Get();
  // Optional: registered with the views.
  core::Dep<IAiService> _ai = core::Pull<IAiService>();
  core::Dep<IPlayerActivityService> _player = core::Pull<IPlayerActivityService>();
};

}  // namespace game
