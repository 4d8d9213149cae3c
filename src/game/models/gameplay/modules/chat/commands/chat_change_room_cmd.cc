/*
 * Runs a room change as two chained calls under one wrapper command. The inner command marks the
 * new room as changing before its request goes out, swaps the rooms in the model on the answer,
 * and takes the mark back on an error. The outer command then looks for message authors without
 * notes, queries those, and tells its own listeners how the change ended. It holds its guards in
 * short blocks only, released before the next command starts or a listener is called.
 */
#include "game/models/gameplay/modules/chat/commands/chat_change_room_cmd.h"

#include <optional>
#include <set>
#include <utility>

#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/alliances/commands/get_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"
#include "logging/log.h"
#include "logging/log_manager.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::ChatChangeRoomIn, ::game::ChatChangeRoomOut);

namespace game {

namespace {

logging::ILog& ChatChangeRoomLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("ChatChangeRoomCmd");
  return log;
}

// Rethrowing is the way to see the type behind an exception_ptr, so the pointer must not be null.
// Whatever is not a LogicException counts as "not deleted".
bool IsRoomDeleted(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const core::LogicException& logic) {
    return logic.Code() == static_cast<int32_t>(ErrorCodes::Chat_RoomWasDeleted);
  } catch (...) {
    return false;
  }
}

}  // namespace

ChatChangeRoomServerCmd::ChatChangeRoomServerCmd(In request) : _request(request) {
  SetServerMethod("Chat.ChangeRoom");
}

ChatChangeRoomServerCmd::In ChatChangeRoomServerCmd::OnStart() {
  auto guard = _models->EditOrUseCurrent();
  // Done before the request is handed over, so that long polls started meanwhile ask for the new
  // room too; AddRoom later joins what they brought with the answer's messages.
  guard.Model()->Chat().AddChangingRoomId(_request.NewRoomId);
  return _request;
}

ChatChangeRoomServerCmd::OkStatus ChatChangeRoomServerCmd::OnOk(const Out& output) {
  auto guard = _models->EditOrUseCurrent();
  IGameplayModel& model = *guard.Model();
  ChatWrapper& chat = model.Chat();
  UserChatWrapper* user = model.User().Chat();
  if (!output.Messages) {
    ChatChangeRoomLog().Warn(
        base::Format("The answer for {0} carries no messages: the room is joined empty.",
                     ToString(_request.NewRoomId)));
  }
  // From here to the end the steps share one edit guard, so caches, membership and the changing
  // mark are updated together. The player's chat part can be null, in which case only the caches
  // change.
  chat.AddRoom(_request.NewRoomId, output.Messages ? *output.Messages : std::vector<ChatMessage>());
  if (user) user->AddRoom(_request.NewRoomId);
  chat.RemoveRoom(_request.OldRoomId.Id);
  if (user) user->RemoveRoom(_request.OldRoomId);
  chat.RemoveChangingRoom(_request.NewRoomId);
  return OkStatus::Default;
}

void ChatChangeRoomServerCmd::OnError(const std::exception_ptr& e) {
  GameLogicCmd::OnError(e);
  auto guard = _models->EditOrUseCurrent();
  ChatWrapper& chat = guard.Model()->Chat();
  // Taken back on every error, otherwise later polls would go on asking for a room the player
  // never entered.
  chat.RemoveChangingRoom(_request.NewRoomId);
  if (IsRoomDeleted(e)) chat.RemoveDescriptor(_request.NewRoomId.Id);
}

ChatChangeRoomCmd::ChatChangeRoomCmd(RoomId oldId, RoomId newId)
    : WrapperLogicCmd("ChatChangeRoomCmd"), _oldId(oldId), _newId(newId) {}

void ChatChangeRoomCmd::Start() {
  Notifier().OnStarting();
  // The handlers hold this pointer, which keeps the wrapper alive until the server command has
  // ended.
  auto self = std::static_pointer_cast<ChatChangeRoomCmd>(shared_from_this());
  auto server = std::make_shared<ChatChangeRoomServerCmd>(
      ChatChangeRoomIn{.OldRoomId = _oldId, .NewRoomId = _newId});
  server
      ->IfOk([self](auto& done) {
        const auto& output = done.Output();
        self->LoadAuthors(output && output->Value.Messages ? *output->Value.Messages
                                                           : std::vector<ChatMessage>());
      })
      .IfError([self](auto& failed) { self->Fail(failed.Exception()); });
  server->Execute();
}

void ChatChangeRoomCmd::LoadAuthors(const std::vector<ChatMessage>& messages) {
  // Repeats are harmless, as the unknown ids come back in a set: authors 7, 7 and 9 with 9 known
  // lead to a query for 7 alone.
  std::vector<int64_t> authors;
  authors.reserve(messages.size());
  for (const auto& message : messages) authors.push_back(message.UserId);
  std::optional<std::set<int64_t>> unknown;
  {
    auto guard = _models->ReadOrUseCurrent();
    guard.Model()->UserNotes().GetUnknown(unknown, authors);
  }
  if (!unknown || unknown->empty()) {
    Succeed();
    return;
  }
  auto self = std::static_pointer_cast<ChatChangeRoomCmd>(shared_from_this());
  auto notes = std::make_shared<GetNotesCmd>();
  // The rooms have changed already: a refused query is reported by its own policy alone.
  notes->AddUserIds(std::vector<int64_t>(unknown->begin(), unknown->end()))
      .IfOk([self] { self->Succeed(); })
      .IfError([self] { self->Succeed(); });
  notes->Execute();
}

void ChatChangeRoomCmd::Succeed() {
  {
    auto guard = _models->ReadOrUseCurrent();
    // AddRoom has queued this event already; it is queued again because the authors' notes may
    // have arrived since.
    guard.Model()->Chat().OnChanged.Enqueue();
  }
  Notifier().OnOk();
  Notifier().OnFinished();
}

void ChatChangeRoomCmd::Fail(std::exception_ptr e) {
  // Stored before the listeners are called, so the exception is in place when OnError runs.
  SetException(std::move(e));
  Notifier().OnError();
  Notifier().OnFinished();
}

}  // namespace game
