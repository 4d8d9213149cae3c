#pragma once

// Loads the public records of players by user id or by account (social) id from the game server
// ("GetUserNotes"). Built with `update`, the reply's notes are stored in the user notes under the
// gameplay model's edit guard; without it nothing is stored and the caller reads the reply. A
// failure changes nothing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "json/record.h"

namespace game {

struct GetUserNotesIn {
  // Each none until ids are added to it.
  std::optional<std::vector<int64_t>> UserIds;
  std::optional<std::vector<std::string>> UserSocialIds;

  JSON_RECORD(GetUserNotesIn, JF(UserIds, "u"), JF(UserSocialIds, "s"));
};

struct GetUserNotesOut {
  std::optional<std::vector<std::shared_ptr<UserNote>>> Notes;

  JSON_RECORD(GetUserNotesOut, JF(Notes, "z"));
};

class GetUserNotesCmd final : public GameLogicCmd<GetUserNotesIn, GetUserNotesOut> {
 public:
  using In = GetUserNotesIn;
  using Out = GetUserNotesOut;

  explicit GetUserNotesCmd(bool update = false);

  // Append the user ids or the account ids in order, duplicates included.
  GetUserNotesCmd& Of(const std::vector<int64_t>& userIds);
  GetUserNotesCmd& Of(const std::vector<std::string>& socialIds);

 protected:
  In OnStart() override { return _request; }
  // With `update`, under the edit guard (the one this thread holds, or a new one): the notes are
  // stored.
  OkStatus OnOk(const Out& output) override;

 private:
  In _request;
  bool _update;
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
