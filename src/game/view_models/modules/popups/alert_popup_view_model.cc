/*
 * Opening the popup copies the navigation's content into the bound properties and splits its
 * button set into _buttons. The index in that list is the slot number, both when texts are filled
 * in and when a press is turned back into a button.
 */
#include "game/view_models/modules/popups/alert_popup_view_model.h"

#include <string>

#include "game/view_models/modules/popups/dialog_slots.h"
#include "logging/log_manager.h"

namespace game {

void AlertPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to show
  Title.Set(navigation->Title);
  Description.Set(navigation->Description);
  _buttons = DialogButtonExtensions::Separate(navigation->Buttons);
  const std::optional<std::string>* overrides[] = {
      &navigation->FirstButtonText, &navigation->SecondButtonText, &navigation->ThirdButtonText};
  core::StringProperty* slots[] = {&FirstButtonText, &SecondButtonText, &ThirdButtonText};
  for (size_t i = 0; i < std::size(slots); ++i) {
    slots[i]->Set(DialogSlotText(_buttons, i, *overrides[i], *_localization));
  }
  IsCancellable.Set(navigation->IsCancellable);
  _ignoreCloseOnClickDialogButton = navigation->IgnoreCloseOnClickDialogButton;
}

void AlertPopupViewModel::OnCloseButtonClick() {
  if (IsCancellable.Value()) Press(DialogButton::None);
}

void AlertPopupViewModel::PressSlot(size_t slot) {
  // With two buttons, a press on index 2 is logged as slot 3 and dropped.
  if (slot >= _buttons.size()) {
    static logging::ILog& log = logging::LogManager::GetLogger("AlertPopupViewModel");
    log.WarnFormat("Slot {0} holds no button: press ignored", slot + 1);
    return;
  }
  Press(_buttons[slot]);
}

void AlertPopupViewModel::Press(DialogButton button) {
  const auto navigation = Navigation();  // the handler may hand the window a new one
  if (!navigation) return;
  // An empty optional differs from every button, so without an exception set each press closes the
  // popup first.
  if (_ignoreCloseOnClickDialogButton != button) navigation->Close();
  navigation->Click(button);
}

}  // namespace game
