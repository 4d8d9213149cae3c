#pragma once

// The reward popup: the title, the text and one bank item cell per reward of the navigation's
// claimed prize or opened chest; blueprints the claim taught are marked as learnt. Filled once per
// enabling.

#include <cstdint>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/ids/crafting/blueprint_id.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"
#include "game/view_models/modules/popups/navigation/reward_popup_navigation.h"

namespace game {

class RewardPopupViewModel final : public core::WindowSimpleViewModel<RewardPopupNavigation> {
 public:
  // The cells that fit without scrolling.
  static constexpr int32_t SimpleViewItemsCount = 4;

  core::StringProperty Title;
  core::StringProperty Description;
  core::BoolProperty ShowScrollView;
  core::Collection<BankItemViewModel> Items;

  VIEW_MODEL(RewardPopupViewModel, core::WindowSimpleViewModel<RewardPopupNavigation>,
             VM_FIELD(Title), VM_FIELD(Description), VM_FIELD(ShowScrollView), VM_FIELD(Items))

  // One cell per roll of the chest, in order; a blueprint is marked learnt by IsBlueprintLearned.
  std::vector<BankItemViewModel::SettableData> GetRewardItems(const OpenedRewardChest& chest) const;
  // The good is a blueprint whose id the navigation's learnt list holds.
  bool IsBlueprintLearned(const BankItemType* itemType) const;

 protected:
  void OnEnabled() override;

 private:
  std::optional<std::vector<BlueprintId>> _result;
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
