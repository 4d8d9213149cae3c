#pragma once

// "Factions.ClaimProgressReward": the reached reputation steps of a faction up to a title and
// stars are claimed when the server answers, and each step's prize goes into the bank. Nothing
// changes before.

#include <cstdint>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/factions/commands/claim_faction_progress_reward_out.h"
#include "game/models/gameplay/modules/factions/faction_title.h"
#include "game/models/gameplay/modules/factions/faction_type.h"
#include "json/record.h"

namespace game {

struct ClaimFactionProgressRewardIn final {
  FactionType Faction{};
  FactionTitle Title{};
  int32_t Stars = 0;

  JSON_RECORD(ClaimFactionProgressRewardIn, JF(Faction, "f"), JF(Title, "t"), JF(Stars, "s"));
};

class ClaimFactionProgressReward final
    : public UserLogicCmd<ClaimFactionProgressRewardIn, ClaimFactionProgressRewardOut> {
 public:
  using In = ClaimFactionProgressRewardIn;
  using Out = ClaimFactionProgressRewardOut;

  ClaimFactionProgressReward(FactionType faction, FactionTitle title, int32_t stars);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // The faction (Required) and its step claim check.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The steps claimed and the faction's OnChanged queued, then each item's prize given into the
  // bank in order without a report, and the bank's change queued once. The results are the
  // caller's to show.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
