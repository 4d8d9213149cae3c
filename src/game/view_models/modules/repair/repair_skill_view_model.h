#pragma once

// One repair skill line of the workshop: the skill of a repair category (armour, non-metal or
// metal weapons) with its experience, level and tooltip, selected while an item of that category
// lies in the workshop's item slot. Refreshed by the player's skill changes. Main thread.

#include <memory>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class RepairSkillViewModel : public RootGameplayRefreshableViewModel,
                             public core::ISettableViewModel<InventoryItemCategory> {
 public:
  static constexpr const char* LevelLocalizationKey =
      "l10n:crafting/blueprint-level/required-level#label";
  static constexpr const char* SkillNameLocalizationKey =
      "l10n:workshop/skill-names?category={0}#label";
  static constexpr const char* SkillDescriptionLocalizationKey =
      "l10n:workshop/skill-descriptions?category={0}#label";

  // The category's value minus 1: armour 0, non-metal weapons 1, metal weapons 2.
  core::IntProperty SkillType;
  core::DoubleProperty CurrentExperience;
  // The experience that completes the current level; 0 without a level row.
  core::DoubleProperty ExperienceForNextLevel;
  core::StringProperty Level;
  core::BoolProperty IsSelected;
  core::BoolProperty IsMaxLevel;
  core::Property<DescriptionTooltipData> Tooltip;

  VIEW_MODEL(RepairSkillViewModel, RootGameplayRefreshableViewModel, VM_FIELD(SkillType),
             VM_FIELD(CurrentExperience), VM_FIELD(ExperienceForNextLevel), VM_FIELD(Level),
             VM_FIELD(IsSelected), VM_FIELD(IsMaxLevel), VM_FIELD(Tooltip), VM_COMMAND(OnClick))

  RepairSkillViewModel() = default;

  // Keeps the category (the collection setter's call).
  void Set(const InventoryItemCategory& value) override { _itemCategory = value; }
  InventoryItemCategory Category() const noexcept { return _itemCategory; }
  // Selected exactly when `category` is the line's; -1 (no item or no category) selects none.
  void SetHighlighted(int32_t category);
  // Nothing: the line is shown only.
  void OnClick() {}
  // One Info line of the skill's level and experience, for diagnostic builds.
  void PrintCurrentSkill();

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  InventoryItemCategory _itemCategory = InventoryItemCategory::Armor;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _model =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
