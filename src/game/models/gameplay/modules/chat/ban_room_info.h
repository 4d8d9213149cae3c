#pragma once

// The player's ban state in one chat room, as the server reports it, stamped by the client when
// stored.

#include <optional>
#include <string>

#include "base/date_time.h"
#include "json/record.h"

namespace game {

struct BanRoomInfo final {
  std::string Reason;
  std::optional<base::DateTime> BannedUntil;
  bool UserBanned = false;
  base::DateTime AddedTime;  // the client's, never on the wire; the default time when unset

  JSON_RECORD(BanRoomInfo, JF(Reason, "r"), JF(BannedUntil, "u"), JF(UserBanned, "b"));
};

}  // namespace game
