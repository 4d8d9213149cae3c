/*
 * Loads the configuration asset on demand and shares one instance among all callers, without a
 * lock.
 */
#include "plugins/social_platforms/social_platforms_config.h"

#include "base/atomic_shared_ptr.h"
#include "base/immortal.h"
#include "platform/engine/resources.h"

namespace plugins {

std::shared_ptr<SocialPlatformsConfig> SocialPlatformsConfig::Instance() {
  static base::NoDestructor<base::AtomicSharedPtr<SocialPlatformsConfig>> kept;
  auto& instance = kept.Get();
  if (auto loaded = instance.load()) return loaded;
  auto asset = platform::engine::Resources::Load<SocialPlatformsConfig>(kResourcePath);
  if (!asset) return nullptr;
  std::shared_ptr<SocialPlatformsConfig> expected;
  // When two threads load at once, the first to swap out the null wins; the other drops its asset
  // and returns the winner's.
  if (instance.compare_exchange(expected, asset)) return asset;
  return expected;
}

}  // namespace plugins
