#pragma once

// The player's join requests: AddAllianceRequestCmd asks an alliance to take the player in
// ("Alliance.AddRequest", a game command sent to that alliance's segment), and
// CancelAllianceRequestCmd withdraws a pending request ("Alliance.CancelRequest", a user command
// that removes it at once and puts it back on a rejection).

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct AddAllianceRequestIn {
  int64_t AllianceId = 0;

  JSON_RECORD(AddAllianceRequestIn, JF(AllianceId, "a"));
};

struct AddAllianceRequestOut {
  std::shared_ptr<UserAllianceRequest> Request;
  std::shared_ptr<AllianceMember> Member;  // not used by the client

  JSON_RECORD(AddAllianceRequestOut, JF(Request, "r"), JF(Member, "m"));
};

class AddAllianceRequestCmd final
    : public GameLogicCmd<AddAllianceRequestIn, AddAllianceRequestOut> {
 public:
  using In = AddAllianceRequestIn;
  using Out = AddAllianceRequestOut;

  // InvalidOperationException "Alliance note not found" without the alliance's note.
  explicit AddAllianceRequestCmd(int64_t allianceId);

 protected:
  In OnStart() override { return _request; }
  // Under the edit guard: the answer's request appended to the player's (none: nothing).
  OkStatus OnOk(const Out& output) override;

 private:
  const In _request;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

struct CancelAllianceRequestIn {
  int64_t AllianceId = 0;

  JSON_RECORD(CancelAllianceRequestIn, JF(AllianceId, "u"));
};

struct CancelAllianceRequestOut {
  std::shared_ptr<UserAllianceRequest> RemovedRequest;  // not used by the client

  JSON_RECORD(CancelAllianceRequestOut, JF(RemovedRequest, "m"));
};

class CancelAllianceRequestCmd final
    : public UserLogicCmd<CancelAllianceRequestIn, CancelAllianceRequestOut> {
 public:
  using In = CancelAllianceRequestIn;
  using Out = CancelAllianceRequestOut;

  explicit CancelAllianceRequestCmd(int64_t allianceId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // 915 "Request not found" without a request for the alliance.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<IGameplayModel> _undo;
};

}  // namespace game
