#pragma once

// Points a game command at the segment on which an alliance lives (in the current cluster). A
// failure leaves the command's address as it was.

#include <cstdint>
#include <memory>

#include "core/models/guards/guard_service.h"
#include "core/system/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"

namespace game {

class GameLogicCmdExtensions final {
 public:
  GameLogicCmdExtensions() = delete;

  // The segment of the player's loaded alliance; InvalidOperationException "Alliance not found"
  // when none is loaded.
  template <class TCmd>
  static TCmd& SetCurrentAllianceSegment(TCmd& cmd,
                                         core::IGuardService<IGameplayModelReadonly>& guardService) {
    auto guard = guardService.ReadOrUseCurrent();
    const ISpAllianceWrapperReadonly* alliance = guard.Model()->Alliance();
    if (!alliance) throw core::InvalidOperationException("Alliance not found");
    return SetSegment(cmd, *guard.Model(), alliance->Id());
  }

  template <class TCmd>
  static TCmd& SetSegment(TCmd& cmd, core::IGuardService<IGameplayModelReadonly>& guardService,
                          int64_t allianceId) {
    auto guard = guardService.ReadOrUseCurrent();
    return SetSegment(cmd, *guard.Model(), allianceId);
  }

  // On a model the caller guards. InvalidOperationException "Alliance note not found" when the
  // alliance has no note.
  template <class TCmd>
  static TCmd& SetSegment(TCmd& cmd, const IGameplayModelReadonly& model, int64_t allianceId) {
    std::shared_ptr<const AllianceNote> note = model.AllianceNotes().Get(allianceId);
    if (!note) throw core::InvalidOperationException("Alliance note not found");
    return cmd.SetSegment(note->SegmentId);
  }
};

}  // namespace game
