#pragma once

// The generic in-game dialog: the window "AlertPopup" on the AlertPopups layer, with a title, a
// text and up to three buttons of a DialogButton set, and one click handler told which button
// was pressed. Texts are shown unchanged (callers localise them). Fill it, set at most one
// handler (IfClick or When), then Open.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/view_models/common/dialog_button.h"

namespace game {

class AlertPopupNavigation final : public core::PopupNavigation<AlertPopupNavigation> {
 public:
  using ClickHandler = std::function<void(AlertPopupNavigation&, DialogButton)>;

  AlertPopupNavigation() : PopupNavigation("AlertPopup", core::LayerId::AlertPopups) {}

  // Runs `action` on this navigation (a reusable preset) and returns it.
  template <class Action>
  AlertPopupNavigation& With(Action&& action) {
    std::forward<Action>(action)(*this);
    return *this;
  }

  // Stores the click handler; a second one is InvalidOperationException "Click handler already
  // set" and the first is kept.
  AlertPopupNavigation& IfClick(ClickHandler handler) {
    if (_onClick) throw base::InvalidOperationException("Click handler already set");
    _onClick = std::move(handler);
    return *this;
  }

  // A click handler that runs `then` for `button` only (taken through IfClick).
  AlertPopupNavigation& When(DialogButton button, std::function<void()> then) {
    return IfClick([button, then = std::move(then)](AlertPopupNavigation&, DialogButton pressed) {
      if (pressed == button) then();
    });
  }

  // Reports a press to the handler, if any. Main thread.
  void Click(DialogButton result) {
    if (_onClick) _onClick(*this, result);
  }

  std::optional<std::string> Title;
  std::optional<std::string> Description;
  // Null keeps the slot's button's default text.
  std::optional<std::string> FirstButtonText;
  std::optional<std::string> SecondButtonText;
  std::optional<std::string> ThirdButtonText;
  bool IsCancellable = true;
  DialogButton Buttons = DialogButton::Ok;
  // A button whose click leaves the popup open.
  std::optional<DialogButton> IgnoreCloseOnClickDialogButton;

 private:
  ClickHandler _onClick;
};

}  // namespace game
