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

#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/fake_gameplay_model.h"
#include "support/player_module_services.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game::test {

class ModulesUser final : public SpUserWrapper {
 public:
  ModulesUser(IGameplayModel& model, std::shared_ptr<UserGameData> data, int64_t userId = 7)
      : SpUserWrapper(model, userId, std::move(data), /*buildModules=*/true) {}

  void SetRequest(UserRequestDto<>& /*dto*/, const UserChanges& /*commandChanges*/) override {}
  void ChangesSent(const UserChangesDto& /*request*/,
                   const std::optional<UserChangesResponseDto>& /*response*/) override {}
  // A reply counts as `responseKind` (partial unless the test says full).
  ResponseKind ProcessResponse(UserResponseDto<>& /*dto*/) override { return responseKind; }
  void ProcessError(const UserRequestDto<>& /*dto*/, const std::exception_ptr& /*e*/) override {}

  ResponseKind responseKind = ResponseKind::Partial;
};

// A ModulesUser over `data` with the services its modules pull in place while it lives; model
// events go to `events`. A test fixture's base beside ::testing::Test.
struct ModulesUserBed {
  ModulesUserBed();
  ~ModulesUserBed();
  ModulesUserBed(const ModulesUserBed&) = delete;
  ModulesUserBed& operator=(const ModulesUserBed&) = delete;

  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events;
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue;
  CallLog log;
  core::test::ScopedService<INormalizer> normalizer;
  core::test::ScopedService<IAutoRefresh> autoRefresh;
  PlayerModuleServices moduleServices;
  FakeGameplayModel model;
  std::shared_ptr<UserGameData> data;
  std::shared_ptr<ModulesUser> user;
};

}  // namespace game::test
