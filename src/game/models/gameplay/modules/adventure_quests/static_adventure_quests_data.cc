#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"

#include <vector>

#include "core/models/collections/extensions.h"
#include "core/models/network/logic_exception.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::StaticAdventureQuestsData);

namespace game {

std::shared_ptr<const AdventureQuestType> StaticAdventureQuestsData::One(int32_t id) const {
  for (const auto& type : All) {
    if (type && type->Id == id) return type;
  }
  return nullptr;
}

std::shared_ptr<const AdventureQuestType> StaticAdventureQuestsData::Required(int32_t id) const {
  if (auto type = One(id)) return type;
  std::vector<int32_t> ids;
  ids.reserve(All.size());
  for (const auto& type : All) {
    if (type) ids.push_back(type->Id);
  }
  throw core::LogicException("Couldn't find [ {0} ] adventure quest. There are only {1}.", id,
                             core::AsFormattedString(ids));
}

}  // namespace game
