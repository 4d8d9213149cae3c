#pragma once

// The loot of one mined resource, computed on the client from static data: the type's resource
// counts scaled by a bonus coefficient that rewards the instruments used, when the server's loot
// settings switch it on.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "base/dictionary.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"

namespace game {

class IStaticDataService;
struct InventoryItemType;
struct LootSettings;
struct MiningObjectInfo;
struct SceneObject;

class MineLoot final {
 public:
  class Item final {
   public:
    Item(std::shared_ptr<const InventoryItemType> type, int32_t count)
        : _type(std::move(type)), _count(count) {}

    const std::shared_ptr<const InventoryItemType>& Type() const noexcept { return _type; }
    int32_t Count() const noexcept { return _count; }

   private:
    std::shared_ptr<const InventoryItemType> _type;
    int32_t _count;
  };

  explicit MineLoot(std::vector<Item> items) : _items(std::move(items)) {}

  const std::vector<Item>& Items() const noexcept { return _items; }

  // The loot of one mined resource object: for each entry of its type's resource loot, in order,
  // the item type with the bonus coefficient times the entry's count. An entry whose count is not
  // positive or whose item type is unknown is left out with a warning (once per mine type and
  // entry), so no such count reaches a storage. Empty for an object that is not a resource of a
  // known type.
  static MineLoot Of(const SceneObject& mine, const IStaticDataService& staticData,
                     const LootSettings* settings);

  // The bonus coefficient k: 1 without settings, with the switch off or without the chops by
  // tool; else the larger of 1 and the sum over each instrument type of its loot coefficient
  // divided by the type's total chops, times its chops. A total of 0 or less gives 1 and an
  // instrument without a coefficient adds 0, each with a warning logged once per mine type and
  // instrument: such tables are the server's to fix.
  static double BonusCoefficient(SceneObjectTypeId mineTypeId, const LootSettings* settings,
                                 const MiningObjectInfo& mining,
                                 const base::Dictionary<int32_t, double>& lootCoefficients,
                                 int32_t totalChopsCount);
  // k times the static count, truncated toward zero; a count without an int32 result gives
  // INT32_MIN, which no put accepts.
  static int32_t ScaledCount(double coefficient, int32_t count) noexcept;

 private:
  std::vector<Item> _items;
};

}  // namespace game
