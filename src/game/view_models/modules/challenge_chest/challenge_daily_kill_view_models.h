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
#include "game/view_models/modules/challenge_chest/challenge_cells.h"
#include "game/view_models/modules/challenge_chest/challenge_list_view_model.h"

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

// The daily challenges whose reward is not taken.
class DailyChallengeViewModel final : public ChallengeListViewModel<ItemDailyChallengeViewModel> {
 public:
  VIEW_MODEL(DailyChallengeViewModel, ChallengeListViewModel<ItemDailyChallengeViewModel>)

 protected:
  bool Lists(const Challenge& challenge) const override;
};

// The kill challenges whose reward is not taken; with the new daily challenges off, every kill
// challenge and the visit challenges whose reward is not taken, visits before kills.
class ChallengeKillViewModel final : public ChallengeListViewModel<ChallengeKillItemViewModel> {
 public:
  VIEW_MODEL(ChallengeKillViewModel, ChallengeListViewModel<ChallengeKillItemViewModel>)

  // The server's record; none when it sent none.
  std::shared_ptr<const ChallengesSettings> Settings() const;

 protected:
  bool Lists(const Challenge& challenge) const override;
  bool VisitBeforeKill() const override;

 private:
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
