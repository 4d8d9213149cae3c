#pragma once

// The player's data part of the adventure quests (UserAdventureQuestsData, a part of
// UserGameData). Its module adds the quests' other members; those a reply carries are skipped when
// read until then.

#include <cstdint>
#include <memory>
#include <vector>

#include "json/record.h"

namespace game {

class SpUserWrapper;
struct AdventureQuestType;
struct StaticData;

struct AdventureQuest {
  // The quest's giver: a scene object in one of the player's scenes.
  struct QuestGiver {
    int32_t Id = 0;       // the giver's scene object
    int32_t SceneId = 0;  // the scene holding it

    int32_t CalcHash() const;

    JSON_RECORD(QuestGiver, JF(Id, "i"), JF(SceneId, "s"));
  };

  int32_t Id = 0;
  int32_t TypeId = 0;  // its adventure quest type
  std::shared_ptr<QuestGiver> Giver;

  // The quest's static type; null when the static data has none of TypeId.
  std::shared_ptr<const AdventureQuestType> Type(const StaticData& staticData) const;

  // Id, TypeId, Giver.
  int32_t CalcHash() const;

  JSON_RECORD(AdventureQuest, JF(Id, "i"), JF(TypeId, "t"), JF(Giver, "g"));
};

struct UserAdventureQuestsData final {
  std::vector<std::shared_ptr<AdventureQuest>> All;

  // Merges the server's quests by id: a held quest with the id of an incoming one keeps its
  // identity and takes its members, held quests the server no longer lists go, new ones are
  // appended.
  void Update(SpUserWrapper& user, UserAdventureQuestsData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserAdventureQuestsData, JF(All, "a"));
};

}  // namespace game
