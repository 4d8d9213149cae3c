#pragma once

// The view model of "ErrorPopup": the navigation's texts and up to three button slots with the
// buttons' localised default texts. A press of Report opens the community page and leaves the
// popup open; any other press closes it while it is open. Either way the button is then reported
// to the navigation's handler. The close control is the inherited Close, which reports nothing.
// Main thread.

#include <string_view>
#include <vector>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/command.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/common/error_popup_navigation.h"
#include "game/view_models/common/url_service.h"

namespace game {

class ErrorPopupViewModel final : public core::WindowSimpleViewModel<ErrorPopupNavigation> {
 public:
  // The key whose text is the community page's address.
  static constexpr std::string_view DiscordKey = "l10n:settings-form/about-tab/discord#url";

  core::StringProperty Title;
  core::StringProperty Description;
  core::StringProperty ErrorInfo;
  core::StringProperty ErrorSource;
  core::StringProperty UserInfo;
  core::StringProperty FirstButtonText;
  core::StringProperty SecondButtonText;
  core::StringProperty ThirdButtonText;
  core::BoolProperty IsFirstButtonDisabled;
  core::BoolProperty IsSecondButtonDisabled;
  core::BoolProperty IsThirdButtonDisabled;
  core::BoolProperty HasCloseButton;

  VIEW_MODEL(ErrorPopupViewModel, core::WindowSimpleViewModel<ErrorPopupNavigation>,
             VM_FIELD(Title), VM_FIELD(Description), VM_FIELD(ErrorInfo), VM_FIELD(ErrorSource),
             VM_FIELD(UserInfo), VM_FIELD(FirstButtonText), VM_FIELD(SecondButtonText),
             VM_FIELD(ThirdButtonText), VM_FIELD(IsFirstButtonDisabled),
             VM_FIELD(IsSecondButtonDisabled), VM_FIELD(IsThirdButtonDisabled),
             VM_FIELD(HasCloseButton), VM_COMMAND(OnFirstButtonClick),
             VM_COMMAND(OnSecondButtonClick), VM_COMMAND(OnThirdButtonClick))

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnFirstButtonClick() { PressSlot(0); }
  void OnSecondButtonClick() { PressSlot(1); }
  void OnThirdButtonClick() { PressSlot(2); }

  void PressSlot(size_t slot);

  std::vector<DialogButton> _buttons;  // the current buttons, in slot order
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IUrlService> _urlService = core::PullRequired<IUrlService>();
};

}  // namespace game
