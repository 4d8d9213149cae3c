/*
 * Fills the information tab for a giver named by object id and scene id: the items still missing,
 * the giver's name, the description and the faction. The owner passes the ids and a callback
 * through Set, which decides whether the subscriptions must be renewed, and Refresh then reads
 * quest, static type and storage under its guard. An early return there leaves the fields as they
 * were. The callback carries a request for the tasks tab back to the owner.
 */
#include "game/view_models/modules/adventure_quests/adventure_quest_info_tab_view_model.h"

#include <string>
#include <utility>
#include <vector>

#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_infos.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_giver.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_subscriptions.h"

namespace game {
namespace {

std::string InfoText(core::ILocalization& localization,
                     const std::shared_ptr<LocalizedText>& text) {
  const auto key = LocalizedText::ToText(text);
  return key ? localization.Localize(*key) : std::string();
}

}  // namespace

// A cell receives only the type id and builds its tooltip texts from its own services, so the list
// can be set from plain ids.
void AdventureQuestInventoryItemViewModel::Set(const InventoryItemTypeId& typeId) {
  TypeId.Set(static_cast<int32_t>(typeId));
  Tooltip.Set(QuestItemTooltip(typeId, *_staticData, *_localization));
}

void AdventureQuestInfoTabViewModel::Set(std::optional<int32_t> giverId,
                                         std::optional<int32_t> sceneId, TabChanged onTabChanged) {
  // Compared before the members are overwritten. A new callback alone does not count as a change,
  // and a disabled tab only stores the values.
  const bool changed = giverId != _giverId || sceneId != _sceneId;
  _giverId = giverId;
  _sceneId = sceneId;
  _onTabChanged = std::move(onTabChanged);
  // The subscriptions follow the giver.
  if (changed && Enabled()) MarkAsDirtyAndResubscribe();
}

void AdventureQuestInfoTabViewModel::MoreDetails() {
  // Does nothing without a callback. IsMoreDetailsVisibility follows the same condition.
  if (_onTabChanged) _onTabChanged(AdventureQuestFormNavigation::Tab::Tasks);
}

void AdventureQuestInfoTabViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                               core::GuardRef<IGameplayModelReadonly> guard) {
  // Without ids only the player's items are followed.
  EnableOnQuestGiver(subscriber, *guard.Model(), _sceneId ? _giverId : std::nullopt, _sceneId);
}

void AdventureQuestInfoTabViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  if (!_giverId || !_sceneId) return;
  const IGameplayModelReadonly& model = *guard.Model();
  // Looks in the stored scene, not the current one, so the tab keeps to the giver it was set to.
  const auto quest = GiverQuest(model, *_giverId, *_sceneId);
  const auto type = quest ? QuestTypeOf(*_staticData, *quest) : nullptr;
  if (!type) return;
  // The giver is being replaced by its next one.
  if (quest->RewardClaimed && type->NextGiverTypeId) return;
  const auto storage = GiverStorage(model, *_giverId, *_sceneId);
  // Without a giver storage every required item lands in this list, and the quest then shows as
  // not completed unless it requires nothing.
  const std::vector<InventoryItemTypeId> missing = MissingItemsOf(*type, storage.get());
  core::CollectionSetterExtensions::Set(RequiredItems, missing);
  IsTasksCompleted.Set(missing.empty());
  IsMoreDetailsVisibility.Set(static_cast<bool>(_onTabChanged));
  // Starts empty and is written in any case, so that a giver without a scene object, static type
  // or description info does not keep the name shown before.
  std::string giverName;
  if (model.HasUser() && model.User().Scenes()) {
    for (const ISpSceneWrapperReadonly* scene : model.User().Scenes()->All()) {
      if (!scene || scene->Id() != *_sceneId) continue;
      const auto object = scene->Object(*_giverId);
      const auto data = _staticData->Data();
      const auto objectType = object && data ? object->Type(*data) : nullptr;
      if (objectType && objectType->DescriptionInfo) {
        giverName = InfoText(*_localization, objectType->DescriptionInfo->Name);
      }
      // Scene ids are taken as unique: the search ends at the first match, whether or not it gave
      // a name.
      break;
    }
  }
  GiverName.Set(giverName);
  // This is the id of the giver's static type, not the scene object id held in `_giverId`.
  GiverId.Set(static_cast<int32_t>(type->GiverTypeId));
  Description.Set(InfoText(*_localization, type->Description));
  // 0 stands for a quest type without a faction.
  FactionType.Set(type->Faction ? static_cast<int32_t>(type->Faction->Type) : 0);
}

}  // namespace game
