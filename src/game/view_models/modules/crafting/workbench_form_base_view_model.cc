/*
 * Tracks which tab of a bench form is shown and reads the bench's state from the current scene. A
 * tab change, by click or from code, ends in SetIndex, which runs the action the form installs
 * while it is enabled. The reads that take an object id look the bench up anew on each call, so a
 * missing user, scene or object gives false or an empty string. Subscribe hooks up the sources
 * whose changes can alter those reads.
 */
#include "game/view_models/modules/crafting/workbench_form_base_view_model.h"

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {
namespace {

// Null stands for no user, no scenes or no current scene; the callers treat the three alike, as a
// bench that is not there.
const ISpSceneWrapperReadonly* BenchFormScene(const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  return scenes ? scenes->Current() : nullptr;
}

}  // namespace

void BenchFormTabs::SetIndex(int32_t value) {
  _index = value;
  if (OnChanged) {
    // The action runs from a copy because it may clear or replace OnChanged, as the form does when
    // it is disabled, and a std::function must not be destroyed while it runs.
    const auto action = OnChanged;
    action();
  }
}

void BenchFormTabs::Click(const std::shared_ptr<core::ISelectable>& clicked) {
  const auto selected = _selected.lock();
  // Compared by id, not by pointer: the tab row can be refilled between clicks, so the remembered
  // button may be an older one of the same tab, which needs no deselecting.
  if (selected && selected->Id() != clicked->Id()) selected->SetSelected(false);
  _selected = clicked;
  clicked->SetSelected(true);
  SetIndex(clicked->Id());
}

void BenchFormTabs::Change(int32_t index) {
  const auto selected = _selected.lock();
  if (selected && selected->Id() != index) selected->SetSelected(false);
  // Only an index is known here, so no button is remembered until the next Click.
  _selected.reset();
  SetIndex(index);
}

void BenchFormTabs::Deselect() {
  if (const auto selected = _selected.lock()) selected->SetSelected(false);
  _selected.reset();
}

bool WorkbenchFormReads::IsPresent(core::GuardRef<IGameplayModelReadonly> guard, int32_t objectId) {
  const auto* scene = BenchFormScene(*guard.Model());
  return scene && scene->Object(objectId) != nullptr;
}

std::string WorkbenchFormReads::TabName(core::GuardRef<IGameplayModelReadonly> guard,
                                        const IStaticDataService& statics,
                                        core::ILocalization& localization, int32_t objectId,
                                        WorkbenchTabs tab) {
  if (tab != WorkbenchTabs::BenchUpdate) return "";
  return LevelCaption(guard, statics, localization, objectId);
}

std::string WorkbenchFormReads::LevelCaption(core::GuardRef<IGameplayModelReadonly> guard,
                                             const IStaticDataService& statics,
                                             core::ILocalization& localization, int32_t objectId) {
  const auto* scene = BenchFormScene(*guard.Model());
  const auto object = scene ? scene->Object(objectId) : nullptr;
  const auto type = object ? AsType(object->TypeId, statics) : nullptr;
  if (!type) return "";
  return localization.LocalizeFormat(BenchLevelKey, Level(*type, statics));
}

int32_t WorkbenchFormReads::Level(const SceneObjectType& type, const IStaticDataService& statics) {
  // Starts at one, so a type without previous levels is level 1 and one with two of them is level
  // 3.
  int32_t level = 1;
  for (const auto& lower : type.PreviousLevels(statics)) {
    (void)lower;
    ++level;
  }
  return level;
}

bool WorkbenchFormReads::HasFullyCraftedResult(core::GuardRef<IGameplayModelReadonly> guard,
                                               int32_t objectId) {
  const auto* scene = BenchFormScene(*guard.Model());
  const auto object = scene ? scene->Object(objectId) : nullptr;
  const auto* inventory = scene ? scene->Inventory() : nullptr;
  // The storage is looked up only when both object and inventory were found, so past the next
  // check object is non-null and can be dereferenced.
  const auto storage = object && inventory ? inventory->Storage(object.get()) : nullptr;
  if (!storage) return false;
  const auto item = storage->Items().OneAt(SlotTypeId::Crafting);
  const bool hasOrder = object->BuildingInfo && object->BuildingInfo->BenchInfo &&
                        object->BuildingInfo->BenchInfo->HasOrder();
  return item != nullptr && !hasOrder;
}

void WorkbenchFormReads::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard, int32_t objectId) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const auto& user = model.User();
  if (const auto* crafting = user.Crafting()) subscriber.Enable(crafting->OnChanged);
  const auto* scenes = user.Scenes();
  if (!scenes) return;
  // Enabled before the current scene is checked, so a scene switch is still noticed when no scene
  // is current yet.
  subscriber.Enable(scenes->OnChanged);
  const auto* scene = scenes->Current();
  if (!scene) return;
  subscriber.Enable(scene->OnChanged());
  const auto object = scene->Object(objectId);
  const auto* inventory = scene->Inventory();
  if (object && inventory) {
    if (const auto storage = inventory->Storage(object.get()))
      subscriber.Enable(storage->OnChanged);
  }
}

}  // namespace game
