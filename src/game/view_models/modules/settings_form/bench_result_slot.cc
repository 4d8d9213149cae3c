/*
 * Finds a bench's storage, result slot and crafting order by way of the player's current scene and
 * crafting module. The slot lookup fills its result in stages and returns it as it stands at the
 * first missing link, so callers may get a storage without a range, or a range without a count.
 * Both functions only read the model they are given and keep no state between calls.
 */
#include "game/view_models/modules/settings_form/bench_result_slot.h"

#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

BenchResultSlot BenchResultSlotOf(const IGameplayModelReadonly& model, const SceneObject& bench,
                                  const IStaticDataService& statics) {
  BenchResultSlot result;
  if (!model.HasUser()) return result;
  const auto* scenes = model.User().Scenes();
  const auto* scene = scenes ? scenes->Current() : nullptr;
  const auto* inventory = scene ? scene->Inventory() : nullptr;
  result.Storage = inventory ? inventory->Storage(&bench) : nullptr;
  if (!result.Storage) return result;
  const auto type = result.Storage->Storage()->Type(statics);
  if (!type) return result;
  for (const SlotRange& range : type->Slots) {
    // The first Crafting range wins; later ones of the same type are not looked at.
    if (range.Type == SlotTypeId::Crafting) {
      result.Range = range;
      break;
    }
  }
  if (!result.Range) return result;
  // Only the slot at Start is read: for a range starting at 10, an item lying in slot 11 leaves
  // Count empty.
  const auto slot = result.Storage->Slots().One(result.Range->Start);
  const auto item = slot ? result.Storage->Items().One(slot->ItemId) : nullptr;
  // An empty slot stays "none" and does not become 0, a difference the bench sorting of the
  // crafting sub-tab depends on.
  if (item) result.Count = item->Count();
  return result;
}

std::shared_ptr<CraftingOrder> BenchOrderOf(const IGameplayModelReadonly& model,
                                            const SceneObject& bench) {
  if (!model.HasUser()) return nullptr;
  const auto* crafting = model.User().Crafting();
  return crafting ? crafting->Order(bench) : nullptr;
}

}  // namespace game
