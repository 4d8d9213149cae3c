#pragma once

// The chat form's room view: the lists of the player's map, regional and alliance rooms all kept
// filled, the one of the shown room enabled; the player's bans asked for at each opening and the
// shown room saved at closing. Main thread.

#include <optional>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/view_models/modules/chat/chat_room_view_model.h"

namespace game {

class ChatViewModel final : public ChatRoomViewModel {
 public:
  VIEW_MODEL(ChatViewModel, ChatRoomViewModel)

  // As the base; a new type also resets the typed message and its display.
  void Set(const ChatRoomType& type) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  std::vector<ChatMessagesData> GetChatData() override;

 private:
  std::optional<RoomId> _globalRoom;
  std::optional<RoomId> _regionalRoom;
  std::optional<RoomId> _allianceRoom;
};

}  // namespace game
