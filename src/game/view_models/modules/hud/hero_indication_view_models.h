#pragma once

// The warnings of the location HUD about the hero, children of the HUD root made with it: the
// condition icons (curse, thirst, hunger) with the low-health sound while the adviser reports
// critical hunger or thirst, the worn equipment by slot, and the effects the current location
// applies. The first two follow the hero on normalization ticks only, so their values appear with
// the first tick after enabling. Main thread.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/adviser/adviser.h"
#include "game/view_models/modules/effects/effect_cells.h"

namespace game {

class InventoryStorageWrapperReadonly;
struct SceneObject;

class HeroIndicationViewModel final : public GameplayRefreshableViewModel {
 public:
  core::BoolProperty ShowCurse;
  core::BoolProperty ShowHungry;
  core::BoolProperty ShowThirst;
  // Goes true with the first icon; false only while the adviser presents a trigger.
  core::BoolProperty ShowIndication;

  VIEW_MODEL(HeroIndicationViewModel, GameplayRefreshableViewModel, VM_FIELD(ShowCurse),
             VM_FIELD(ShowHungry), VM_FIELD(ShowThirst), VM_FIELD(ShowIndication))

  HeroIndicationViewModel() = default;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // Nothing before the first tick.
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override { (void)guard; }
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // Each posts its sound once for the player's object and reports whether it did.
  bool TryEnableLowHpSound(const SceneObject* player);
  bool TryDisableLowHpSound(core::GuardRef<IGameplayModelReadonly> guard,
                            const SceneObject* player);

  bool _soundStarted = false;
  // None registered before the adviser's service lands: no adviser trigger is ever presented.
  core::Dep<IAdviser> _adviser = core::Pull<IAdviser>();
  core::Dep<ISoundService> _sounds = core::PullRequired<ISoundService>();
};

class HeroArmorIndicationViewModel final : public GameplayRefreshableViewModel {
 public:
  // Below this share of its type's maximum an item's durability warns.
  static constexpr float WarningLevel = 0.3F;

  core::BoolProperty HasChestWarning;
  core::BoolProperty HasLegsWarning;
  core::BoolProperty HasHeadWarning;
  core::BoolProperty HasGlovesWarning;
  core::BoolProperty HasFeetWarning;
  core::BoolProperty HasWeaponWarning;
  core::BoolProperty HasAnyWarnings;

  VIEW_MODEL(HeroArmorIndicationViewModel, GameplayRefreshableViewModel, VM_FIELD(HasChestWarning),
             VM_FIELD(HasLegsWarning), VM_FIELD(HasHeadWarning), VM_FIELD(HasGlovesWarning),
             VM_FIELD(HasFeetWarning), VM_FIELD(HasWeaponWarning), VM_FIELD(HasAnyWarnings))

  HeroArmorIndicationViewModel();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  // Nothing before the first tick.
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override { (void)guard; }
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // Whether the item's durability is below WarningLevel of its type's maximum, in single
  // precision; false without the item, its durability or a maximum above 0.
  bool NeedWarning(const InventoryStorageWrapperReadonly& equipment, int32_t itemId) const;

  // The slots in their fixed order, each with its warning.
  std::vector<std::pair<SlotTypeId, core::BoolProperty*>> _slots;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

class EffectsHudViewModel final : public GameplayRefreshableViewModel {
 public:
  // The effects of the current location's type, in the static order.
  core::Collection<EffectIconViewModel> LocationEffects;

  VIEW_MODEL(EffectsHudViewModel, GameplayRefreshableViewModel, VM_FIELD(LocationEffects))

  EffectsHudViewModel() = default;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
