/*
 * Starts one GetNotesCmd per call; LoadUserNotes returns nothing, so `loaded`, run on success, is
 * the only signal a caller gets from here.
 */
#include "game/models/gameplay/modules/alliances/commands/user_notes_cmd_loader.h"

#include <memory>
#include <utility>

#include "core/models/commands/error_handle_policy.h"
#include "game/models/gameplay/modules/alliances/commands/get_notes_cmd.h"

namespace game {

void UserNotesCmdLoader::LoadUserNotes(std::vector<int64_t> userIds, std::function<void()> loaded) {
  auto notes = std::make_shared<GetNotesCmd>();
  notes->AddUserIds(userIds)
      .SetErrorPolicy(core::ErrorHandlePolicy::Silent)
      .IfOk(std::move(loaded));
  notes->Execute();
}

}  // namespace game
