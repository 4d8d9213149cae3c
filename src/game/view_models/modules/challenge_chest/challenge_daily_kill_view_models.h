#pragma once

// The daily and kill tabs of the challenge chest panel: their lists of the player's challenges in
// the tabs' order, with the midnight countdown while a list is empty, and their cells. Main
// thread.

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/challenges/challenges_settings.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/modules/challenge_chest/challenge_cells.h"

namespace game {

enum class AdventureChallengeIconType : int32_t { Undefined = 0, Kill = 1, Visit = 2 };

class ItemDailyChallengeViewModel final : public BaseChallengeItemViewModel {
 public:
  core::IntProperty IconId;
  core::IntProperty DailyType;

  VIEW_MODEL(ItemDailyChallengeViewModel, BaseChallengeItemViewModel, VM_FIELD(IconId),
             VM_FIELD(DailyType))

  ItemDailyChallengeViewModel() = default;

 protected:
  bool RefreshChallenge(core::GuardRef<IGameplayModelReadonly> guard,
                        const Challenge& challenge) override;
};

class ChallengeKillItemViewModel final : public BaseChallengeItemViewModel {
 public:
  static constexpr std::string_view TaskProgressKey =
      "l10n:main-form/challenge-chests/task-item/kill-progress-value#label";

  core::IntProperty IconId;

  VIEW_MODEL(ChallengeKillItemViewModel, BaseChallengeItemViewModel, VM_FIELD(IconId))

  ChallengeKillItemViewModel() = default;

 protected:
  bool RefreshChallenge(core::GuardRef<IGameplayModelReadonly> guard,
                        const Challenge& challenge) override;
};

class DailyChallengeViewModel final : public RootGameplayRefreshableViewModel {
 public:
  core::Collection<ItemDailyChallengeViewModel> Items;
  core::BoolProperty Empty;
  core::DoubleProperty NextUpdateIn;

  VIEW_MODEL(DailyChallengeViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Items),
             VM_FIELD(Empty), VM_FIELD(NextUpdateIn))

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
};

class ChallengeKillViewModel final : public RootGameplayRefreshableViewModel {
 public:
  core::Collection<ChallengeKillItemViewModel> Items;
  core::BoolProperty Empty;
  core::DoubleProperty NextUpdateIn;

  VIEW_MODEL(ChallengeKillViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Items),
             VM_FIELD(Empty), VM_FIELD(NextUpdateIn))

  // The server's record; none when it sent none.
  std::shared_ptr<const ChallengesSettings> Settings() const;

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
};

}  // namespace game
