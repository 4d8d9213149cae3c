#pragma once

// Loads what the world map shows in a rectangle: a local command tagged "GetMapBlocks" whose work
// runs as one item on the executor (the thread pool), under the gameplay model's edit guard. The
// rectangle's blocks become the tracked ones; when all of them were tracked already the answer
// comes from the notes held, else from the server ("GetMapBlocks", with the hashes last seen),
// merged into the tracked map first. A map size older than five minutes is asked for again
// ("GetMapSize"); the alliances of the players found are loaded when the answer comes from the
// notes held or follows a size refresh. The output holds the notes inside the rectangle and the
// tracked map's size and missing rectangle. Finishing, also with an error (a rectangle over the
// tracking limit among them), makes the rectangle the map's CurrentMapRect, queueing
// OnCurrentMapRectChanged when that changed it.
//
// Ownership: the command keeps itself alive through its pool item and the callbacks of the server
// commands it starts, until it finishes.
//
// Threads: Execute on any thread (its callbacks reach the thread it was made on, the main thread,
// as the notifier decides). The pool item holds the edit guard while it tracks, answers and
// starts a request, never while one is in flight; the server commands' callbacks run on the
// thread that completes them and take the edit guard themselves (or use the one that thread
// holds). Only one of the steps runs at a time, each after the one before; the command finishes
// once.

#include <atomic>
#include <exception>
#include <memory>
#include <vector>

#include "base/executor.h"
#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/location_note.h"
#include "game/models/gameplay/modules/alliances/moving_user_note.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/map/map_rect.h"

namespace game {

// A local result, never on the wire.
struct GetMapBlocksCmdOut {
  std::vector<std::shared_ptr<const UserNote>> UserNotes;
  std::vector<std::shared_ptr<const LocationNote>> LocationNotes;
  std::vector<std::shared_ptr<const MovingUserNote>> MovingUserNotes;
  std::shared_ptr<MapRect> MapSize;
  std::shared_ptr<MapRect> MissingRect;
};

class GetMapBlocksCmd final : public core::WrapperLogicCmd<MapRect, GetMapBlocksCmdOut> {
 public:
  // The server's blocks request: the tracked blocks with their last hashes, answered with the
  // changed blocks and their notes.
  class GetMapBlocksImplCmd final : public GameLogicCmd<MapRefreshInput, MapRefreshOutput> {
   public:
    explicit GetMapBlocksImplCmd(MapRefreshInput input);

   protected:
    MapRefreshInput OnStart() override { return _request; }
    OkStatus OnOk(const MapRefreshOutput& /*output*/) override { return OkStatus::Default; }

   private:
    MapRefreshInput _request;
  };

  explicit GetMapBlocksCmd(const MapRect& rect);

 protected:
  void Start() override;

 private:
  std::shared_ptr<GetMapBlocksCmd> SharedSelf();
  // The pool item.
  void Load();
  // The server's blocks answer, on the completing thread.
  void OnBlocksLoaded(
      const std::shared_ptr<FamilyCmdOutput<GameCmdFamily, MapRefreshOutput>>& output);
  // The notes inside the rectangle into the output.
  void TakeNotes(const IGameplayModel& model);
  // Each true when it started a request, which goes on with the next step or finishes.
  bool RefreshMapSize(const IGameplayModel& model);
  bool LoadAlliances();
  void OnMapSizeLoaded();
  // The last step, once: the map's current rectangle, then error or success, and finished.
  void Finish(const std::exception_ptr& error) noexcept;

  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  core::Dep<base::IExecutor> _executor = core::PullRequired<base::IExecutor>();
  // Filled by the steps, which run one after another; published with SetOutput when finishing.
  GetMapBlocksCmdOut _result;
  std::atomic<bool> _finished{false};
};

}  // namespace game
