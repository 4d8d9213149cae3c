#pragma once

// The repair part of a skill level: which item category it repairs and the numbers of its
// formulas. A repair restores durability in proportion to its power; the paid repair's power is
// the whole missing durability's, a toolbox caps it by its own power times the level's bonus.

#include <cstdint>
#include <string_view>

#include "base/dictionary.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "json/record.h"

namespace game {

class ISharedModelReadonly;
class IStaticDataService;
struct InventoryItem;

struct RepairSkillInfo final {
  InventoryItemCategory ItemCategory{};
  double Multiplier = 0;
  base::Dictionary<int32_t, double> Bonuses;  // the toolbox bonus by item level (from 0)

  // The battle parameter repair scales with: the type's Armor when its equipment counts as
  // armor, else its Attack when it is a weapon. LogicException of code 0: "Item type '{0}' was
  // not found." without a row; "'{0}' doesn't have parameters." without an equipment part or
  // battle parameters; "Parameters of '{0}' couldn't be processed." when neither.
  double Parameter(const InventoryItem& item, const IStaticDataService& service) const;
  // Multiplier x (Parameter x (the type's MaxDurability - the item's Durability)), each
  // durability 0 when absent.
  double Power(const InventoryItem& item, const IStaticDataService& service) const;
  // Without a toolbox, Power(item); with one, the smaller of that and the bonus (adjusted by the
  // user's repair effect) times the toolbox's power.
  double Power(const ISharedModelReadonly& model, const InventoryItem& item,
               const InventoryItem* toolbox, const IStaticDataService& service) const;
  // The bonus of the item type's level; LogicException of code 0 "Bonus for level '{0}' was not
  // found." without an entry.
  double Bonus(const InventoryItem& item, const IStaticDataService& service) const;
  double Bonus(int32_t level) const;
  // round(power / Parameter / Multiplier), halves away from zero.
  int32_t Durability(const InventoryItem& item, double power,
                     const IStaticDataService& service) const;
  // Crystals only: the larger of the section's MinRepairCrystalsPrice and
  // round(RepairCrystalsMultiplier x power / (1 adjusted by the repair effect)).
  Resources Price(const ISharedModelReadonly& model, double power,
                  const IStaticDataService& service) const;

  JSON_RECORD_DECL(RepairSkillInfo, JF(ItemCategory, "c"), JF(Multiplier, "m"), JF(Bonuses, "b"));
};

// The category's member name in lower case ("armor", "nmweapon", "mweapon"), as the repair
// skills' text keys take it; empty for a value outside the enumeration.
std::string_view RepairCategoryName(InventoryItemCategory category);

}  // namespace game
