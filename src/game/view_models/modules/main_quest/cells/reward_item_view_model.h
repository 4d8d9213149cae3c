#pragma once

// One reward chest type as a cell: as the chest, or, for a static chest whose first package holds
// a single good that is not a key, as that good with its count (an inventory item or an amount of
// currency). The main quest window's and the weekly loyalty program's rewards show it. Main
// thread.

#include <cstdint>
#include <memory>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/inventory/inventory_item_view_model.h"

namespace game {

struct InventoryItemType;
struct RewardChestType;

// The reward chest type of the id; null when the static data lacks it.
std::shared_ptr<const RewardChestType> FindRewardChest(int32_t id,
                                                       const IStaticDataService& statics);

// Whether every good of the chest's first package passes `test` (its inventory item type; a good
// without one fails), a nested chest passing when all of its goods do. False for a chest without
// packages, for one that is not static when `staticOnly`, and for a chest met again on its own
// path (static data naming chests in a ring).
bool AllChestGoodsAre(const RewardChestType& chest, const IStaticDataService& statics,
                      bool staticOnly, bool (*test)(const InventoryItemType&));

class RewardItemViewModel final : public core::RootSimpleViewModel,
                                  public core::ISettableViewModel<int32_t> {
 public:
  enum class RewardType : int32_t {
    Chest = 0,
    InventoryItem = 1,
    Resources = 2,
  };

  core::IntProperty RewardTypeId;  // a RewardType
  core::IntProperty ChestTypeId;
  std::shared_ptr<InventoryItemViewModel> InventoryItem =
      std::make_shared<InventoryItemViewModel>();
  core::IntProperty RewardCount;
  core::Property<DescriptionTooltipData> Tooltip;

  VIEW_MODEL(RewardItemViewModel, core::RootSimpleViewModel, VM_FIELD(RewardTypeId),
             VM_FIELD(ChestTypeId), VM_FIELD(InventoryItem), VM_FIELD(RewardCount),
             VM_FIELD(Tooltip))

  // A chest type the static data lacks shows an empty cell (type 0, no tooltip) with one warning.
  void Set(const int32_t& rewardChestTypeId) override;

  // Whether every good of the static chest's first package is a key, a nested chest counting as
  // one when all of its goods are. False for a chest that is not static or has no packages, and
  // for a chest met again on its own path (static data naming chests in a ring).
  static bool AllItemsAreKeys(const RewardChestType& chest, const IStaticDataService& statics);

 private:
  void ShowEmpty();

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
