#pragma once

// The progress panels of the location HUD beside the use buttons: a bed use and its cooldown for
// the bed that is the primary or the secondary harvest target, and the opening of the treasure
// that is one of them. Children of the HUD root made with it. Their times are the model's
// normalization time; they advance on normalization ticks while they show something. Main thread.

#include <cstdint>
#include <optional>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class BedInteractionViewModel : public GameplayRefreshableViewModel {
 public:
  // Until the bed may be used again; empty when not shown.
  core::StringProperty TimerText;
  // The bar of a bed use, in seconds.
  core::DoubleProperty MaxProgress;
  core::DoubleProperty CurrentProgress;
  core::BoolProperty ShowProgress;
  // The panel, bar or countdown.
  core::BoolProperty ShowInfoPanel;
  // Pushed at each refresh while the current scene is in build mode.
  core::Trigger OnBuildModeOpen;

  VIEW_MODEL(BedInteractionViewModel, GameplayRefreshableViewModel, VM_FIELD(TimerText),
             VM_FIELD(MaxProgress), VM_FIELD(CurrentProgress), VM_FIELD(ShowProgress),
             VM_FIELD(ShowInfoPanel), VM_FIELD(OnBuildModeOpen))

  BedInteractionViewModel() = default;

 protected:
  // The targeted object's id: the primary harvest target's here.
  virtual std::optional<int32_t> Target(core::GuardRef<IGameplayModelReadonly> guard) const;

  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  // The bar while a use runs, else the cooldown's countdown.
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The cooldown left at the model's time; the last use counts from the earliest date when none
  // is recorded.
  base::TimeSpan CooldownLeft(const IGameplayModelReadonly& model) const;

  base::DateTime _start;
  base::DateTime _finish;
  bool _inUse = false;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

class SecondaryBedInteractionViewModel final : public BedInteractionViewModel {
 public:
  VIEW_MODEL(SecondaryBedInteractionViewModel, BedInteractionViewModel)

  SecondaryBedInteractionViewModel() = default;

 protected:
  // The secondary harvest target's id.
  std::optional<int32_t> Target(core::GuardRef<IGameplayModelReadonly> guard) const override;
};

class TreasureOpeningViewModel final : public GameplayRefreshableViewModel {
 public:
  // The hero opens the watched chest.
  core::BoolProperty IsTreasureOpening;
  // The opening's bar in seconds and the time left.
  core::DoubleProperty CurrentProgress;
  core::DoubleProperty MaxProgress;
  core::StringProperty TimerText;

  VIEW_MODEL(TreasureOpeningViewModel, GameplayRefreshableViewModel, VM_FIELD(IsTreasureOpening),
             VM_FIELD(CurrentProgress), VM_FIELD(MaxProgress), VM_FIELD(TimerText))

  TreasureOpeningViewModel() = default;

  // The chest to watch; the next refresh reads it.
  void Set(std::optional<int32_t> chestId) { _chestId = chestId; }

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  std::optional<int32_t> _chestId;
  base::DateTime _start;
  base::DateTime _finish;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
