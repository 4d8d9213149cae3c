#pragma once

#include <cstdint>

#include "base/date_time.h"
#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

// An invitation the alliance has sent.
struct AllianceInvitation final {
  int64_t UserId = 0;         // the invited player
  int64_t InviterUserId = 0;  // the member who invited
  base::DateTime Date;        // UTC

  int32_t CalcHash() const { return core::Hash::Of(UserId).With(InviterUserId).With(Date); }

  JSON_RECORD(AllianceInvitation, JF(UserId, "u"), JF(InviterUserId, "i"), JF(Date, "d"));
};

}  // namespace game
