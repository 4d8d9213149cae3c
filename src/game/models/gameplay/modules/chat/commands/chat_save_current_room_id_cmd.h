#pragma once

// Stores the room the chat window shows (or none) as the chat model's current room, and queues
// its OnDescriptorsChanged.

#include <optional>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/chat/room_id.h"

namespace game {

class ChatSaveCurrentRoomIdCmd final : public core::WrapperLogicCmd<> {
 public:
  explicit ChatSaveCurrentRoomIdCmd(std::optional<RoomId> roomId)
      : WrapperLogicCmd("ChatSaveCurrentRoomIdCmd"), _roomId(roomId) {}

 protected:
  void Start() override;

 private:
  std::optional<RoomId> _roomId;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
