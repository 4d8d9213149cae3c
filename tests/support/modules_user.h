#pragma once

// The player's model with its module wrappers over a given record, without the signed-in
// player's services and long-poll hooks: requests, replies and failures are ignored. Build it
// with the services the modules pull (PlayerModuleServices) in place, and set it as a fake
// model's `player` so that User() reaches its modules.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"

namespace game::test {

class ModulesUser final : public SpUserWrapper {
 public:
  ModulesUser(IGameplayModel& model, std::shared_ptr<UserGameData> data, int64_t userId = 7)
      : SpUserWrapper(model, userId, std::move(data), /*buildModules=*/true) {}

  void SetRequest(UserRequestDto<>& /*dto*/, const UserChanges& /*commandChanges*/) override {}
  void ChangesSent(const UserChangesDto& /*request*/,
                   const std::optional<UserChangesResponseDto>& /*response*/) override {}
  ResponseKind ProcessResponse(UserResponseDto<>& /*dto*/) override {
    return ResponseKind::Partial;
  }
  void ProcessError(const UserRequestDto<>& /*dto*/, const std::exception_ptr& /*e*/) override {}
};

}  // namespace game::test
