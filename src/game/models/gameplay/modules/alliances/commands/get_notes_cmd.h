#pragma once

// Loads public records of players, locations and alliances by id from the game server
// ("Notes.GetNotes") into their caches, under the gameplay model's edit guard. A failure changes
// nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/location_note.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "json/record.h"

namespace game {

struct GetNotesIn {
  // Each none until ids are added to it.
  std::optional<std::vector<int64_t>> UserIds;
  std::optional<std::vector<int64_t>> LocationIds;
  std::optional<std::vector<int64_t>> AllianceIds;

  JSON_RECORD(GetNotesIn, JF(UserIds, "u"), JF(LocationIds, "l"), JF(AllianceIds, "a"));
};

struct GetNotesOut {
  std::optional<std::vector<std::shared_ptr<UserNote>>> UserNotes;
  std::optional<std::vector<std::shared_ptr<LocationNote>>> LocationNotes;
  std::optional<std::vector<std::shared_ptr<AllianceNote>>> AllianceNotes;

  JSON_RECORD(GetNotesOut, JF(UserNotes, "u"), JF(LocationNotes, "l"), JF(AllianceNotes, "a"));
};

class GetNotesCmd final : public GameLogicCmd<GetNotesIn, GetNotesOut> {
 public:
  using In = GetNotesIn;
  using Out = GetNotesOut;

  GetNotesCmd();

  // Each appends the ids in order, duplicates included.
  GetNotesCmd& AddUserIds(const std::vector<int64_t>& ids);
  GetNotesCmd& AddLocationIds(const std::vector<int64_t>& ids);
  GetNotesCmd& AddAllianceIds(const std::vector<int64_t>& ids);

 protected:
  In OnStart() override { return _request; }
  // Under the edit guard (the one this thread holds, or a new one): the user, location and
  // alliance notes, in that order.
  OkStatus OnOk(const Out& output) override;

 private:
  In _request;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
