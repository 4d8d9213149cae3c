/*
 * Copies the navigation's texts into the popup and maps its buttons to three slots. Enabling
 * rebuilds the button list, and a press looks its slot up in that list, so text and action of a
 * slot agree. A press ends in the navigation's handler.
 */
#include "game/view_models/modules/popups/error_popup_view_model.h"

#include <optional>
#include <string>

#include "game/view_models/modules/popups/dialog_slots.h"
#include "logging/log_manager.h"

namespace game {

void ErrorPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to show
  Title.Set(navigation->Title);
  Description.Set(navigation->Description);
  ErrorInfo.Set(navigation->ErrorInfo);
  ErrorSource.Set(navigation->ErrorSource);
  UserInfo.Set(navigation->UserInfo);
  _buttons = DialogButtonExtensions::Separate(navigation->Buttons);
  core::StringProperty* slots[] = {&FirstButtonText, &SecondButtonText, &ThirdButtonText};
  for (size_t i = 0; i < std::size(slots); ++i) {
    // No override is passed, so a used slot gets its button's default text and an unused one an
    // empty text.
    slots[i]->Set(DialogSlotText(_buttons, i, std::nullopt, *_localization));
  }
  HasCloseButton.Set(navigation->HasCloseButton);
}

void ErrorPopupViewModel::OnDisabled() {
  IsFirstButtonDisabled.Set(false);
  IsSecondButtonDisabled.Set(false);
  IsThirdButtonDisabled.Set(false);
  WindowSimpleViewModel::OnDisabled();
}

void ErrorPopupViewModel::PressSlot(size_t slot) {
  if (slot >= _buttons.size()) {
    static logging::ILog& log = logging::LogManager::GetLogger("ErrorPopupViewModel");
    log.WarnFormat("Slot {0} holds no button: press ignored", slot + 1);
    return;
  }
  // Copied before closing or calling the handler, since a new opening would rebuild the button
  // list.
  const DialogButton button = _buttons[slot];
  const auto navigation = Navigation();  // the handler may hand the window a new one
  if (!navigation) return;
  if (button == DialogButton::Report) {
    _urlService->OpenUrl(_localization->Localize(DiscordKey));
  } else if (navigation->IsOpened()) {
    // Closed before the handler runs, so a window it opens is not closed by this press.
    navigation->Close();
  }
  navigation->Click(button);
}

}  // namespace game
