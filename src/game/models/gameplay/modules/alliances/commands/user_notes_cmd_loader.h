#pragma once

// The user notes loader of the application: each load is a notes query (GetNotesCmd) for the user
// ids, with the silent error policy and `loaded` as its success callback.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/app/service.h"
#include "game/models/gameplay/modules/alliances/user_notes_loader.h"

namespace game {

class UserNotesCmdLoader final : public core::Service, public IUserNotesLoader {
 public:
  void LoadUserNotes(std::vector<int64_t> userIds, std::function<void()> loaded) override;
};

}  // namespace game
