#pragma once

// One place of the ratings window's lists: the player's avatar, name, level and alliance emblem,
// the place with its title, the points, the prize of the place and the record and streak marks.
// Rows are reused by position and refilled by every Set. Main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/property.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "game/view_models/modules/alliances/alliance_logo_view_model.h"
#include "game/view_models/modules/ratings/rating_item_settable_data.h"

namespace game {

class RatingItemViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>,
                                           RatingItemSettableData> {
 public:
  using SettableData = RatingItemSettableData;
  using VisibilityAction = std::function<void(RatingItemViewModel&)>;

  static constexpr const char* JuniorTitleKey = "l10n:ratings-form/title/junior?type={0}#label";
  static constexpr const char* LevelKey = "l10n:ratings-form/list-item/level#label";
  static constexpr const char* TakePlaceInRowKey =
      "l10n:ratings-form/title-item/take-place-in-row-count#label";
  static constexpr const char* NotInRatingPlaceKey =
      "l10n:ratings-form/list-item/not-in-rating-place#label";
  static constexpr int32_t MaxRatingNumber = 1000;

  core::Trigger ScrollToItTrigger;
  std::shared_ptr<InventoryItemViewModel> IconIndex = std::make_shared<InventoryItemViewModel>();
  core::IntProperty AvatarId;
  core::IntProperty Number;
  core::StringProperty NumberString;
  core::StringProperty Name;
  core::StringProperty Level;
  core::StringProperty Title;
  core::IntProperty PointsCount;
  core::IntProperty Count;
  core::BoolProperty IsVisible{true, [this](const bool& oldValue, const bool& newValue) {
                                 OnVisibilityChanged(oldValue, newValue);
                               }};
  core::BoolProperty IsNewbie;
  core::BoolProperty IsNewRecord;
  core::BoolProperty IsCurrentUser;
  core::StringProperty TimesInRow;
  core::IntProperty RatingType;
  std::shared_ptr<AllianceLogoViewModel> UserAllianceLogo =
      std::make_shared<AllianceLogoViewModel>();
  core::StringProperty AllianceShortName;
  core::Property<DescriptionTooltipData> Tooltip;

  // The shown player; 0 for a cleared row.
  int64_t UserId = 0;

  VIEW_MODEL(RatingItemViewModel, core::RootSimpleViewModel, VM_FIELD(ScrollToItTrigger),
             VM_FIELD(IconIndex), VM_FIELD(AvatarId), VM_FIELD(Number), VM_FIELD(NumberString),
             VM_FIELD(Name), VM_FIELD(Level), VM_FIELD(Title), VM_FIELD(PointsCount),
             VM_FIELD(Count), VM_FIELD(IsVisible), VM_FIELD(IsNewbie), VM_FIELD(IsNewRecord),
             VM_FIELD(IsCurrentUser), VM_FIELD(TimesInRow), VM_FIELD(RatingType),
             VM_FIELD(UserAllianceLogo), VM_FIELD(AllianceShortName), VM_FIELD(Tooltip))

  // Fills the row from the record; a null record clears it. Either drops the visibility action.
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard, const SettableData* record);
  void Set(const core::GuardRef<IGameplayModelReadonly>& guard,
           const SettableData& record) override {
    Set(guard, &record);
  }
  // The action run with the row when the view changes IsVisible to another value.
  void IfVisibilityChanged(VisibilityAction action) { _onVisibilityChanged = std::move(action); }
  // Asks the view to scroll this row into first position.
  void ShowItAsFirst() { ScrollToItTrigger.Push(); }

  InventoryItemTypeId PrizeType() const noexcept { return _prizeType; }

 private:
  void Clear();
  void OnVisibilityChanged(bool oldValue, bool newValue);

  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  VisibilityAction _onVisibilityChanged;
  InventoryItemTypeId _prizeType = InventoryItemTypeId::Empty;
};

}  // namespace game
