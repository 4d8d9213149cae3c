#pragma once

// "Factions.ClaimAchievementReward": every reached level of a faction achievement is claimed when
// the server answers, and the answer's prize goes into the bank. Nothing changes before.

#include <memory>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/factions/faction_achievement_type_id.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

class IStaticDataService;

struct ClaimFactionAchievementRewardIn final {
  FactionAchievementTypeId TypeId{};

  JSON_RECORD(ClaimFactionAchievementRewardIn, JF(TypeId, "t"));
};

struct ClaimFactionAchievementRewardOut final {
  std::shared_ptr<game::Prize> Prize;

  JSON_RECORD(ClaimFactionAchievementRewardOut, JF(Prize, "p"));
};

class ClaimFactionAchievementReward final
    : public UserLogicCmd<ClaimFactionAchievementRewardIn, ClaimFactionAchievementRewardOut> {
 public:
  using In = ClaimFactionAchievementRewardIn;
  using Out = ClaimFactionAchievementRewardOut;

  explicit ClaimFactionAchievementReward(FactionAchievementTypeId typeId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // The type's faction (Required) and its achievements' claim check.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The achievement's reached levels claimed and its OnChanged queued, then the prize given into
  // the bank with a claim report and the bank's change queued.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
  core::Dep<IStaticDataService> _static = core::Pull<IStaticDataService>();
};

}  // namespace game
