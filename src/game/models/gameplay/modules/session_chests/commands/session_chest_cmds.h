#pragma once

// The session chests' commands: "SessionChests.Give" takes the free gift (the server makes the
// chest), "SessionChest.ClaimReward" claims one of the chest's cards. Nothing changes before the
// reply.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "json/record.h"

namespace game {

struct GiveNextSessionChestOut final {
  std::shared_ptr<SessionChest> Chest;

  JSON_RECORD(GiveNextSessionChestOut, JF(Chest, "c"));
};

class GiveNextSessionChestCmd final : public UserLogicOutputCmd<GiveNextSessionChestOut> {
 public:
  using Out = GiveNextSessionChestOut;

  GiveNextSessionChestCmd();

 protected:
  // EnsureCanBeGiven, then the free-session-chest effect or a desktop client, else
  // LogicException (code 0) "Session chest cannot be given: the user has no effect.".
  void Validate(const IGameplayModelReadonly& model) override;
  // The answer's chest given.
  void Edit(IGameplayModel& model, const Out& output) override;

 private:
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

struct ClaimSessionChestRewardIn final {
  int32_t Index = 0;

  JSON_RECORD(ClaimSessionChestRewardIn, JF(Index, "i"));
};

struct ClaimSessionChestRewardOut final {
  std::shared_ptr<game::Prize> Prize;

  JSON_RECORD(ClaimSessionChestRewardOut, JF(Prize, "p"));
};

class ClaimSessionChestRewardCmd final
    : public UserLogicCmd<ClaimSessionChestRewardIn, ClaimSessionChestRewardOut> {
 public:
  using In = ClaimSessionChestRewardIn;
  using Out = ClaimSessionChestRewardOut;

  explicit ClaimSessionChestRewardCmd(int32_t index);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // EnsureCanClaimReward(Index).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The answer's prize claimed (not the card's).
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
