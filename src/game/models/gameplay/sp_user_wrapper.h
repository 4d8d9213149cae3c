#pragma once

// The player's model as the user commands use it: it fills the user envelope of a request and
// merges the reply. Called under the gameplay model's edit guard.

#include <exception>
#include <optional>

#include "game/models/protocol/user_envelope.h"

namespace game {

class SpUserWrapper {
 public:
  virtual ~SpUserWrapper() = default;

  // Fills the envelope: the revision held, the normalization time as KnownServerTime, the play
  // session's start and in-game milliseconds, and UserChanges = UserChangesDto::Merge of the
  // model's pending changes and commandChanges.Get() (none when both are none).
  // FullRefreshRequired is left as it is.
  virtual void SetRequest(UserRequestDto<>& dto, const UserChanges& commandChanges) = 0;
  // Hands the sent changes and the server's answers to the parts that drop what the server took.
  virtual void ChangesSent(const UserChangesDto& request,
                           const std::optional<UserChangesResponseDto>& response) = 0;
  // Sets the corrected clock to the reply's ServerTime, then applies a full update (the reply's
  // UserGameData replaces the data: Full), a partial one, or nothing (both Partial).
  virtual ResponseKind ProcessResponse(UserResponseDto<>& dto) = 0;
  // Puts the adviser counts and read news ids of the failed request's UserChanges back among the
  // unsent ones; nothing when it carried none.
  virtual void ProcessError(const UserRequestDto<>& dto, const std::exception_ptr& e) = 0;
  // The player's last activity time becomes the data's normalization time.
  virtual void UpdateLastActivityTime() = 0;
};

}  // namespace game
