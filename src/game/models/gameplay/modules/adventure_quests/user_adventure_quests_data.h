#pragma once

// The player's data part of the adventure quests (UserAdventureQuestsData, a part of
// UserGameData): the quests with their givers, claims and close times.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/normalization/normalizable.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

class InventoryStorageWrapper;
class SpSceneWrapper;
class SpUserWrapper;
struct AdventureQuestType;
struct SceneObject;
struct StaticData;

struct AdventureQuest {
  // The quest's giver: a scene object in one of the player's scenes.
  struct QuestGiver {
    int32_t Id = 0;       // the giver's scene object
    int32_t SceneId = 0;  // the scene holding it

    // The player's scene of SceneId; LogicException without one.
    SpSceneWrapper& Scene(SpUserWrapper& user) const;
    // That scene's object of Id; LogicException without one.
    std::shared_ptr<SceneObject> Object(SpUserWrapper& user) const;
    // The object's storage in its scene; null when the scene, the object or its storage is
    // missing.
    std::shared_ptr<InventoryStorageWrapper> Storage(SpUserWrapper& user) const;
    // Takes the object out of its scene.
    [[nodiscard]] UndoStatePtr<IGameplayModel> Remove(SpUserWrapper& user) const;

    int32_t CalcHash() const;

    JSON_RECORD(QuestGiver, JF(Id, "i"), JF(SceneId, "s"));
  };

  int32_t Id = 0;
  int32_t TypeId = 0;  // its adventure quest type
  // Task indexes whose reward was claimed, in claim order; absent before the first claim.
  std::optional<std::vector<int32_t>> ClaimedTasksRewards;
  bool RewardClaimed = false;  // the total reward
  std::shared_ptr<QuestGiver> Giver;
  std::optional<base::DateTime> WillBeClosedAt;  // closes by itself then

  // The quest's static type; null when the static data has none of TypeId.
  std::shared_ptr<const AdventureQuestType> Type(const StaticData& staticData) const;
  bool IsTaskClaimed(int32_t taskIndex) const;

  // Id, TypeId, ClaimedTasksRewards, RewardClaimed, Giver; the close time is left out.
  int32_t CalcHash() const;

  JSON_RECORD(AdventureQuest, JF(Id, "i"), JF(TypeId, "t"), JF(ClaimedTasksRewards, "w"),
              JF(RewardClaimed, "r"), JF(Giver, "g"), JF(WillBeClosedAt, "c"));
};

struct UserAdventureQuestsData final : public INormalizable<IGameplayModel> {
  int32_t NextId = 0;  // the server's; only copied
  std::vector<std::shared_ptr<AdventureQuest>> All;

  // Copies NextId and merges the server's quests by id: a held quest with the id of an incoming
  // one keeps its identity and its close time and takes the other members, held quests the
  // server no longer lists go, new ones are appended.
  void Update(SpUserWrapper& user, UserAdventureQuestsData& other);
  // NextId, then All.
  int32_t CalcHash() const;

  // The close of the quest with the earliest close time at or before `time`; of equal times the
  // later quest in the list.
  std::unique_ptr<INEvent<IGameplayModel>> GetNextEvent(IGameplayModel& model,
                                                        base::DateTime time) override;

  JSON_RECORD_DECL(UserAdventureQuestsData, JF(NextId, "n"), JF(All, "a"));
};

}  // namespace game
