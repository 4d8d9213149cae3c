#include "game/models/login/auth_data.h"

#include "core/models/settings/setting_record_define.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::GameCluster);

SETTING_RECORD_DEFINE(game::ClientData);

JSON_RECORD_DEFINE(game::DeviceUser);

JSON_RECORD_DEFINE(game::ClusterBlock);

SETTING_RECORD_DEFINE(game::DeviceAuthState);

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
