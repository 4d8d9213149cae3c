/*
 * Turns scrolls into skill experience: Match accepts items whose static type is a scroll, and
 * Apply looks the item up in the player's inventories, feeds the experience to the skills and
 * subtracts the used count.
 */
#include "game/models/gameplay/modules/inventory/appliers/scroll_item_applier.h"

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/skills/sp_skills_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

bool ScrollItemApplier::Match(const InventoryItem& item, int32_t /*count*/) const {
  const auto type = TypeOf(item);
  return type && type->IsScroll();
}

void ScrollItemApplier::Apply(base::DateTime /*time*/, const ItemApplyingState& state) {
  SpUserWrapper& user = _model.User();
  SpSkillsWrapper* skills = user.Skills();
  // Checked up front, so a model without skills, inventories or static data throws before anything
  // is gained or spent.
  if (!skills || !user.Inventories() || !Static) {
    throw base::InvalidOperationException("The player's model has no skills or items.");
  }
  const AddressedItem addressed = RequiredItem(*user.Inventories(), state);
  const ScrollTypeInfo& scroll = *RequiredType(addressed.item->TypeId, *Static)->ScrollInfo;
  // Scales with the count: 3 scrolls of 50 experience give 150. The gain comes before the
  // subtraction, so if it throws, the scrolls are still there.
  skills->Gain(scroll.Skill, scroll.Experience * state.Count);
  static_cast<void>(addressed.storage->Subtract(addressed.item, state.Count));
}

}  // namespace game
