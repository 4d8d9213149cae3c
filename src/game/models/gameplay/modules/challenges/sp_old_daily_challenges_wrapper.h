#pragma once

// The old daily challenges: a row of cards opened one after another, the row a ring (the card
// before the first is the last). Opening gives a fixed reward and starts the card's challenges.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/gameplay_wrapper.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_game_data.h"

namespace game {

struct DailyChallengeCard;
struct DailyChallengeCardOpenReward;
struct OldUserDailyChallengesData;
struct UserChallengesData;

// Gives the card opening reward: the points to the challenges, then the crystals to the account,
// both always. Answers the undo state.
[[nodiscard]] UndoStatePtr<IGameplayModel> GiveTo(const DailyChallengeCardOpenReward& reward,
                                                  IGameplayModel& model);

class ISpOldDailyChallengesWrapperReadonly : public GameplayWrapper<IGameplayModel> {
 public:
  // The player's challenges part and its cards part; null when absent.
  UserChallengesData* Challenges() const;
  OldUserDailyChallengesData* Daily() const;
  // In row order; empty without the part.
  std::vector<std::shared_ptr<DailyChallengeCard>> All() const;
  // The first card with the id, or null.
  std::shared_ptr<DailyChallengeCard> One(int32_t id) const;
  // As One; LogicException 0 "Couldn't find card with [ {0} ] id. There are only: [ ids ]." when
  // none.
  std::shared_ptr<DailyChallengeCard> Required(int32_t id) const;
  // The card's position in the row; -1 when it is not there.
  int32_t IndexOf(const DailyChallengeCard& card) const;
  // Returns when the card may be opened: not opened, the first ever or after an opened card (in
  // ring order), and its time (if any) reached; LogicException 0 otherwise.
  void EnsureCanOpen(int32_t id) const;

 protected:
  ISpOldDailyChallengesWrapperReadonly(IGameplayModel& model,
                                       std::shared_ptr<UserGameData> gameData)
      : GameplayWrapper(model), _gameData(std::move(gameData)) {}

 private:
  std::shared_ptr<UserGameData> _gameData;
};

class SpOldDailyChallengesWrapper final : public ISpOldDailyChallengesWrapperReadonly {
 public:
  SpOldDailyChallengesWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : ISpOldDailyChallengesWrapperReadonly(model, std::move(gameData)) {}

  // Gives the card the challenges' NextId (then moved on) and puts it in place of the card at
  // `at`; LogicException 0 "Couldn't add card: specified index [ {0} ] is out of total cards
  // count [ {1} ] range." unless 0 <= at < count, changing nothing. Not undoable.
  void Add(std::shared_ptr<DailyChallengeCard> card, int32_t at);
  // Opens the card, clears its time and gives the opening reward; queues the challenges'
  // OnChanged (again on undo).
  [[nodiscard]] UndoStatePtr<IGameplayModel> Open(int32_t id);
};

}  // namespace game
