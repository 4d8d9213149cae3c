#pragma once

// The alliance info edit popup: the description, the new-members switch and the minimum member
// level, edited in the view. Applying checks the input (not empty, no profanity, level not below
// the static minimum), sends only a real change with the alliance configuration command, closes
// when the command starts, and runs the navigation's apply handler when the server has taken it.

#include <cstdint>

#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/common/profanity/profanity_filter_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/popups/navigation/alliance_info_edit_popup_navigation.h"

namespace game {

// Which input check failed.
enum class AttentionState : int32_t {
  None = 0,
  DescriptionInappropriate = 1,
  DescriptionEmpty = 2,
  MinLevelLow = 3,
};

class AllianceInfoEditPopupViewModel final
    : public core::WindowSimpleViewModel<AllianceInfoEditPopupNavigation> {
 public:
  static constexpr const char* AttentionFieldIsEmpty =
      "l10n:alliance-form/create-tab/body/left/input-field/alliance-title/field-empty#label";
  // The first letter of "сontent" is the Cyrillic U+0441, as in the text tables. One literal,
  // so that the key reads as the tables hold it.
  // clang-format off
  static constexpr const char* AttentionTitleInappropriateContent =
      "l10n:alliance-form/create-tab/body/left/input-field/alliance-title/inappropriate-сontent#label";
  // clang-format on
  // {0} the lowest allowed level.
  static constexpr const char* AttentionMinLevel =
      "l10n:alliance-form/create-tab/body/left/input-field/min-level-low#label";

  core::StringProperty Description;  // edited in the view
  core::StringProperty AttentionText;
  core::IntProperty State;          // an AttentionState
  core::IntProperty MinLevel;       // edited in the view
  core::BoolProperty IsStatusOpen;  // edited in the view

  VIEW_MODEL(AllianceInfoEditPopupViewModel,
             core::WindowSimpleViewModel<AllianceInfoEditPopupNavigation>, VM_FIELD(Description),
             VM_FIELD(AttentionText), VM_FIELD(State), VM_FIELD(MinLevel), VM_FIELD(IsStatusOpen),
             VM_COMMAND(OnStatusOpen), VM_COMMAND(OnStatusClose), VM_COMMAND(OnApply),
             VM_COMMAND(OnAttentionReset))

  void OnStatusOpen() { IsStatusOpen.Set(true); }
  void OnStatusClose() { IsStatusOpen.Set(false); }
  // Checks the input; a failed check shows its message, a passing one sends a change or closes.
  void OnApply();
  void OnAttentionReset();

 protected:
  void OnEnabled() override;

 private:
  // Sets State and AttentionText of the first failed check; false when all pass.
  bool FailsCheck();

  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
  core::Dep<IProfanityFilterService> _profanityFilter =
      core::PullRequired<IProfanityFilterService>();
};

}  // namespace game
