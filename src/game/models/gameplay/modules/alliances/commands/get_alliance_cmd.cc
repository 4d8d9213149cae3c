/*
 * Runs the fetch in two stages. Start looks for the cached note and loads it if needed; Fetch then
 * builds the inner command, whose constructor needs that note to find the segment. The inner
 * command changes the model, while the outer one copies its output and raises the notifications
 * callers listen to. Failures of either stage end in Fail.
 */
#include "game/models/gameplay/modules/alliances/commands/get_alliance_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/commands/game_logic_cmd_extensions.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/commands/get_alliance_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::GetAllianceIn, ::game::GetAllianceOut);

namespace game {
namespace {

// The signed-in player is a leader or member of `allianceId`.
bool BelongsTo(const IGameplayModel& model, int64_t allianceId) {
  if (!model.HasUser()) return false;
  const ISpUserAllianceWrapperReadonly* membership = model.User().Alliance();
  if (!membership || membership->Id() != allianceId) return false;
  // A missing rank is an empty optional, which equals neither enumerator, so the result is false.
  const std::optional<AllianceMemberRankId> rank = membership->RankId();
  return rank == AllianceMemberRankId::Leader || rank == AllianceMemberRankId::Member;
}

}  // namespace

GetAllianceCmd::GetAllianceImplCmd::GetAllianceImplCmd(In request) : _request(request) {
  SetServerMethod("Alliance.Get");
  // The segment is resolved once and kept, so OnOk installs the alliance with the same segment the
  // request was sent to.
  auto guard = _models->ReadOrUseCurrent();
  _segmentId = GameLogicCmdExtensions::AllianceSegmentId(*guard.Model(), _request.AllianceId);
  SetSegment(_segmentId);
}

GetAllianceCmd::GetAllianceImplCmd::OkStatus GetAllianceCmd::GetAllianceImplCmd::OnOk(
    const Out& output) {
  // Checked before the edit guard is taken, so the throw leaves the model unedited.
  if (!output.AllianceGameData) throw base::FormatException("AllianceGameData");
  auto guard = _models->EditOrUseCurrent();
  CompositeModel& model = *guard.Model();
  // Membership is tested now, not when the request was sent: if the player moved from alliance 7
  // to 9 meanwhile, a reply for 7 finds id 9 and is not installed.
  if (BelongsTo(model, output.AllianceId)) {
    model.SetAlliance(SpAllianceWrapper::Create(model, output.AllianceId, output.Name, _segmentId,
                                                output.AllianceGameData, true));
  }
  if (output.UserNotes && !output.UserNotes->empty()) model.UserNotes().Update(output.UserNotes);
  return OkStatus::Default;
}

GetAllianceCmd::GetAllianceCmd(int64_t allianceId) : WrapperLogicCmd("GetAllianceCmd") {
  SetInput(In{.AllianceId = allianceId});
}

std::shared_ptr<core::ILogicCmd<>> GetAllianceCmd::Make(int64_t allianceId,
                                                        std::function<void()> onError,
                                                        std::function<void()> onFinished) {
  // The command is only prepared here; the caller executes it.
  auto cmd = std::make_shared<GetAllianceCmd>(allianceId);
  cmd->IfError(std::move(onError)).IfFinished(std::move(onFinished));
  return cmd;
}

void GetAllianceCmd::Start() {
  Notifier().OnStarting();
  bool cached = false;
  {
    // The inner scope releases this guard before Fetch or the notes command runs.
    auto guard = _models->ReadOrUseCurrent();
    cached = guard.Model()->AllianceNotes().Get(Input().AllianceId) != nullptr;
  }
  if (cached) {
    Fetch();
    return;
  }
  // The callbacks hold this pointer, which keeps the command alive until the reply. It requires an
  // object owned by a shared_ptr, as Make creates.
  auto self = std::static_pointer_cast<GetAllianceCmd>(shared_from_this());
  auto notes = std::make_shared<GetAllianceNotesCmd>();
  notes->AddAllianceIds({Input().AllianceId})
      .IfOk([self] { self->Fetch(); })
      .IfError([self](auto& failed) { self->Fail(failed.Exception()); });
  notes->Execute();
}

void GetAllianceCmd::Fetch() {
  std::shared_ptr<GetAllianceImplCmd> inner;
  // The constructor throws if the note is still not cached, for instance when the notes reply did
  // not contain this alliance.
  try {
    inner = std::make_shared<GetAllianceImplCmd>(Input());
  } catch (...) {
    Fail(std::current_exception());
    HandleError(Exception());
    return;
  }
  auto self = std::static_pointer_cast<GetAllianceCmd>(shared_from_this());
  inner
      ->IfOk([self](auto& done) {
        // The output is set before OnOk so that its listeners can read it.
        if (const auto& output = done.Output()) self->SetOutput(output->Value);
        self->Notifier().OnOk();
        self->Notifier().OnFinished();
      })
      .IfError([self](auto& failed) { self->Fail(failed.Exception()); });
  inner->Execute();
}

void GetAllianceCmd::Fail(std::exception_ptr e) {
  // The exception is stored first, so error listeners can already read it.
  SetException(std::move(e));
  Notifier().OnError();
  Notifier().OnFinished();
}

}  // namespace game
