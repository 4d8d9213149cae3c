#pragma once

// Moves the player from one chat room to another ("Chat.ChangeRoom"), then loads the public
// records of the joined messages' authors the notes cache does not hold. While the server has not
// answered, the new room is one of the chat's changing rooms. On the answer: the new room's cache
// from its messages, the new room in the player's rooms, the old room's cache and membership gone.
// A refusal leaves the player in the old room; "room was deleted" also drops the new room's
// descriptor. Once the server's answer is applied the change succeeds: a failed notes query is
// reported by its own error policy and fails nothing, the rooms having changed.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "json/record.h"

namespace game {

struct ChatChangeRoomIn {
  RoomId OldRoomId;
  RoomId NewRoomId;

  JSON_RECORD(ChatChangeRoomIn, JF(OldRoomId, "o"), JF(NewRoomId, "n"));
};

struct ChatChangeRoomOut {
  // The joined room's recent messages, oldest first; an answer without them joins an empty room.
  std::optional<std::vector<ChatMessage>> Messages;

  JSON_RECORD(ChatChangeRoomOut, JF(Messages, "m"));
};

// The server call of a room change, with its steps on the chat model.
class ChatChangeRoomServerCmd final : public GameLogicCmd<ChatChangeRoomIn, ChatChangeRoomOut> {
 public:
  using In = ChatChangeRoomIn;
  using Out = ChatChangeRoomOut;

  explicit ChatChangeRoomServerCmd(In request);

 protected:
  In OnStart() override;
  OkStatus OnOk(const Out& output) override;
  void OnError(const std::exception_ptr& e) override;

 private:
  In _request;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

class ChatChangeRoomCmd final : public core::WrapperLogicCmd<> {
 public:
  ChatChangeRoomCmd(RoomId oldId, RoomId newId);

 protected:
  void Start() override;

 private:
  void LoadAuthors(const std::vector<ChatMessage>& messages);
  void Succeed();
  void Fail(std::exception_ptr e);

  RoomId _oldId;
  RoomId _newId;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
