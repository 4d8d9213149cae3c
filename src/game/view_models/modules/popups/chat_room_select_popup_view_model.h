#pragma once

// The list of chat rooms of the current room's kind: one row per joinable room, the current one
// marked, full rooms marked for the player (moderators may enter one step fuller). Picking a row
// chooses its room; applying moves the player there (the room stored as current when the move
// starts, the old one put back if the server refuses) and closes the popup.

#include <optional>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/string_property.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/chat/chat_room_descriptor.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/chat/room_select_item.h"
#include "game/view_models/modules/popups/navigation/chat_room_select_popup_navigation.h"

namespace game {

class ChatRoomSelectPopupViewModel final
    : public WindowGameplayRefreshableViewModel<ChatRoomSelectPopupNavigation> {
 public:
  static constexpr const char* ChatRoomSelectTitleKey = "l10n:chat-change-room-popup/header#title";

  core::StringProperty Title;
  core::Collection<RoomSelectItem> Items;

  VIEW_MODEL(ChatRoomSelectPopupViewModel,
             WindowGameplayRefreshableViewModel<ChatRoomSelectPopupNavigation>, VM_FIELD(Title),
             VM_FIELD(Items), VM_COMMAND(ApplyChangeRoom))

  void ApplyChangeRoom();

  // The room picked so far; the navigation's room until a row is pressed.
  const std::optional<RoomId>& ChosenRoom() const noexcept { return _chosenRoom; }

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void SelectRoom(const ChatRoomDescriptor& descriptor);

  std::optional<RoomId> _chosenRoom;
};

}  // namespace game
