#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"

#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo.h"

namespace game {

UserAdventureQuestsData* SpAdventureQuestsWrapper::Data() const {
  const auto& record = GameData();
  return record ? record->AdventureQuests.get() : nullptr;
}

bool SpAdventureQuestsWrapper::Have(
    const std::function<bool(const AdventureQuest&)>& predicate) const {
  const auto* data = Data();
  if (!data) return false;
  for (const auto& quest : data->All) {
    if (quest && predicate(*quest)) return true;
  }
  return false;
}

std::shared_ptr<AdventureQuest> SpAdventureQuestsWrapper::Required(
    const SceneObject& giver, const ISceneWrapperReadonly& at) const {
  if (const auto* data = Data()) {
    for (const auto& quest : data->All) {
      if (quest && quest->Giver && quest->Giver->Id == giver.Id &&
          quest->Giver->SceneId == at.Id()) {
        return quest;
      }
    }
  }
  throw core::LogicException("Couldn't find quest with [ {0} ] giver.", giver.Id);
}

void SpAdventureQuestsWrapper::Add(std::shared_ptr<AdventureQuest> quest) {
  const auto& record = GameData();
  if (!record) throw base::InvalidOperationException("The player has no record to add a quest to.");
  if (!record->AdventureQuests)
    record->AdventureQuests = std::make_shared<UserAdventureQuestsData>();
  record->AdventureQuests->All.push_back(std::move(quest));
}

UndoStatePtr<IGameplayModel> SpAdventureQuestsWrapper::CloseWithType(int32_t typeId) {
  const auto* data = Data();
  int32_t at = -1;
  std::string held;
  if (data) {
    for (size_t i = 0; i < data->All.size(); ++i) {
      const auto& quest = data->All[i];
      if (!quest) continue;
      if (at < 0 && quest->TypeId == typeId) at = static_cast<int32_t>(i);
      held += (held.empty() ? "" : ", ") + std::to_string(quest->TypeId);
    }
  }
  if (at < 0) {
    throw base::ArgumentException(base::Format(
        "Couldn't find [ TypeId: {0} ] adventure quest. There are only [ {1} ].", typeId, held));
  }
  // Resolved again on undo: a full refresh may have replaced the part.
  auto record = GameData();
  return Undo::Remove<std::shared_ptr<AdventureQuest>>(
      at, [record]() -> std::vector<std::shared_ptr<AdventureQuest>>& {
        if (!record->AdventureQuests) {
          record->AdventureQuests = std::make_shared<UserAdventureQuestsData>();
        }
        return record->AdventureQuests->All;
      });
}

}  // namespace game
