#pragma once

// The client description sent at sign-in, which the server also keeps in the player's common
// data. Sign-in adds its members, their wire keys and their hash; until then it is kept as a
// presence: members a record carries are skipped when read, and it adds nothing to the hash.

#include <cstdint>

#include "json/record.h"

namespace game {

struct ClientInfo final {
  int32_t CalcHash() const { return 0; }

  friend bool operator==(const ClientInfo&, const ClientInfo&) noexcept = default;

  JSON_RECORD(ClientInfo);
};

}  // namespace game
