#pragma once

// The chest reward preview popup: one bank item row per item that the navigation's reward chest
// type can give, and its draw counts. With more than one package the first one is the primary
// package: its rows come first, marked primary, and its draws are counted apart. Filled once per
// enabling; a chest type missing from static data fails the enabling with the lookup's
// LogicException.

#include <cstdint>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"
#include "game/view_models/modules/popups/chest_reward_preview_popup_navigation.h"

namespace game {

class ChestRewardPreviewViewModel final
    : public core::WindowSimpleViewModel<ChestRewardPreviewPopupNavigation> {
 public:
  // {0} the draws of all packages.
  static constexpr const char* PossibleRewardsDescriptionKey =
      "l10n:rewards-preview-popup/possible-rewards#label";
  // {0} the primary package's draws, {1} the other packages' draws.
  static constexpr const char* PossibleQualityReward =
      "l10n:rewards-preview-popup/possible-quality-rewards#label";

  core::StringProperty Title;
  core::IntProperty ChestIconIndex;
  core::Collection<BankItemViewModel> Items;
  core::BoolProperty HasPrimary;
  core::StringProperty RewardsInfo;
  core::IntProperty NumberOfPrimaryRolls;  // set only when HasPrimary
  core::IntProperty NumberOfSecondaryRolls;

  VIEW_MODEL(ChestRewardPreviewViewModel,
             core::WindowSimpleViewModel<ChestRewardPreviewPopupNavigation>, VM_FIELD(Title),
             VM_FIELD(ChestIconIndex), VM_FIELD(Items), VM_FIELD(HasPrimary), VM_FIELD(RewardsInfo),
             VM_FIELD(NumberOfPrimaryRolls), VM_FIELD(NumberOfSecondaryRolls))

 protected:
  void OnEnabled() override;

 private:
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
