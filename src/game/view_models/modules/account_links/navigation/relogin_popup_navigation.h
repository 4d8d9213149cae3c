#pragma once

// The offer to restart into the game account an outside identity is bound to: the window
// "ReloginPopup" on the Popups layer, with the login data of that identity (Facebook or Apple
// credentials) and the cached note of the bound account, which may be none.

#include <memory>
#include <utility>

#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/login/explicit_login_data.h"

namespace game {

class ReloginPopupNavigation final : public core::PopupNavigation<ReloginPopupNavigation> {
 public:
  ReloginPopupNavigation(ExplicitLoginData data, std::shared_ptr<const UserNote> note)
      : PopupNavigation("ReloginPopup"), _data(std::move(data)), _note(std::move(note)) {}

  const ExplicitLoginData& ReloginData() const noexcept { return _data; }
  const std::shared_ptr<const UserNote>& BoundUserNote() const noexcept { return _note; }

 private:
  ExplicitLoginData _data;
  std::shared_ptr<const UserNote> _note;
};

}  // namespace game
