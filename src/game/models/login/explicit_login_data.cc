/*
 * Tests and builds login records.
 */
#include "game/models/login/explicit_login_data.h"

#include <utility>

#include "base/exceptions.h"

namespace game {

// Only an absent password counts; an empty string is still a password and gives false.
bool ExplicitLoginData::IsGlobalWithoutPassword() const {
  return GlobalCredentials.has_value() && GlobalCredentials->Email.has_value() &&
         !GlobalCredentials->Password.has_value();
}

std::shared_ptr<const ExplicitLoginData> ExplicitLoginData::FromSocialPlatformsCredential(
    const std::shared_ptr<const game::SocialPlatformsCredentials>& credentials) {
  // Checked first because the pointer is dereferenced below; the record gets its own copy.
  if (!credentials) throw base::ArgumentNullException("credentials");
  auto data = std::make_shared<ExplicitLoginData>();
  data->SocialPlatformsCredentials = *credentials;
  return data;
}

}  // namespace game
