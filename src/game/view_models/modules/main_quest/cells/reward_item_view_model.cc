/*
 * Resolves a reward chest type id against the static data and writes either the chest or its
 * single good into the cell's properties. Set is the entry: it looks the chest up, falls back to
 * ShowEmpty on a miss, uses AllItemsAreKeys to keep key chests shown as chests, then fills kind,
 * count and tooltip. AllItemsAreKeys goes through AllChestGoodsAre into the recursive AllGoods,
 * which looks nested chests up by id and applies a plain function pointer to each good it reaches.
 */
#include "game/view_models/modules/main_quest/cells/reward_item_view_model.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "base/format.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& RewardItemLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("RewardItemViewModel");
  return log;
}

// A text without a key gives an empty string, and the localization is not asked.
std::string Text(const std::shared_ptr<LocalizedText>& text, core::ILocalization& localization) {
  const auto key = LocalizedText::ToText(text.get());
  return key ? localization.Localize(*key) : std::string();
}

std::shared_ptr<const RewardChestType> FindChest(RewardChestTypeId id,
                                                 const IStaticDataService& statics) {
  return FindRewardChest(static_cast<int32_t>(id), statics);
}

// The id must resolve twice, to a good and then to its inventory item type. A miss at either step
// fails the good before `test` is called, so `test` can take a reference.
bool PassesGood(BankItemTypeId id, const IStaticDataService& statics,
                bool (*test)(const InventoryItemType&)) {
  const auto good = BankItemTypeIdExtensions::AsType(id, statics);
  const auto item = good ? good->InventoryRepresentation(statics) : nullptr;
  return item && test(*item);
}

// `path` holds the chests being walked, so that a chest naming itself, or chests naming each
// other, end the walk.
bool AllGoods(const RewardChestType& chest, const IStaticDataService& statics, bool staticOnly,
              bool (*test)(const InventoryItemType&), std::vector<RewardChestTypeId>& path) {
  // `staticOnly` is handed down the recursion, so a nested chest that is not static fails the
  // whole walk too.
  if ((staticOnly && !chest.IsStatic) || !chest.Packages || chest.Packages->empty()) return false;
  // If chest A holds B and B holds A, the path is [A, B] when A comes up again, and the walk
  // answers false instead of recursing forever.
  if (std::find(path.begin(), path.end(), chest.Id) != path.end()) return false;
  const auto& package = chest.Packages->front();
  // Nothing listed means nothing that can fail: a missing item list passes here, and an empty one
  // passes through all_of.
  if (!package || !package->Items) return true;
  // Pushed only after the early returns, so that each push is matched by the pop below.
  path.push_back(chest.Id);
  const bool all =
      std::all_of(package->Items->begin(), package->Items->end(), [&](const auto& item) {
        if (!item) return false;
        // A chest id takes precedence: the item's own TypeId is then not looked at.
        if (item->ChestTypeId) {
          const auto nested = FindChest(*item->ChestTypeId, statics);
          return nested != nullptr && AllGoods(*nested, statics, staticOnly, test, path);
        }
        return PassesGood(item->TypeId, statics, test);
      });
  // Leaving the path lets the same chest appear twice side by side. With items [B, B] the second B
  // is walked like the first, since only chests still being walked count as a ring.
  path.pop_back();
  return all;
}

}  // namespace

std::shared_ptr<const RewardChestType> FindRewardChest(int32_t id,
                                                       const IStaticDataService& statics) {
  const auto data = statics.Data();
  return data && data->UserRewardChests
             ? data->UserRewardChests->Find(static_cast<RewardChestTypeId>(id))
             : nullptr;
}

bool AllChestGoodsAre(const RewardChestType& chest, const IStaticDataService& statics,
                      bool staticOnly, bool (*test)(const InventoryItemType&)) {
  std::vector<RewardChestTypeId> path;
  return AllGoods(chest, statics, staticOnly, test, path);
}

bool RewardItemViewModel::AllItemsAreKeys(const RewardChestType& chest,
                                          const IStaticDataService& statics) {
  return AllChestGoodsAre(chest, statics, true,
                          [](const InventoryItemType& item) { return item.IsKey(); });
}

// Writes every property except InventoryItem, which keeps the last item it was given.
void RewardItemViewModel::ShowEmpty() {
  RewardTypeId.Set(static_cast<int32_t>(RewardType::Chest));
  ChestTypeId.Set(0);
  RewardCount.Set(0);
  Tooltip.Set(DescriptionTooltipData());
}

void RewardItemViewModel::Set(const int32_t& rewardChestTypeId) {
  const auto id = static_cast<RewardChestTypeId>(rewardChestTypeId);
  const auto chest = FindChest(id, *_static);
  if (!chest) {
    RewardItemLog().Warn(
        base::Format("Reward chest type {0} is not in the static data.", rewardChestTypeId));
    ShowEmpty();
    return;
  }
  // Cleared up front, so a cell shown as a chest has count 0; only a single good sets a real count
  // further down.
  RewardCount.Set(0);
  const RewardChestPackageInfo* first =
      chest->Packages && !chest->Packages->empty() ? chest->Packages->front().get() : nullptr;
  // Only the first package counts, and it must hold exactly one item. With two items `item` stays
  // null and the cell shows the chest.
  const RewardChestItemInfo* item =
      first && first->Items && first->Items->size() == 1 ? first->Items->front().get() : nullptr;
  // `item` is tested first because the lookup dereferences it. A static chest with one key stays a
  // chest, and so does one whose good is not found.
  const auto good = item && chest->IsStatic && !AllItemsAreKeys(*chest, *_static)
                        ? BankItemTypeIdExtensions::AsType(item->TypeId, *_static)
                        : nullptr;
  if (!good) {
    RewardTypeId.Set(static_cast<int32_t>(RewardType::Chest));
    ChestTypeId.Set(rewardChestTypeId);
    Tooltip.Set(DescriptionTooltipData(Text(chest->Name, *_localization),
                                       Text(chest->Description, *_localization)));
    return;
  }
  // A good is found only through `item`, so `item` is not null here. A static chest with one
  // non-key good of count 5 shows 5.
  RewardCount.Set(item->Count);
  if (good->InventoryData) {
    // The type may be null. The cell then still shows the item by its id, with an empty name and
    // description.
    const auto type = good->InventoryRepresentation(*_static);
    const auto typeId = static_cast<int32_t>(good->InventoryData->ItemTypeId);
    InventoryItem->Set(typeId);
    RewardTypeId.Set(static_cast<int32_t>(RewardType::InventoryItem));
    const std::string description = type ? Text(type->Description, *_localization) : std::string();
    Tooltip.Set(DescriptionTooltipData(
        typeId, type ? Text(type->Name, *_localization) : std::string(), {description}));
  } else if (good->ResourcesData) {
    RewardTypeId.Set(static_cast<int32_t>(RewardType::Resources));
    Tooltip.Set(DescriptionTooltipData(Text(good->Name, *_localization),
                                       Text(good->Description, *_localization)));
  } else {
    // An effect keeps the kind shown before and has no tooltip.
    Tooltip.Set(DescriptionTooltipData());
  }
}

}  // namespace game
