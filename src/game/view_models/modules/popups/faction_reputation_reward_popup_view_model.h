#pragma once

// The faction reputation reward popup: the title reached and its stars, the rows of the title's
// reward and the merged rows of the stars' rewards, blueprints the claim taught marked as learnt;
// the vault button leads to the bank's storage. Filled once per enabling.

#include <cstdint>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"
#include "game/view_models/modules/popups/navigation/faction_reputation_reward_popup_navigation.h"

namespace game {

class FactionReputationRewardPopupViewModel final
    : public core::WindowSimpleViewModel<FactionReputationRewardPopupNavigation> {
 public:
  // {0} the title's member name in lower case.
  static constexpr const char* RankNameKey = "l10n:factions/factions-achievement?id={0}#label";

  core::StringProperty FactionTitle;
  core::IntProperty Stars;
  core::Collection<BankItemViewModel> TitleRewards;
  core::Collection<BankItemViewModel> StarsRewards;
  core::BoolProperty ShowRewardsScroll;
  core::BoolProperty IsStarsRewardsEmpty;

  VIEW_MODEL(FactionReputationRewardPopupViewModel,
             core::WindowSimpleViewModel<FactionReputationRewardPopupNavigation>,
             VM_FIELD(FactionTitle), VM_FIELD(Stars), VM_FIELD(TitleRewards),
             VM_FIELD(StarsRewards), VM_FIELD(ShowRewardsScroll), VM_FIELD(IsStarsRewardsEmpty),
             VM_COMMAND(OnVaultClick))

  // Closes the popup, then opens the bank at its storage.
  void OnVaultClick();

 protected:
  void OnEnabled() override;

 private:
  // The star rows that fit without scrolling.
  static constexpr int32_t _minRewardForShowScroll = 4;

  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
