#pragma once

// The daily quests' rewards popup: one bank item row per roll of each opened chest, chest by
// chest, under a fixed title and description. Filled once per enabling.

#include <optional>
#include <string>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/modules/bank/bank_item_view_model.h"
#include "game/view_models/modules/popups/navigation/daily_quests_rewards_popup_navigation.h"

namespace game {

class DailyQuestsRewardsPopupViewModel final
    : public core::WindowSimpleViewModel<DailyQuestsRewardsPopupNavigation> {
 public:
  static constexpr const char* DailyQuestRewardTitle =
      "l10n:rewards-popup/daily-quest-rewards#title";
  static constexpr const char* DailyQuestRewardDescription =
      "l10n:rewards-popup/daily-quest-rewards#description";

  core::Collection<BankItemViewModel> Items;
  core::StringProperty Title;
  core::StringProperty Description;

  VIEW_MODEL(DailyQuestsRewardsPopupViewModel,
             core::WindowSimpleViewModel<DailyQuestsRewardsPopupNavigation>, VM_FIELD(Items),
             VM_FIELD(Title), VM_FIELD(Description))

 protected:
  void OnEnabled() override;

 private:
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
