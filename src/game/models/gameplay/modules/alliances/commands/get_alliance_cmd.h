#pragma once

// Fetches the player's alliance: makes sure its public record (which names the alliance's
// segment) is cached, asking "GetAllianceNotes" for it when it is not, then asks that segment
// ("Alliance.Get") for the alliance and installs it as the composite model's loaded alliance.
//
// The reply is applied only while the signed-in player is still a leader or member of that
// alliance; a late reply (the membership moved on, or the player signed out) stores the members'
// notes only. A reply without the alliance's data fails the fetch (FormatException) and changes
// nothing.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "json/record.h"

namespace game {

class CompositeModel;

struct GetAllianceIn {
  int64_t AllianceId = 0;

  JSON_RECORD(GetAllianceIn, JF(AllianceId, "i"));
};

struct GetAllianceOut {
  int64_t AllianceId = 0;
  std::string Name;
  std::shared_ptr<::game::AllianceGameData> AllianceGameData;
  std::optional<std::vector<std::shared_ptr<UserNote>>> UserNotes;

  JSON_RECORD(GetAllianceOut, JF(AllianceId, "i"), JF(Name, "n"), JF(AllianceGameData, "d"),
              JF(UserNotes, "u"));
};

class GetAllianceCmd final : public core::WrapperLogicCmd<GetAllianceIn, GetAllianceOut> {
 public:
  using In = GetAllianceIn;
  using Out = GetAllianceOut;

  // The server call, pointed at the segment of the alliance's cached note.
  class GetAllianceImplCmd final : public GameLogicCmd<In, Out> {
   public:
    // InvalidOperationException "Alliance note not found" when the note is not cached.
    explicit GetAllianceImplCmd(In request);

   protected:
    In OnStart() override { return _request; }
    // Under the composite model's edit guard.
    OkStatus OnOk(const Out& output) override;

   private:
    core::Dep<core::IGuardService<CompositeModel>> _models =
        core::PullRequired<core::IGuardService<CompositeModel>>();
    const In _request;
    int32_t _segmentId = 0;
  };

  explicit GetAllianceCmd(int64_t allianceId);

  // The loader's fetch: a command for the alliance with its error and finished callbacks bound.
  static std::shared_ptr<core::ILogicCmd<>> Make(int64_t allianceId, std::function<void()> onError,
                                                 std::function<void()> onFinished);

 protected:
  void Start() override;

 private:
  void Fetch();
  void Fail(std::exception_ptr e);

  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
