#include "game/models/login/auth_data.h"

namespace game {

bool DeviceUser::IsGuest() const {
  return Credentials.has_value() && !GlobalCredentials && !FacebookCredentials &&
         !ViberCredentials && !StoreCredentials && !GlobalCredentialsPortal && !AppleCredentials;
}

bool DeviceUser::IsGlobalWithoutPassword() const {
  return GlobalCredentials.has_value() && !GlobalCredentials->Password.has_value();
}

const DeviceUser* ClusterBlock::GetUserByPriority() const {
  if (NonGuest) return &*NonGuest;
  if (Guest) return &*Guest;
  return nullptr;
}

}  // namespace game
