/*
 * Both commands edit the chat under a guard limited to an inner block and report success and
 * finish only after that block, so observers are not called inside this guard's scope.
 */
#include "game/models/gameplay/modules/chat/commands/mark_chat_messages_read_cmds.h"

#include "game/models/gameplay/modules/chat/chat_wrapper.h"

namespace game {

void MarkChatMessageReadCmd::Start() {
  Notifier().OnStarting();
  {
    auto guard = _models->EditOrUseCurrent();
    guard.Model()->Chat().MarkMessageAsRead(_roomId, _messageId);
  }
  Notifier().OnOk();
  Notifier().OnFinished();
}

void MarkChatMessagesReadCmd::Start() {
  Notifier().OnStarting();
  {
    auto guard = _models->EditOrUseCurrent();
    ChatWrapper& chat = guard.Model()->Chat();
    chat.MarkAllMessagesAsRead(_roomId);
    chat.OnChanged.Enqueue();
  }
  Notifier().OnOk();
  Notifier().OnFinished();
}

}  // namespace game
