#pragma once

// The chest the challenge points are spent on: the current chest of the initial pool (gone through
// once) or of the regular pool (repeated without end), and the move to the next one.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "base/dictionary.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

struct ChallengeChest;
struct ChallengeRewardsPool;
struct StaticData;
struct UserChallengeChestsData;
struct UserChallengesData;

class ISpChallengeChestWrapperReadonly : public GameplayWrapper<IGameplayModel> {
 public:
  // The player's challenges part and its chest position; null when absent.
  UserChallengesData* Challenges() const;
  UserChallengeChestsData* Chests() const;
  // The chest at Revision of the pool IsInitialMode picks; null without a position, or past the
  // pool's end.
  std::shared_ptr<const ChallengeChest> Current() const;
  // The points the current chest needs; 0 without one.
  int32_t Points() const;
  // The current chest's reward chest for everybody; none without one.
  std::optional<game::RewardChestTypeId> RewardChestTypeId() const;
  // The current chest's reward chests per tier; empty without one.
  base::Dictionary<int32_t, int32_t> RewardChestsByTier() const;
  // Returns when the current chest may be opened; LogicException 0 "Couldn't open chest: there is
  // no chest for user." or "Couldn't open [ {0} ] chest: user has only [ {1} ] points but [ {2} ]
  // are required." otherwise.
  void EnsureCanOpen() const;

 protected:
  ISpChallengeChestWrapperReadonly(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : GameplayWrapper(model), _gameData(std::move(gameData)) {}

  // The static data when it has the challenges section, else null.
  std::shared_ptr<const StaticData> Section() const;
  // The pool IsInitialMode picks.
  static const ChallengeRewardsPool& PoolOf(const StaticData& data,
                                            const UserChallengeChestsData& chests);

 private:
  std::shared_ptr<UserGameData> _gameData;
};

class SpChallengeChestWrapper final : public ISpChallengeChestWrapperReadonly {
 public:
  SpChallengeChestWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : ISpChallengeChestWrapperReadonly(model, std::move(gameData)) {}

  // The next chest of the pool; after the pool's last one the first regular chest.
  void IncrementRevision();
  // The server opened the current chest: moves on and spends its points (the rest carries over);
  // queues the challenges' OnChanged. Without a current chest nothing changes. Not undoable.
  void Open();
};

}  // namespace game
