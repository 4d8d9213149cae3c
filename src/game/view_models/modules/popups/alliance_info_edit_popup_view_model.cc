/*
 * The navigation supplies the starting values, the view edits the properties, and applying
 * compares the two to decide whether a command is needed. The navigation object also identifies
 * the opening: the command's handlers keep it, so a late reply cannot act on a newer opening of
 * the same window.
 */
#include "game/view_models/modules/popups/alliance_info_edit_popup_view_model.h"

#include <memory>
#include <optional>
#include <string>

#include "game/models/gameplay/modules/alliances/commands/set_alliance_configs_cmd.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/static_data.h"

namespace game {

void AllianceInfoEditPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to show
  Description.Set(navigation->Description);
  IsStatusOpen.Set(navigation->Status != 0);
  MinLevel.Set(navigation->MinLevel);
}

void AllianceInfoEditPopupViewModel::OnAttentionReset() {
  AttentionText.Set(std::string());
  State.Set(static_cast<int32_t>(AttentionState::None));
}

// Checks run in a fixed order and stop at the first failure, so one message is shown at a time.
// The emptiness test must come first because the profanity test dereferences the optional.
bool AllianceInfoEditPopupViewModel::FailsCheck() {
  const std::optional<std::string>& description = Description.Value();
  if (!description || description->empty()) {
    State.Set(static_cast<int32_t>(AttentionState::DescriptionEmpty));
    AttentionText.SetLocalizedValue(std::optional<std::string>(AttentionFieldIsEmpty));
    return true;
  }
  if (_profanityFilter->Censored(std::string_view(*description), 0)) {
    State.Set(static_cast<int32_t>(AttentionState::DescriptionInappropriate));
    AttentionText.SetLocalizedValue(std::optional<std::string>(AttentionTitleInappropriateContent));
    return true;
  }
  // Without the alliance section there is no minimum of the game's: the server judges.
  const auto data = _staticData->Data();
  // With a minimum of 5, level 4 fails and 5 passes; a fallback of 0 lets any non-negative level
  // through.
  const int32_t minimum = data && data->Alliance ? data->Alliance->MinLevel : 0;
  if (MinLevel.Value() < minimum) {
    State.Set(static_cast<int32_t>(AttentionState::MinLevelLow));
    AttentionText.SetLocalizedValue(AttentionMinLevel, minimum);
    return true;
  }
  return false;
}

void AllianceInfoEditPopupViewModel::OnApply() {
  const auto& navigation = Navigation();
  if (!navigation) return;
  // Runs before the comparison below, so even untouched values are refused if they fail a check.
  if (FailsCheck()) return;
  const std::string description = Description.Value().value_or(std::string());
  const bool open = IsStatusOpen.Value();
  const int32_t level = MinLevel.Value();
  // Status is compared as open or closed, not by number: a Status of 2 with the switch still on is
  // no change.
  const bool changed = description != navigation->Description ||
                       open != (navigation->Status != 0) || level != navigation->MinLevel;
  if (!changed) {
    Close();
    return;
  }
  auto cmd = std::make_shared<SetAllianceConfigsCmd>();
  cmd->SetDescription(description).SetNewMembersEnabled(open).SetRequiredMemberLevel(level);
  auto weak = WeakFrom(this);
  cmd->IfStarting([weak, navigation](auto&) {
       // Only the opening that sent the change, and only while it is still on screen.
       auto self = weak.lock();
       if (!self || self->Navigation() != navigation) return;
       if (navigation->IsClosed() || navigation->IsCancelled()) return;
       // Closing needs the view model, but the success handler holds just the navigation, so Apply
       // still runs when the popup is already gone.
       self->Close();
     })
      .IfOk([navigation](auto&) { navigation->Apply(); });
  cmd->Execute();
}

}  // namespace game
