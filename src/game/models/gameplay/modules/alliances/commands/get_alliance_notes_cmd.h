#pragma once

// Loads the public records of alliances by id from the game server ("GetAllianceNotes") into the
// alliance notes, under the gameplay model's edit guard. A failure changes nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "json/record.h"

namespace game {

struct GetAllianceNotesIn {
  std::optional<std::vector<int64_t>> AllianceIds;  // none until ids are added

  JSON_RECORD(GetAllianceNotesIn, JF(AllianceIds, "i"));
};

struct GetAllianceNotesOut {
  std::optional<std::vector<std::shared_ptr<AllianceNote>>> Notes;

  JSON_RECORD(GetAllianceNotesOut, JF(Notes, "a"));
};

class GetAllianceNotesCmd final : public GameLogicCmd<GetAllianceNotesIn, GetAllianceNotesOut> {
 public:
  using In = GetAllianceNotesIn;
  using Out = GetAllianceNotesOut;

  GetAllianceNotesCmd();

  // Appends the ids in order, duplicates included.
  GetAllianceNotesCmd& AddAllianceIds(const std::vector<int64_t>& ids);

 protected:
  In OnStart() override { return _request; }
  // Under the edit guard (the one this thread holds, or a new one): the notes are stored.
  OkStatus OnOk(const Out& output) override;

 private:
  In _request;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
