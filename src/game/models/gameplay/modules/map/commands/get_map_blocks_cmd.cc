/*
 * Runs a chain of steps that fill _result and end in Finish. Start posts Load, which either
 * answers from the tracked map or sends a blocks request that continues in OnBlocksLoaded. Both
 * can start a size request, which continues in OnMapSizeLoaded. A step that starts a request
 * returns without finishing and leaves that to the request's callbacks, while exceptions caught in
 * a step go to Finish as the error.
 */
#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"

#include <optional>
#include <unordered_set>
#include <utility>

#include "game/models/gameplay/modules/alliances/commands/get_alliance_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/map/commands/get_map_size_cmd.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"
#include "logging/boundary.h"
#include "logging/log_manager.h"

GAME_NETWORK_CMD_FORM(GameCmdFamily, ::game::MapRefreshInput, ::game::MapRefreshOutput);

namespace game {
namespace {

logging::ILog& GetMapBlocksLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("GetMapBlocksCmd");
  return log;
}

}  // namespace

GetMapBlocksCmd::GetMapBlocksImplCmd::GetMapBlocksImplCmd(MapRefreshInput input)
    : _request(std::move(input)) {
  SetServerMethod("GetMapBlocks");
}

GetMapBlocksCmd::GetMapBlocksCmd(const MapRect& rect) : WrapperLogicCmd("GetMapBlocks") {
  SetInput(rect);
}

std::shared_ptr<GetMapBlocksCmd> GetMapBlocksCmd::SharedSelf() {
  // Needs the command to be owned by a shared_ptr already, so it cannot be called from the
  // constructor.
  return std::static_pointer_cast<GetMapBlocksCmd>(shared_from_this());
}

void GetMapBlocksCmd::Start() {
  Notifier().OnStarting();
  _executor->Post([self = SharedSelf()] { self->Load(); });
}

void GetMapBlocksCmd::Load() {
  try {
    auto guard = _models->Edit();
    IGameplayModel& model = *guard.Model();
    // An empty result means there is nothing to ask the server for; otherwise it is the request's
    // input.
    std::optional<MapRefreshInput> input = model.TrackedMap().BuildAndTrack(Input());
    if (!input) {
      TakeNotes(model);
      // The order matters: when a size request was started, the alliances are left to
      // OnMapSizeLoaded, and Finish runs here only if neither call started anything.
      if (!RefreshMapSize(model) && !LoadAlliances()) Finish(nullptr);
      return;
    }
    GetMapBlocksLog().InfoFormat("[{0}] start loading from server with Rect : {1}", Tag(),
                                 Input().ToString());
    auto request = std::make_shared<GetMapBlocksImplCmd>(std::move(*input));
    request->SwitchNotifierToSyncMode()
        .IfOk([self = SharedSelf()](GameLogicCmd<MapRefreshInput, MapRefreshOutput>& cmd) {
          self->OnBlocksLoaded(cmd.Output());
        })
        .IfError([self = SharedSelf()](GameLogicCmd<MapRefreshInput, MapRefreshOutput>& cmd) {
          self->Finish(cmd.Exception());
        });
    request->Execute();
  } catch (...) {
    // Also takes a refusal by BuildAndTrack; nothing may leave the pool item without the command
    // being finished.
    Finish(std::current_exception());
  }
}

void GetMapBlocksCmd::OnBlocksLoaded(
    const std::shared_ptr<FamilyCmdOutput<GameCmdFamily, MapRefreshOutput>>& output) {
  try {
    // The answer may arrive on a thread that already holds the guard, as Load does while calling
    // Execute, so a held guard is reused.
    auto guard = _models->EditOrUseCurrent();
    IGameplayModel& model = *guard.Model();
    // Must precede TakeNotes, or the notes that came with the answer would be absent from the
    // output.
    if (output) model.TrackedMap().Process(output->Value);
    TakeNotes(model);
    if (!RefreshMapSize(model)) Finish(nullptr);
  } catch (...) {
    Finish(std::current_exception());
  }
}

void GetMapBlocksCmd::TakeNotes(const IGameplayModel& model) {
  _result.UserNotes = model.UserNotes().GetByMapRect(Input());
  _result.LocationNotes = model.LocationNotes().GetByMapRect(Input());
  _result.MovingUserNotes = model.MovingUserNotes().GetByMapRect(Input());
}

bool GetMapBlocksCmd::RefreshMapSize(const IGameplayModel& model) {
  const TrackedMapWrapperReadonly& tracked = model.TrackedMap();
  // With a fresh size the output is filled at once; otherwise these two fields stay empty until
  // OnMapSizeLoaded.
  if (!tracked.IsMapSizeUpdateRequired()) {
    _result.MapSize = tracked.MapSize();
    _result.MissingRect = tracked.Missing();
    return false;
  }
  auto request = std::make_shared<GetMapSizeCmd>();
  request->SwitchNotifierToSyncMode()
      .IfOk([self = SharedSelf()] { self->OnMapSizeLoaded(); })
      .IfError([self = SharedSelf()](GameLogicOutputCmd<GetMapSizeOut>& cmd) {
        self->Finish(cmd.Exception());
      });
  request->Execute();
  return true;
}

void GetMapBlocksCmd::OnMapSizeLoaded() {
  try {
    {
      // GetMapSizeCmd has stored the size in the tracked map, so it is only read back. The inner
      // scope ends this guard before the next request or Finish.
      auto guard = _models->EditOrUseCurrent();
      const TrackedMapWrapperReadonly& tracked = guard.Model()->TrackedMap();
      _result.MapSize = tracked.MapSize();
      _result.MissingRect = tracked.Missing();
    }
    if (!LoadAlliances()) Finish(nullptr);
  } catch (...) {
    Finish(std::current_exception());
  }
}

bool GetMapBlocksCmd::LoadAlliances() {
  std::vector<int64_t> ids;
  std::unordered_set<int64_t> seen;
  for (const auto& note : _result.UserNotes) {
    // Keeps each alliance once, in the order first seen: notes with alliances 7, none, 3, 7 give
    // the ids 7, 3.
    if (note->AllianceId && seen.insert(*note->AllianceId).second) ids.push_back(*note->AllianceId);
  }
  if (ids.empty()) return false;
  auto request = std::make_shared<GetAllianceNotesCmd>();
  request->AddAllianceIds(ids)
      .SwitchNotifierToSyncMode()
      .IfOk([self = SharedSelf()] { self->Finish(nullptr); })
      .IfError([self = SharedSelf()](GameLogicCmd<GetAllianceNotesIn, GetAllianceNotesOut>& cmd) {
        self->Finish(cmd.Exception());
      });
  request->Execute();
  return true;
}

void GetMapBlocksCmd::Finish(const std::exception_ptr& error) noexcept {
  // A callback may have finished the command before an exception brings Load here as well; only
  // the first call counts.
  if (_finished.exchange(true)) return;
  SetException(error);
  // Finish is noexcept, so an escaping exception would end the process. Separate catches also let
  // the output and the notifications follow when the rectangle could not be set.
  logging::CatchAndLog(
      GetMapBlocksLog(),
      [&] {
        auto guard = _models->EditOrUseCurrent();
        IGameplayModel& model = *guard.Model();
        // HasUser is asked before User, as the model may hold no player.
        SpMapWrapper* map = model.HasUser() ? model.User().Map() : nullptr;
        const MapRectStruct rect(Input());
        if (map && !map->CurrentMapRect().Equals(rect)) {
          map->SetCurrentMapRect(rect);
          map->OnCurrentMapRectChanged.Enqueue();
        }
      },
      "The map's current rectangle was not set");
  // Set before the notifier fires, so handlers can read it; after an error it holds whatever the
  // steps had filled.
  logging::CatchAndLog(
      GetMapBlocksLog(), [&] { SetOutput(std::move(_result)); }, "The output was not set");
  if (error) {
    Notifier().OnError();
  } else {
    Notifier().OnOk();
  }
  Notifier().OnFinished();
  if (!error) return;
  // Reported last, once the observers have been told.
  logging::CatchAndLog(
      GetMapBlocksLog(), [&] { HandleError(error); }, "Error report failed");
}

}  // namespace game
