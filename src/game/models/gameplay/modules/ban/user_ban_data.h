#pragma once

// The player's moderation status (UserBanData, key "bn" of UserGameData) and the moderator's
// comment.

#include <cstdint>
#include <optional>
#include <string>

#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

enum class UserBanStatus : int32_t {
  Clean = 0,
  Recommended = 1,
  Approved = 2,
};

struct UserBanData final {
  UserBanStatus Status = UserBanStatus::Clean;
  std::optional<std::string> Comment;

  // A full update: takes Status and Comment from the incoming record and queues the ban wrapper's
  // OnChanged.
  void Update(SpUserWrapper& user, UserBanData& other);
  // Status, then Comment (an absent one as 0).
  int32_t CalcHash() const { return core::Hash::Of(Status).With(Comment); }

  JSON_RECORD_DECL(UserBanData, JF(Status, "s"), JF(Comment, "c"));
};

}  // namespace game
