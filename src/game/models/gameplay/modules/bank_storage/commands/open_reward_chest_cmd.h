#pragma once

// "RewardChest.Open": the server rolls a closed chest of the bank storage; its answer's rolls
// are given as a prize with a report and the chest leaves the storage.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "json/record.h"

namespace game {

struct OpenRewardChestIn final {
  int32_t ChestId = 0;

  JSON_RECORD(OpenRewardChestIn, JF(ChestId, "i"));
};

struct OpenRewardChestOut final {
  std::shared_ptr<OpenedRewardChest> Chest;

  JSON_RECORD(OpenRewardChestOut, JF(Chest, "p"));
};

class OpenRewardChestCmd final : public UserLogicCmd<OpenRewardChestIn, OpenRewardChestOut> {
 public:
  using In = OpenRewardChestIn;
  using Out = OpenRewardChestOut;

  explicit OpenRewardChestCmd(int32_t chestId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // LogicException (code 0) "Couldn't find chest with id [ {id} ]." without the chest.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The rolls as a prize (none: an empty one); the chest goes, the prize is claimed with a
  // report and the storage's change is queued. A chest a merge has already taken gives nothing
  // and asks for a full refresh.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
