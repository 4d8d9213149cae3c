#pragma once

// The view model of "AlertPopup": the navigation's title and text, up to three button slots
// filled from its button set (the slot's text override, else the button's localised default)
// and the close control. A press closes the popup (unless it is the navigation's
// IgnoreCloseOnClickDialogButton) and then reports the button, so the handler may open the next
// popup. Main thread.

#include <optional>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/command.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"

namespace game {

class AlertPopupViewModel final : public core::WindowSimpleViewModel<AlertPopupNavigation> {
 public:
  core::StringProperty Title;
  core::StringProperty Description;
  core::StringProperty FirstButtonText;
  core::StringProperty SecondButtonText;
  core::StringProperty ThirdButtonText;
  core::BoolProperty IsCancellable;

  VIEW_MODEL(AlertPopupViewModel, core::WindowSimpleViewModel<AlertPopupNavigation>,
             VM_FIELD(Title), VM_FIELD(Description), VM_FIELD(FirstButtonText),
             VM_FIELD(SecondButtonText), VM_FIELD(ThirdButtonText), VM_FIELD(IsCancellable),
             VM_COMMAND(OnFirstButtonClick), VM_COMMAND(OnSecondButtonClick),
             VM_COMMAND(OnThirdButtonClick), VM_COMMAND(OnCloseButtonClick))

 protected:
  void OnEnabled() override;

 private:
  void OnFirstButtonClick() { PressSlot(0); }
  void OnSecondButtonClick() { PressSlot(1); }
  void OnThirdButtonClick() { PressSlot(2); }
  // A press of None while cancellable; nothing otherwise.
  void OnCloseButtonClick();

  void PressSlot(size_t slot);
  void Press(DialogButton button);

  std::vector<DialogButton> _buttons;  // the current buttons, in slot order
  std::optional<DialogButton> _ignoreCloseOnClickDialogButton;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
