/*
 * Fills the preview popup from its navigation and the chest type that the navigation names in
 * static data. Null packages are dropped first and everything after works on that filtered list,
 * so the primary package is the first one present, not necessarily the first entry. Item rows and
 * draw counts both come from this one list, which keeps them in step.
 */
#include "game/view_models/modules/popups/chest_reward_preview_view_model.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"

namespace game {
namespace {

void AppendPreviewPackageRows(const RewardChestPackageInfo& package, bool asPrimary,
                              std::vector<BankItemViewModel::SettableData>& rows) {
  // A package without items adds no row, yet its rolls still count in the totals.
  if (!package.Items) return;
  for (const auto& item : *package.Items) {
    if (!item) continue;
    BankItemViewModel::SettableData row;
    row.BankItemTypeId = item->TypeId;
    row.Count = item->Count;
    row.IsPrimary = asPrimary;
    rows.push_back(row);
  }
}

}  // namespace

void ChestRewardPreviewViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to show
  const std::shared_ptr<const RewardChestType> chest =
      RewardChestTypeIdExtensions::AsType(navigation->ChestTypeId, *_staticData);
  // Packages missing from a row count as none.
  std::vector<const RewardChestPackageInfo*> packages;
  if (chest->Packages) {
    for (const auto& package : *chest->Packages) {
      if (package) packages.push_back(package.get());
    }
  }
  // A single package has nothing to be set apart from, so its rows stay unmarked.
  const bool hasPrimary = packages.size() > 1;
  HasPrimary.Set(hasPrimary);

  std::vector<BankItemViewModel::SettableData> rows;
  for (size_t i = 0; i < packages.size(); ++i) {
    AppendPreviewPackageRows(*packages[i], hasPrimary && i == 0, rows);
  }
  core::CollectionSetterExtensions::Set(Items, rows);
  Title.Set(navigation->Title);
  ChestIconIndex.Set(navigation->ChestIcon);

  // Summed in 64 bits so that adding up the packages cannot overflow; the results are clamped to
  // 32 bits for display. Rolls of 2, 1 and 3 give a total of 6, shown as 2 primary and 4
  // secondary.
  int64_t totalRolls = 0;
  for (const auto* package : packages) totalRolls += package->RollsCount;
  const int32_t total = SaturatingToInt32(totalRolls);
  int32_t primary = 0;
  // Without a primary package the whole total counts as secondary.
  int32_t secondary = total;
  if (!hasPrimary) {
    RewardsInfo.Set(_localization->LocalizeFormat(PossibleRewardsDescriptionKey, total));
  } else {
    primary = packages.front()->RollsCount;
    secondary = SaturatingToInt32(totalRolls - primary);
    NumberOfPrimaryRolls.Set(primary);
    RewardsInfo.Set(_localization->LocalizeFormat(PossibleQualityReward, primary, secondary));
  }
  NumberOfSecondaryRolls.Set(secondary);
}

}  // namespace game
