#pragma once

// The player's challenges. Progress is made through a Tracking object: SpChallengesWrapper::Track
// binds one to the wrapper for a single call.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/sp_challenge_chest_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_old_daily_challenges_wrapper.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SceneWrapper;
class SpChallengesWrapper;
struct ChallengeReward;
struct StaticChallengesData;
struct UserChallengesData;

// Gives a challenge type's reward to the player: the points, raised by the first challenge-points
// effect and truncated toward zero; only without points, the crystals. Answers the undo state.
[[nodiscard]] UndoStatePtr<IGameplayModel> GiveTo(const ChallengeReward& reward,
                                                  IGameplayModel& model);

// The tracking actions of one Track call: each advances the matching goals of the open
// challenges (the player's, then those of the opened daily cards, each judged when the walk
// reaches it), queues OnChallengeChanged per advanced entry, announces each challenge it
// completes, and pays a completed card challenge at once where the action says so. Each returns
// the joined undo state of what it changed, empty when nothing matched. A challenge in an
// undefined state is skipped with a warning.
class Tracking {
 public:
  explicit Tracking(SpChallengesWrapper& challenges) : _challenges(&challenges) {}

  // Advances the stay-online goals by the seconds, saving the undo state of what it changed
  // into `undo`: through an empty sink (the normalization's steps) it builds none.
  void Online(double seconds, UndoSink<IGameplayModel>& undo);
  [[nodiscard]] UndoStatePtr<IGameplayModel> Online(double seconds);
  // Advances the collect goals of exactly this item type; pays card challenges at once.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Collected(int32_t itemTypeId, int32_t count);

  // Advances the craft goals of the item's upgrade chain by the units crafted.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Crafted(int32_t itemTypeId, int32_t count);
  // Advances the kill goals that suit a kill of the prototype in the scene with the weapon: the
  // kill challenges, then the daily ones (whose card challenges are paid at once).
  [[nodiscard]] UndoStatePtr<IGameplayModel> Killed(
      const SceneWrapper& scene, SceneObjectTypeId typeId,
      std::optional<InventoryItemTypeId> weaponTypeId);
  // Advances the build goals of the object type.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Built(SceneObjectTypeId typeId);
  // Advances the loot goals of a looted chest's type; pays card challenges at once.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Looted(SceneObjectTypeId typeId);

  // Advances the learn-blueprint goals by one learnt blueprint.
  [[nodiscard]] UndoStatePtr<IGameplayModel> LearnedBlueprint();

  // Advances the open-session-chest goals by one opened chest.
  [[nodiscard]] UndoStatePtr<IGameplayModel> OpenedSessionChest();

  // Advances the visit goals of locations of the scene type (a location scene opened on screen):
  // the visit challenges, then the daily ones.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Visited(SceneTypeId typeId);

  // Advances the experience goals by the points gained.
  [[nodiscard]] UndoStatePtr<IGameplayModel> GainedXp(int32_t points);

  // Advances the goals of completed daily challenges by one claimed daily challenge.
  [[nodiscard]] UndoStatePtr<IGameplayModel> CompletedDaily();

  SpChallengesWrapper& Challenges() const noexcept { return *_challenges; }

 private:
  // The wrapper's reused step lists (challenges_tracking.cc).
  std::shared_ptr<void>& StepLists() const;

  SpChallengesWrapper* _challenges;
};

// What readers of the model see of the player's challenges. All state lives in the player's
// challenges part, read at every call (a merge may replace it).
class ISpChallengesWrapperReadonly : public UserGameplayWrapper {
 public:
  // The challenge list, the points, the rerolls, the chest position or the cards changed, tracking
  // completed a challenge, or server data was merged. Handlers subscribe through the read-only
  // face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpChallengesWrapper.OnChanged"};
  // Tracking changed the progress of the challenge (queued once per matched goal entry).
  mutable core::Event<IGameplayModelReadonly, std::shared_ptr<const Challenge>> OnChallengeChanged{
      "SpChallengesWrapper.OnChallengeChanged"};
  // The old daily cards and the points chest, children of this wrapper.
  const ISpOldDailyChallengesWrapperReadonly& OldCards() const { return *_oldCards; }
  const ISpChallengeChestWrapperReadonly& Chest() const { return *_chest; }

  // The part; null when the player's data has none.
  UserChallengesData* Challenges() const;
  // In list order; empty without the part.
  std::vector<std::shared_ptr<Challenge>> All() const;
  int32_t Points() const;
  int32_t Rerolls() const;
  // None without the part.
  const base::Dictionary<int32_t, int32_t>* ReceivedChallengesCountByCategory() const;
  // The first challenge with the id, or null.
  std::shared_ptr<Challenge> One(int32_t id) const;
  // As One; LogicException 0 "Couldn't find [ {0} ] challenge. There are only [ ids ]." when none.
  std::shared_ptr<Challenge> Required(int32_t id) const;
  // The challenge's position in All; -1 when it is not there.
  int32_t IndexOf(const Challenge& challenge) const;

  // Returns when the challenge may be rerolled: not daily, not completed, and the rerolls below
  // the day's maximum; LogicException 0 otherwise.
  void EnsureCanReroll(int32_t id) const;
  // Returns when the challenge's reward may be claimed: not taken, and a daily, build, craft or
  // kill goal completed (the progress of an unfinished build, craft or kill goal is listed);
  // LogicException 0 otherwise.
  void EnsureCanClaimReward(int32_t id) const;

 protected:
  // Builds the cards, then the chest, over the same model and player's data, as children.
  ISpChallengesWrapperReadonly(IGameplayModel& model, int64_t userId,
                               std::shared_ptr<UserGameData> gameData);

  // The part, or InvalidOperationException when the player's data has none.
  UserChallengesData& RequiredData() const;
  // The static section, or LogicException 0 when the static data has none.
  const StaticChallengesData& StaticSection() const;

  std::shared_ptr<SpOldDailyChallengesWrapper> _oldCards;
  std::shared_ptr<SpChallengeChestWrapper> _chest;
};

class SpChallengesWrapper : public ISpChallengesWrapperReadonly {
 public:
  using TrackAction = std::function<UndoStatePtr<IGameplayModel>(Tracking&)>;
  using SinkTrackAction = std::function<void(Tracking&, UndoSink<IGameplayModel>&)>;

  SpChallengesWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : ISpChallengesWrapperReadonly(model, userId, std::move(gameData)) {}

  SpOldDailyChallengesWrapper& OldCards() const { return *_oldCards; }
  SpChallengeChestWrapper& Chest() const { return *_chest; }

  // Gives the challenge the part's NextId (then moved on), appends it and records a one-time type.
  // Not undoable.
  void Add(std::shared_ptr<Challenge> challenge);
  // As Add, in place of the challenge at `at`; LogicException 0 "Couldn't add challenge:specified
  // index [ {0} ] is out of total challenges [ {1} ] range." unless 0 <= at < count, changing
  // nothing.
  void Add(std::shared_ptr<Challenge> challenge, int32_t at);
  // Points += points, held at the 32-bit bounds.
  [[nodiscard]] UndoStatePtr<IGameplayModel> ChangePoints(int32_t points);
  // Marks the reward taken and gives it; a daily challenge counts on the daily goals of completed
  // challenges. Nothing for a reward already taken.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Complete(const std::shared_ptr<Challenge>& challenge);
  // Completes the challenge and removes it from All (the undo puts it back at its place); queues
  // OnChanged.
  [[nodiscard]] UndoStatePtr<IGameplayModel> ClaimReward(int32_t id);
  // The server's reroll: the new challenge in place of the old one with a fresh id, the reroll
  // counted, OnChanged and the reroll notice queued. Not undoable.
  void Reroll(int32_t id, std::shared_ptr<Challenge> newChallenge);

  // Runs the action on a Tracking bound to this wrapper and returns its undo state. Under the
  // model's edit guard.
  [[nodiscard]] virtual UndoStatePtr<IGameplayModel> Track(const TrackAction& track) {
    Tracking tracking(*this);
    return track(tracking);
  }
  // As Track, for an action that saves its undo states into `undo`.
  virtual void Track(const SinkTrackAction& track, UndoSink<IGameplayModel>& undo) {
    Tracking tracking(*this);
    track(tracking, undo);
  }

 private:
  friend class Tracking;

  // Records the type of a one-time challenge in ReceivedChallengeTypeIds, once.
  void RecordOneTime(UserChallengesData& data, const Challenge& challenge) const;

  std::vector<int32_t> _warnedUndefined;  // ids of the undefined challenges tracking skipped
  // The lists the tracking actions record their steps in before each action's undo state takes
  // them: kept from one action to the next, so that recording allocates nothing once they have
  // grown (made and read by challenges_tracking.cc).
  std::shared_ptr<void> _trackingSteps;
};

}  // namespace game
