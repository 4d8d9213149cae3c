#pragma once

// The view model of the faction achievement tooltip window: the achievement's name and, until its
// last level is reached, what the current level asks, the progress towards it and the level's
// rewards (a static chest shown as its contents, other chests left out); at the last level only
// the name and the maximum-level text. Filled once when enabled; an achievement or faction the
// player lacks shows empty texts.

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/reward_simple_item_view_model.h"
#include "game/view_models/modules/factions/navigation/faction_achievement_tooltip_navigation.h"

namespace game {

class IGameplayModelReadonly;

class FactionAchievementTooltipViewModel final
    : public core::WindowSimpleViewModel<FactionAchievementTooltipNavigation> {
 public:
  // {0} the achievement type's name in lower case.
  static constexpr const char* AchievementNameKey =
      "l10n:factions-form/faction-info/achievement-item/name?id={0}#label";
  static constexpr const char* AchievementDescriptionKey =
      "l10n:factions-form/faction-info/achievement-item/description?id={0}#label";
  // {0} the level, from 1.
  static constexpr const char* AchievementLevelRequirementsKey =
      "l10n:factions-form/faction-info/achievement-item/requirements-level#label";
  // {0} the target.
  static constexpr const char* AchievementRequirementsKey =
      "l10n:factions-form/faction-info/achievement-item/requirements?id={0}#label";
  // {0} the points reached, {1} the target.
  static constexpr const char* PointsProgress = "l10n:common/progress#label";
  static constexpr const char* AchievementHasMaxLevel =
      "l10n:factions-form/faction-info/achievement-item/max-level-reached#label";

  core::Collection<RewardSimpleItemViewModel> RewardItems;
  core::BoolProperty IsMaxLevelReached;
  core::BoolProperty IsCompleted;
  core::DoubleProperty MaxPoints;
  core::DoubleProperty CurrentPoints;
  core::StringProperty Name;
  core::StringProperty Description;
  core::StringProperty Progress;
  core::StringProperty Level;
  core::StringProperty RequirementsDescription;

  VIEW_MODEL(FactionAchievementTooltipViewModel,
             core::WindowSimpleViewModel<FactionAchievementTooltipNavigation>,
             VM_FIELD(RewardItems), VM_FIELD(IsMaxLevelReached), VM_FIELD(IsCompleted),
             VM_FIELD(MaxPoints), VM_FIELD(CurrentPoints), VM_FIELD(Name), VM_FIELD(Description),
             VM_FIELD(Progress), VM_FIELD(Level), VM_FIELD(RequirementsDescription))

 protected:
  void OnEnabled() override;

 private:
  void ShowNothing();

  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _gameplay =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
