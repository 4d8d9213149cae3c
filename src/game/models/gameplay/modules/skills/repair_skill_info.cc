/*
 * Holds the repair formulas: missing durability into power, power back into durability, and power
 * into crystals. Power multiplies by the item's parameter and by Multiplier, and Durability
 * divides by the same two, so a change to one formula needs the matching change in the other.
 * Durability and Price expect divisors other than zero, which the repair commands check before
 * they call them.
 */
#include "game/models/gameplay/modules/skills/repair_skill_info.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/models/network/logic_exception.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_id_extensions.h"
#include "game/models/gameplay/modules/skills/static_skills_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::RepairSkillInfo);

namespace game {
namespace {

// `value` adjusted by the user's first effect with a repair part; unchanged without one.
double RepairAdjusted(const ISharedModelReadonly& model, double value) {
  // Used in two ways: given a level's bonus, the result scales the toolbox's cap; given 1, it is
  // the divisor of the crystal price.
  const IEffectsWrapperReadonly* effects = model.User().Effects();
  return effects ? Affected(effects->One(&Effect::Repair), value) : value;
}

const StaticSkillsData& RepairSection(const IStaticDataService& service) {
  const std::shared_ptr<const StaticData> data = service.Data();
  if (!data || !data->Skills) throw core::LogicException("Static skills data was not found.");
  return *data->Skills;
}

}  // namespace

// Picks the battle figure that the formulas scale by. Armor is tested before weapon, and equipment
// that is neither throws instead of yielding 0, which would be useless as a divisor.
double RepairSkillInfo::Parameter(const InventoryItem& item,
                                  const IStaticDataService& service) const {
  const std::shared_ptr<const InventoryItemType> type = RequiredType(item.TypeId, service);
  const EquipmentTypeInfo* equipment = type->EquipmentInfo.get();
  if (!equipment || !equipment->BattleParameters) {
    throw core::LogicException("'{0}' doesn't have parameters.", item.TypeId);
  }
  if (equipment->IsArmor()) return equipment->BattleParameters->Armor;
  if (equipment->IsWeapon()) return equipment->BattleParameters->Attack;
  throw core::LogicException("Parameters of '{0}' couldn't be processed.", item.TypeId);
}

// The power needed to restore all the missing durability. With a Multiplier of 2, an Armor of 10
// and a durability of 70 out of 100, it is 2 * (10 * 30) = 600. A missing current durability
// counts as 0, which makes the whole maximum missing.
double RepairSkillInfo::Power(const InventoryItem& item, const IStaticDataService& service) const {
  const std::shared_ptr<const InventoryItemType> type = RequiredType(item.TypeId, service);
  const int32_t max = type->EquipmentInfo ? type->EquipmentInfo->MaxDurability.value_or(0) : 0;
  const int32_t current = item.EquipmentInfo ? item.EquipmentInfo->Durability.value_or(0) : 0;
  const double parameter = Parameter(item, service);
  return Multiplier * (parameter * WrappingSub(max, current));
}

// The same power, limited by what the toolbox can pay. If 600 is needed and a toolbox with 50
// power has an adjusted bonus of 4, the cap is 200 and the repair is partial. A null toolbox means
// no cap, while a toolbox without its part counts as 0 power.
double RepairSkillInfo::Power(const ISharedModelReadonly& model, const InventoryItem& item,
                              const InventoryItem* toolbox,
                              const IStaticDataService& service) const {
  const double power = Power(item, service);
  if (!toolbox) return power;
  const int32_t toolboxPower = toolbox->ToolboxInfo ? toolbox->ToolboxInfo->Power : 0;
  return std::min(power, RepairAdjusted(model, Bonus(item, service)) * toolboxPower);
}

double RepairSkillInfo::Bonus(const InventoryItem& item, const IStaticDataService& service) const {
  // The level comes from the item's static type, not from the player's skill.
  return Bonus(RequiredType(item.TypeId, service)->Level(service));
}

double RepairSkillInfo::Bonus(int32_t level) const {
  double bonus = 0;
  // A level missing from the table is an error rather than a bonus of 0, since the toolbox's wear
  // is divided by the bonus.
  if (!Bonuses.TryGetValue(level, bonus)) {
    throw core::LogicException("Bonus for level '{0}' was not found.", level);
  }
  return bonus;
}

// Reverses Power: with a parameter of 10 and a Multiplier of 2, a power of 600 restores 600 / 10 /
// 2 = 30 points and a capped 200 restores 10. A very small power can round down to no points at
// all: 9 gives 0.45, so 0.
int32_t RepairSkillInfo::Durability(const InventoryItem& item, double power,
                                    const IStaticDataService& service) const {
  // std::round: halves away from zero.
  return TruncateToInt32(std::round((power / Parameter(item, service)) / Multiplier));
}

// With a crystals multiplier of 0.1, a power of 600 and an effect that turns 1 into 1.5, the price
// is 60 / 1.5 = 40 crystals; a minimum of 50 raises it to 50. The minimum is applied after the
// rounding, so even a repair of 0 power costs that much.
Resources RepairSkillInfo::Price(const ISharedModelReadonly& model, double power,
                                 const IStaticDataService& service) const {
  const StaticSkillsData& section = RepairSection(service);
  const double crystals =
      std::round(section.RepairCrystalsMultiplier * power / RepairAdjusted(model, 1));
  return Resources::OfCrystals(std::max(section.MinRepairCrystalsPrice, crystals));
}

std::string_view RepairCategoryName(InventoryItemCategory category) {
  // There is no default case, so a compiler can warn when a new category has no name here. A value
  // outside the enum falls through to the empty name. The views point to string literals and stay
  // valid for the whole run.
  switch (category) {
    case InventoryItemCategory::Armor:
      return "armor";
    case InventoryItemCategory::NMWeapon:
      return "nmweapon";
    case InventoryItemCategory::MWeapon:
      return "mweapon";
  }
  return "";
}

}  // namespace game
