/*
 * Sets the room without any request of its own; the guard sits in an inner block so that it is
 * gone before success is reported.
 */
#include "game/models/gameplay/modules/chat/commands/chat_save_current_room_id_cmd.h"

#include "game/models/gameplay/modules/chat/chat_wrapper.h"

namespace game {

void ChatSaveCurrentRoomIdCmd::Start() {
  Notifier().OnStarting();
  {
    auto guard = _models->EditOrUseCurrent();
    ChatWrapper& chat = guard.Model()->Chat();
    chat.SaveCurrentRoomId(_roomId);
    chat.OnDescriptorsChanged.Enqueue();
  }
  Notifier().OnOk();
  Notifier().OnFinished();
}

}  // namespace game
