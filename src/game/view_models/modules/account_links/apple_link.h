#pragma once

// Whether the device user is linked to Sign in with Apple: the Apple service holds the signed-in
// user's info and its user id is the device user's Apple player id. No service, no device user
// or no Apple credentials: not linked.

#include "game/models/login/apple/apple_id_service.h"
#include "game/models/login/auth_data.h"

namespace game {

inline bool IsAppleLinked(const AppleIdService* apple, const DeviceUser* user) {
  if (!apple || !user || !user->AppleCredentials) return false;
  const auto info = apple->UserInfo();
  return info && info->UserId && info->UserId == user->AppleCredentials->PlayerId;
}

}  // namespace game
