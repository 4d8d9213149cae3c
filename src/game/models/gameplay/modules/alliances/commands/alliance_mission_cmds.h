#pragma once

// The player's alliance mission commands, user commands on the player's own segment: a finished
// mission's reward taken when the server answers ("AllianceMissions.ClaimReward"), its closing
// scene marked seen at once ("AllianceMissions.WatchOutro"), and the missed rewards taken when
// the server answers ("AllianceMissions.ClaimMissedRewards"). Each checks the missions' rule
// first; a full answer adds nothing.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct AllianceMissionIn final {
  int32_t MissionId = 0;

  JSON_RECORD(AllianceMissionIn, JF(MissionId, "i"));
};

struct AllianceMissionClaimRewardOut final {
  std::shared_ptr<game::Prize> Prize;

  JSON_RECORD(AllianceMissionClaimRewardOut, JF(Prize, "p"));
};

class AllianceMissionClaimRewardCmd final
    : public UserLogicCmd<AllianceMissionIn, AllianceMissionClaimRewardOut> {
 public:
  using In = AllianceMissionIn;
  using Out = AllianceMissionClaimRewardOut;

  explicit AllianceMissionClaimRewardCmd(int32_t missionId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // EnsureCanClaimReward of the player's missions.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The mission marked claimed and the missions' OnChanged queued, then the answer's prize given
  // into the bank with a claim report and the bank's OnChanged queued. A mission gone meanwhile
  // changes nothing and asks for the whole state.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

class AllianceMissionWatchOutroCmd final : public UserLogicInputCmd<AllianceMissionIn> {
 public:
  using In = AllianceMissionIn;

  explicit AllianceMissionWatchOutroCmd(int32_t missionId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // EnsureCanWatchOutro.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // OutroShown set, its undo kept, the missions' OnChanged queued.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // OutroShown cleared again, the missions' OnChanged queued.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo = UndoState::EmptyGameplay();
};

class AllianceMissionsClaimMissedRewardsCmd final : public UserLogicCmd<> {
 public:
  AllianceMissionsClaimMissedRewardsCmd();

 protected:
  // EnsureCanClaimMissedRewards.
  void Validate(const IGameplayModelReadonly& model) override;
  // ClaimMissedRewards: every missed prize into the bank with a report, the list cleared; no
  // event of its own. A list the bank refuses gives none and asks for the whole state.
  void Edit(IGameplayModel& model) override;

 private:
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
