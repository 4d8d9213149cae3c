#pragma once

// Row data of the bank item rows made from prizes.

#include <optional>
#include <vector>

#include "game/models/gameplay/ids/crafting/blueprint_id.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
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

  // One row per entry of the prize's Items (its chests and ads make none), by ascending position
  // in the order's Items when the order has them (goods it does not place come last), else in the
  // prize's own order; equal positions keep the prize's order. With resultData a row is marked
  // learnt when the claim taught its blueprint.
  static std::vector<BankItemViewModel::SettableData> AsSettableData(
      const Prize& prize, const PrizeOrder* order, const RewardClaimedInfo* resultData,
      bool asPrimary);

  // The good stands for an inventory item that is a blueprint whose id the learnt list holds.
  static bool IsBlueprintLearned(const BankItemType* itemType, const IStaticDataService& staticData,
                                 const std::optional<std::vector<BlueprintId>>& learntBlueprints);
};

}  // namespace game
