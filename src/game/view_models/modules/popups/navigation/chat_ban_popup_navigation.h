#pragma once

// A chat moderator's ban of a message's author: the popup "ChatBanPopup" on the Popups layer,
// made with the author's public record; the block handler runs when the server reports the ban
// done.

#include <functional>
#include <utility>

#include "base/exceptions.h"
#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/modules/alliances/user_note.h"

namespace game {

class ChatBanPopupNavigation final : public core::PopupNavigation<ChatBanPopupNavigation> {
 public:
  explicit ChatBanPopupNavigation(::game::UserNote userNote)
      : PopupNavigation("ChatBanPopup", core::LayerId::Popups), UserNote(std::move(userNote)) {}

  // A second handler is InvalidOperationException "Click handler already set"; the first stays.
  ChatBanPopupNavigation& IfBlock(std::function<void()> handler) {
    if (_onBlock) throw base::InvalidOperationException("Click handler already set");
    _onBlock = std::move(handler);
    return *this;
  }

  // Runs the block handler, if any.
  void Block() {
    if (_onBlock) _onBlock();
  }

  ::game::UserNote UserNote;

 private:
  std::function<void()> _onBlock;
};

}  // namespace game
