#pragma once

// One faction of the player: its reputation, title and stars, the reputation gain with its cap
// (the excess goes to the hero's experience), the claim of reputation steps, and the faction's
// achievements as a child.

#include <cstdint>
#include <memory>

#include "core/models/events/event.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/factions/sp_faction_achievements_wrapper.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"

namespace game {

struct Faction;

class ISpFactionWrapperReadonly : public GameplayWrapper<IGameplayModel> {
 public:
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpFactionWrapper.OnChanged"};

  const ISpFactionAchievementsWrapperReadonly& Achievements() const { return *_achievements; }
  const std::shared_ptr<UserFaction>& Record() const noexcept { return _faction; }
  FactionType Type() const noexcept { return _faction->Type; }
  FactionTitle Title() const noexcept { return _faction->Title; }
  int32_t Reputation() const noexcept { return _faction->Reputation; }
  int32_t ClaimedReputation() const noexcept { return _faction->ClaimedReputation; }
  int32_t Stars() const noexcept { return _faction->Stars; }
  // The faction's static row; LogicException 0 without one.
  const Faction& Meta() const;
  // Returns when a reached step up to (title, stars) is unclaimed; LogicException 0 "Couldn't
  // claim reward for [ {0} | {1} ] in [ {2} ] faction: " with "user has only [ {0} | {1} ]." or
  // "user already claimed reward for [ {0} ] reputation and there is nothing new." otherwise.
  void EnsureCanClaimReward(FactionTitle title, int32_t stars) const;

 protected:
  ISpFactionWrapperReadonly(IGameplayModel& model, std::shared_ptr<UserFaction> faction);

  std::shared_ptr<UserFaction> _faction;
  std::shared_ptr<SpFactionAchievementsWrapper> _achievements;
};

class SpFactionWrapper final : public ISpFactionWrapperReadonly {
 public:
  SpFactionWrapper(IGameplayModel& model, std::shared_ptr<UserFaction> faction)
      : ISpFactionWrapperReadonly(model, std::move(faction)) {}

  SpFactionAchievementsWrapper& Achievements() const { return *_achievements; }

  // Adds the points, multiplied by (1 + the first reputation-increase effect's multiplier), up to
  // the last step's points (truncated once toward zero), then sets the title and stars of the
  // reputation; the untruncated excess above the cap goes to the hero's experience. No event, no
  // undo: the caller queues OnChanged. LogicException 0 for a faction without steps.
  void GainReputation(double points);
  // Claims every reached, unclaimed step up to the claimed one: ClaimedReputation takes the last
  // kept step's points; nothing changes (with a warning) when no step is kept. Not undoable.
  void ClaimReward(FactionTitle title, int32_t stars);
};

}  // namespace game
