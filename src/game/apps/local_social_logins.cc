/*
 * Fills three fields of the caller's Refs with local login layers that share one set of identities
 * and the process's executor. EngineBackend takes its Refs by value, so this has to run before the
 * backend is constructed.
 */
#include "game/apps/local_social_logins.h"

#include <memory>

#include "base/executor.h"
#include "base/thread_pool_executor.h"
#include "platform/social_logins/local_facebook_sdk.h"
#include "platform/social_logins/local_games_service.h"
#include "platform/social_logins/local_sign_in_with_apple.h"
#include "platform/social_logins/local_social_identities.h"
#include "plugins/social_platforms/games_service_social_platform.h"

namespace game {

void UseLocalSocialLogins(const std::filesystem::path& dataFolder, EngineBackend::Refs& refs) {
  // Loaded once and passed to all three layers, so they work from the same identities.
  const auto identities = platform::social_logins::LoadOrCreateLocalSocialIdentities(dataFolder);
  const std::shared_ptr<base::IExecutor>& pool = base::ProcessExecutor();
  refs.facebookSdk = std::make_shared<platform::social_logins::LocalFacebookSdk>(identities, pool);
  refs.socialPlatforms = plugins::GamesServiceSocialPlatform::Create(
      std::make_shared<platform::social_logins::LocalGamesService>(identities, pool), "");
  refs.signInWithApple =
      std::make_shared<platform::social_logins::LocalSignInWithApple>(identities, pool);
}

}  // namespace game
