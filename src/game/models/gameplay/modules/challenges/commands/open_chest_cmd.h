#pragma once

// "Challenges.OpenChest": the current points chest is opened once the player's points reach it;
// the server decides the reward chest's prize. Nothing changes before the answer.

#include <memory>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "json/record.h"

namespace game {

struct OpenChestOut final {
  std::shared_ptr<game::Prize> Prize;
  std::shared_ptr<PrizeClaimResult> Result;

  JSON_RECORD(OpenChestOut, JF(Prize, "p"), JF(Result, "r"));
};

class OpenChestCmd final : public UserLogicOutputCmd<OpenChestOut> {
 public:
  using Out = OpenChestOut;

  OpenChestCmd();

 protected:
  // The chest's open check.
  void Validate(const IGameplayModelReadonly& model) override;
  // The chest's points spent and the next chest current, then the prize given into the bank
  // with its result and a claim report, and the bank's change queued. Without a current chest
  // the points stay and the prize is still given.
  void Edit(IGameplayModel& model, const Out& output) override;

 private:
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
