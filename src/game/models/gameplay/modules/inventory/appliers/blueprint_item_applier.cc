/*
 * Turns the use of blueprint items into one learning, hero experience for the surplus copies and
 * the removal of the units from their slot. The modules, the item and its blueprint are looked up
 * before the first change, so a missing one throws with the model untouched. The changes then run
 * in order: learn, gain, subtract, track, announce.
 */
#include "game/models/gameplay/modules/inventory/appliers/blueprint_item_applier.h"

#include <memory>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/double_extensions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/crafting/blueprint_id_extensions.h"
#include "game/models/gameplay/modules/crafting/blueprint_learnt_notification.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

bool BlueprintItemApplier::Match(const InventoryItem& item, int32_t /*count*/) const {
  const auto type = TypeOf(item);
  return type && type->IsBlueprint();
}

void BlueprintItemApplier::Apply(base::DateTime /*time*/, const ItemApplyingState& state) {
  SpUserWrapper& user = _model.User();
  CraftingWrapper* crafting = user.Crafting();
  SpUserHeroWrapper* hero = user.Hero();
  if (!crafting || !hero || !user.Inventories() || !Static) {
    throw base::InvalidOperationException("The player's model has no crafting, hero or items.");
  }
  const AddressedItem addressed = RequiredItem(*user.Inventories(), state);
  const auto type = RequiredType(addressed.item->TypeId, *Static);
  const BlueprintId id = type->BlueprintInfo->BlueprintId;
  const std::shared_ptr<const Blueprint> blueprint = AsType(id, *Static);
  if (!blueprint) throw core::LogicException("Blueprint '{0}' was not found.", id);
  // Read before Learn changes the answer: both the experience factor and the notification need the
  // state from before this use.
  const bool knewBefore = crafting->IsLearnt(id);
  // The copy that teaches gives no experience: with Count 3, an unknown blueprint pays for 2
  // copies and a known one for 3.
  int32_t factor = state.Count;
  if (!knewBefore) {
    static_cast<void>(crafting->Learn(id));
    factor = state.Count - 1;
  }
  // One copy of a new blueprint gives factor 0, and Gain is then not called.
  if (const double experience = blueprint->Experience * factor; IsNonZero(experience)) {
    static_cast<void>(hero->Gain(experience));
  }
  // Takes the full count, the teaching copy included.
  static_cast<void>(addressed.storage->Subtract(addressed.item, state.Count));
  // Tracked once per use, whatever the count, and also when the blueprint was already known.
  // Challenges and notifications are optional, unlike the modules checked at the top.
  if (SpChallengesWrapper* challenges = user.Challenges()) {
    static_cast<void>(
        challenges->Track([](Tracking& tracking) { return tracking.LearnedBlueprint(); }));
  }
  if (GameNotificationWrapper* notifications = user.Notifications()) {
    notifications->Enqueue(std::make_shared<BlueprintLearntNotification>(id, knewBefore));
  }
}

}  // namespace game
