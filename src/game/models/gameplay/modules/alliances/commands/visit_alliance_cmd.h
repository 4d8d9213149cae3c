#pragma once

// Fetches any alliance for looking at it ("Alliance.Visit" on the alliance's segment): on the
// reply, Alliance holds a detached copy that is never refreshed nor installed, and the members'
// notes go to the user notes. A reply without the alliance's data fails (FormatException) and
// changes nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "json/record.h"

namespace game {

class ISpAllianceWrapperReadonly;
class SpAllianceWrapper;

struct VisitAllianceIn {
  int64_t AllianceId = 0;

  JSON_RECORD(VisitAllianceIn, JF(AllianceId, "a"));
};

struct VisitAllianceOut {
  int64_t AllianceId = 0;
  std::string Name;
  std::shared_ptr<AllianceGameData> GameData;
  std::optional<std::vector<std::shared_ptr<UserNote>>> UserNotes;

  JSON_RECORD(VisitAllianceOut, JF(AllianceId, "i"), JF(Name, "n"), JF(GameData, "a"),
              JF(UserNotes, "u"));
};

class VisitAllianceCmd final : public GameLogicCmd<VisitAllianceIn, VisitAllianceOut> {
 public:
  using In = VisitAllianceIn;
  using Out = VisitAllianceOut;

  VisitAllianceCmd(int64_t allianceId, int32_t segmentId);

  // The visited alliance once the reply is in; none before.
  std::shared_ptr<const ISpAllianceWrapperReadonly> Alliance() const;

 protected:
  In OnStart() override { return _request; }
  // Under the edit guard: the copy is built and the notes are stored.
  OkStatus OnOk(const Out& output) override;

 private:
  const In _request;
  const int32_t _segmentId;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  std::shared_ptr<SpAllianceWrapper> _alliance;
};

}  // namespace game
