/*
 * Feeds three HUD indicators from the game model: icons for the hero's needs with a sound for
 * critical hunger or thirst, warnings for worn equipment, and the effects of the current scene.
 * The first two refresh through the subscriber's normalized path, the third when the scenes
 * change. The need icons also follow the adviser: while it has a trigger they are hidden and the
 * sound may start, and without one they are worked out again and the sound may stop.
 */
#include "game/view_models/modules/hud/hero_indication_view_models.h"

#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_id.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {
namespace {

const ISpSceneWrapperReadonly* IndicatedScene(const IGameplayModelReadonly& model) {
  const ISpScenesWrapperReadonly* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  return scenes ? scenes->Current() : nullptr;
}

bool IsCriticalTrigger(std::optional<WizardTriggerId> trigger) {
  // An empty optional equals neither value, so having no trigger is not critical.
  return trigger == WizardTriggerId::ParameterHungerCritical ||
         trigger == WizardTriggerId::ParameterThirstCritical;
}

}  // namespace

void HeroIndicationViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                        core::GuardRef<IGameplayModelReadonly> guard) {
  subscriber.EnableOnNormalized(guard);
}

void HeroIndicationViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const ISpSceneWrapperReadonly* scene = IndicatedScene(model);
  const auto player = scene ? scene->Player() : nullptr;
  // An adviser trigger takes precedence over the icons. The three need flags are not worked out in
  // this branch and keep their last values while the indication is hidden.
  if (_adviser && _adviser->CurrentTriggerId()) {
    ShowIndication.Set(false);
    TryEnableLowHpSound(player.get());
    return;
  }
  const IUserHeroWrapperReadonly* hero = model.User().Hero();
  const auto level = hero ? hero->LevelInfo() : nullptr;
  // The maximums used below come from the level info, so without it the flags stay as they are.
  if (!hero || !level) return;
  ShowCurse.Set(hero->Curse() >= 50);
  // A zero maximum gives an infinite or undefined share: no icon.
  ShowThirst.Set(hero->Thirst() / level->MaxThirst * 100 <= 20);
  // The limit is inclusive, as for thirst: 20 of 100 shows the icon, 21 of 100 does not.
  ShowHungry.Set(hero->Hunger() / level->MaxHunger * 100 <= 20);
  if (ShowCurse.Value() || ShowThirst.Value() || ShowHungry.Value()) ShowIndication.Set(true);
  TryDisableLowHpSound(guard, player.get());
}

bool HeroIndicationViewModel::TryEnableLowHpSound(const SceneObject* player) {
  // _soundStarted keeps repeated refreshes from posting the start event again. The player is
  // required because the event is posted for that object's id; without one, a later refresh tries
  // again.
  if (_soundStarted || !_adviser || !IsCriticalTrigger(_adviser->CurrentTriggerId()) || !player) {
    return false;
  }
  _sounds->PostEvent(SoundEventId::LowHpOn, player->Id);
  _soundStarted = true;
  return true;
}

bool HeroIndicationViewModel::TryDisableLowHpSound(core::GuardRef<IGameplayModelReadonly> guard,
                                                   const SceneObject* player) {
  // The user is read below without a check, so call this only once HasUser has been confirmed, as
  // RefreshOnNormalized does.
  if (!_soundStarted || !player) return false;
  const IUserHeroWrapperReadonly* hero = guard.Model()->User().Hero();
  // Both needs must be above zero. If thirst is back at 30 but hunger is still 0, the sound stays
  // on even though the adviser has no trigger. Written as negations, the tests also reject a value
  // that is not a number.
  if (!hero || !(hero->Thirst() > 0) || !(hero->Hunger() > 0)) return false;
  _sounds->PostEvent(SoundEventId::LowHpOff, player->Id);
  _soundStarted = false;
  return true;
}

// Pairs each watched slot type with the flag it drives, so the refresh is one loop over the table.
// The pointers lead to this object's own members, and a copied table would still write to them.
HeroArmorIndicationViewModel::HeroArmorIndicationViewModel()
    : _slots{{SlotTypeId::Chest, &HasChestWarning}, {SlotTypeId::Legs, &HasLegsWarning},
             {SlotTypeId::Head, &HasHeadWarning},   {SlotTypeId::Gloves, &HasGlovesWarning},
             {SlotTypeId::Feet, &HasFeetWarning},   {SlotTypeId::Weapon, &HasWeaponWarning}} {}

void HeroArmorIndicationViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                             core::GuardRef<IGameplayModelReadonly> guard) {
  subscriber.EnableOnNormalized(guard);
}

void HeroArmorIndicationViewModel::RefreshOnNormalized(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* inventory = model.HasUser() ? model.User().Inventory() : nullptr;
  const auto equipment = inventory ? inventory->Equipment() : nullptr;
  bool any = false;
  // The loop has no early exit: each flag is written on every pass, so taking an item off, or
  // losing the equipment altogether, clears its warning.
  for (const auto& [slotType, warning] : _slots) {
    const auto item = equipment ? equipment->Items().OneAt(slotType) : nullptr;
    const bool warns = item && NeedWarning(*equipment, item->Id);
    warning->Set(warns);
    any = any || warns;
  }
  HasAnyWarnings.Set(any);
}

bool HeroArmorIndicationViewModel::NeedWarning(const InventoryStorageWrapperReadonly& equipment,
                                               int32_t itemId) const {
  const auto item = equipment.Items().One(itemId);
  // An item without durability can't wear out and so never warns.
  if (!item || !item->EquipmentInfo || !item->EquipmentInfo->Durability) return false;
  const auto type = item->Type(*_static);
  if (!type || !type->EquipmentInfo || !type->EquipmentInfo->MaxDurability) return false;
  const auto maximum = static_cast<float>(*type->EquipmentInfo->MaxDurability);
  // Guards the division below; the negated test also turns away a maximum that is not a number.
  if (!(maximum > 0)) return false;
  // The float casts keep the fraction, where whole numbers would turn 30 / 100 into 0. The
  // comparison is strict, so an item exactly at WarningLevel does not warn yet.
  return static_cast<float>(*item->EquipmentInfo->Durability) / maximum < WarningLevel;
}

void EffectsHudViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                    core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  if (const ISpScenesWrapperReadonly* scenes = model.User().Scenes()) {
    // The scenes' own event is enough here, because the effects depend only on the current scene's
    // type.
    subscriber.Enable(scenes->OnChanged);
  }
}

void EffectsHudViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  // Starts empty and is handed over in any case, so having no scene, no type or no effects clears
  // the shown list instead of leaving the last scene's effects.
  std::vector<EffectTypeId> effects;
  if (const ISpSceneWrapperReadonly* scene = IndicatedScene(*guard.Model())) {
    const auto type = AsType(scene->TypeId(), *_static);
    if (type && type->Effects) {
      for (const SceneTypeEffect& effect : type->Effects->All)
        effects.push_back(static_cast<EffectTypeId>(effect.TypeId));
    }
  }
  core::CollectionSetterExtensions::Set(LocationEffects, effects);
}

}  // namespace game
