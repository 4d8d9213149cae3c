#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/static_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserAdventureQuestsData);

namespace game {

int32_t AdventureQuest::QuestGiver::CalcHash() const { return core::Hash::Of(Id).With(SceneId); }

std::shared_ptr<const AdventureQuestType> AdventureQuest::Type(const StaticData& staticData) const {
  return staticData.AdventureQuests ? staticData.AdventureQuests->One(TypeId) : nullptr;
}

int32_t AdventureQuest::CalcHash() const { return core::Hash::Of(Id).With(TypeId).With(Giver); }

void UserAdventureQuestsData::Update(SpUserWrapper& /*user*/, UserAdventureQuestsData& other) {
  std::vector<std::shared_ptr<AdventureQuest>> merged;
  merged.reserve(other.All.size());
  for (auto& incoming : other.All) {
    if (!incoming) continue;
    std::shared_ptr<AdventureQuest> held;
    for (const auto& quest : All) {
      if (quest && quest->Id == incoming->Id) {
        held = quest;
        break;
      }
    }
    if (held) {
      held->TypeId = incoming->TypeId;
      held->Giver = std::move(incoming->Giver);
      merged.push_back(std::move(held));
    } else {
      merged.push_back(std::move(incoming));
    }
  }
  All = std::move(merged);
}

int32_t UserAdventureQuestsData::CalcHash() const { return core::Hash::Of(All); }

}  // namespace game
