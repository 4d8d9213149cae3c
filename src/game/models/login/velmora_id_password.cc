#include "game/models/login/velmora_id_password.h"

#include "core/models/network/hasher.h"

namespace game {

std::string VelmoraIdPasswordDigest(std::string_view password) {
  return core::Hasher::GetSha512(core::Hasher::GetMd5(password));
}

}  // namespace game
