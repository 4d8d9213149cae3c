#pragma once

// The chat's read marks, kept on the client only. MarkChatMessageReadCmd marks one message of a
// room read and queues nothing; MarkChatMessagesReadCmd marks every message of a room read and
// queues the chat's OnChanged, also for a room that is not cached.

#include <cstdint>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

class MarkChatMessageReadCmd final : public core::WrapperLogicCmd<> {
 public:
  MarkChatMessageReadCmd(int64_t roomId, int64_t messageId)
      : WrapperLogicCmd("MarkRoomMessageReadCmd"), _roomId(roomId), _messageId(messageId) {}

 protected:
  void Start() override;

 private:
  int64_t _roomId;
  int64_t _messageId;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

class MarkChatMessagesReadCmd final : public core::WrapperLogicCmd<> {
 public:
  explicit MarkChatMessagesReadCmd(int64_t roomId)
      : WrapperLogicCmd("MarkRoomMessagesReadCmd"), _roomId(roomId) {}

 protected:
  void Start() override;

 private:
  int64_t _roomId;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
