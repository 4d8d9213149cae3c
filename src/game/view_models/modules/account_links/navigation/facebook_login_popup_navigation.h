#pragma once

// The Facebook account choice: the window "FacebookLoginPopup" on the Popups layer, with the
// Facebook login data, the note of the game account bound to that Facebook user (may be none)
// and an action the opener runs after a forced link (may be none).

#include <functional>
#include <memory>
#include <utility>

#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/login/explicit_login_data.h"

namespace game {

class FacebookLoginPopupNavigation final
    : public core::PopupNavigation<FacebookLoginPopupNavigation> {
 public:
  FacebookLoginPopupNavigation(ExplicitLoginData data, std::shared_ptr<const UserNote> note,
                               std::function<void()> updateFacebookStatus)
      : PopupNavigation("FacebookLoginPopup"),
        _data(std::move(data)),
        _note(std::move(note)),
        _updateFacebookStatus(std::move(updateFacebookStatus)) {}

  const ExplicitLoginData& ReloginData() const noexcept { return _data; }
  const std::shared_ptr<const UserNote>& BoundUserNote() const noexcept { return _note; }
  const std::function<void()>& UpdateFacebookStatus() const noexcept {
    return _updateFacebookStatus;
  }

 private:
  ExplicitLoginData _data;
  std::shared_ptr<const UserNote> _note;
  std::function<void()> _updateFacebookStatus;
};

}  // namespace game
