#pragma once

// Row data of the bank item rows made from prizes.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/ids/crafting/blueprint_id.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"

namespace game {

class IStaticDataService;

// What a claim taught, handed to the row builders so that learnt blueprints are marked.
class RewardClaimedInfo {
 public:
  const IStaticDataService* StaticData = nullptr;
  std::optional<std::vector<BlueprintId>> LearnedBlueprints;
};

struct BankItemSettableDataExtensions final {
  BankItemSettableDataExtensions() = delete;

  // The kinds storage entries are listed by.
  enum class BankItemSortingType : int32_t { Weapon = 0, Armor = 1, Other = 2 };

  // The rows of Primary (marked primary), then of Secondary; a missing part gives none.
  static std::vector<BankItemViewModel::SettableData> AsSettableData(
      const UnitedPrize& unitedPrize, const PrizeOrder* order,
      const RewardClaimedInfo* resultData = nullptr);

  // One row per entry of the prize's Items (its chests and ads make none), by ascending position
  // in the order's Items when the order has them (goods it does not place come last), else in the
  // prize's own order; equal positions keep the prize's order. With resultData a row is marked
  // learnt when the claim taught its blueprint.
  static std::vector<BankItemViewModel::SettableData> AsSettableData(
      const Prize& prize, const PrizeOrder* order, const RewardClaimedInfo* resultData,
      bool asPrimary);

  // The primary pool's rows (marked primary), then the secondary pool's, each ascending; an
  // absent pool gives none.
  static std::vector<BankItemViewModel::SettableData> AsSettableData(const GachaPrize& prize);
  // Both pools' rows, each descending, none marked.
  static std::vector<BankItemViewModel::SettableData> GetBankItemsSettableDataDescOrder(
      const GachaPrize& prize);
  // One row per pool item by ascending position in the pool's order; an item the order does not
  // place, or every item of a pool without an order, comes last in the pool's own order.
  static std::vector<BankItemViewModel::SettableData> AsSettableData(const GachaPool& pool,
                                                                     bool asPrimary);
  // The same by descending position, none marked; unplaced items still come last.
  static std::vector<BankItemViewModel::SettableData> AsSettableData(const GachaPool& pool);
  // One row per storage entry (its id when not 0, its durability), by sorting kind, then by the
  // name text of its good; a good the static data lacks sorts after the named ones.
  static std::vector<BankItemViewModel::SettableData> AsSettableData(
      const std::vector<std::shared_ptr<BankItem>>& bankItems, const IStaticDataService& staticData,
      bool asPrimary);
  // A good standing for an equipment item without a food part is Weapon or Armor; anything else,
  // an unknown good included, is Other.
  static BankItemSortingType GetSortingType(const BankItem& item,
                                            const IStaticDataService& staticData);

  // The good stands for an inventory item that is a blueprint whose id the learnt list holds.
  static bool IsBlueprintLearned(const BankItemType* itemType, const IStaticDataService& staticData,
                                 const std::optional<std::vector<BlueprintId>>& learntBlueprints);
};

}  // namespace game
