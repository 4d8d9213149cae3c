#pragma once

#include <exception>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/protocol/user_envelope.h"

namespace game {

// A user request of its own that confirms the player's activity: the usual envelope with the
// pending user changes, and the server's update back. No retries. Its start runs under the
// model's edit guard or the one its thread holds (the tick's); its reply and failure take the
// edit guard.
class ConfirmActivityCmd final : public GameLogicCmd<UserRequestDto<>, UserResponseDto<>> {
 public:
  ConfirmActivityCmd();

 protected:
  UserRequestDto<> OnStart() override;
  // Confirms the sent changes; merges the reply unless a user command runs meanwhile.
  OkStatus OnOk(const UserResponseDto<>& output) override;
  // The player's model takes its unsent changes back, then the failure is reported as usual.
  void OnError(const std::exception_ptr& e) override;

 private:
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<IAutoRefresh> _autoRefresh = core::PullRequired<IAutoRefresh>();
};

}  // namespace game
