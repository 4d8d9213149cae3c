#pragma once

// Points a game command at the segment on which an alliance lives (in the current cluster). Each
// answers what the command's SetSegment answers (its form, for chaining); a failure leaves the
// command's address as it was.

#include <cstdint>
#include <memory>

#include "base/exceptions.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"

namespace game {

class GameLogicCmdExtensions final {
 public:
  GameLogicCmdExtensions() = delete;

  // The segment of the player's loaded alliance; InvalidOperationException "Alliance not found"
  // when none is loaded. TView is the gameplay model or its read-only view.
  template <class TCmd, class TView>
  static decltype(auto) SetCurrentAllianceSegment(TCmd& cmd,
                                                  core::IGuardService<TView>& guardService) {
    return cmd.SetSegment(CurrentAllianceSegmentId(guardService));
  }

  template <class TCmd, class TView>
  static decltype(auto) SetSegment(TCmd& cmd, core::IGuardService<TView>& guardService,
                                   int64_t allianceId) {
    auto guard = guardService.ReadOrUseCurrent();
    return SetSegment(cmd, *guard.Model(), allianceId);
  }

  // On a model the caller guards. InvalidOperationException "Alliance note not found" when the
  // alliance has no note.
  template <class TCmd>
  static decltype(auto) SetSegment(TCmd& cmd, const IGameplayModelReadonly& model,
                                   int64_t allianceId) {
    return cmd.SetSegment(AllianceSegmentId(model, allianceId));
  }

  // The segment numbers the setters above choose, with their failures.
  template <class TView>
  static int32_t CurrentAllianceSegmentId(core::IGuardService<TView>& guardService) {
    auto guard = guardService.ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const ISpAllianceWrapperReadonly* alliance = model.Alliance();
    if (!alliance) throw base::InvalidOperationException("Alliance not found");
    return AllianceSegmentId(model, alliance->Id());
  }
  static int32_t AllianceSegmentId(const IGameplayModelReadonly& model, int64_t allianceId) {
    std::shared_ptr<const AllianceNote> note = model.AllianceNotes().Get(allianceId);
    if (!note) throw base::InvalidOperationException("Alliance note not found");
    return note->SegmentId;
  }
};

}  // namespace game
