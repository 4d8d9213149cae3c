#include "game/models/network/signature_seed_provider.h"

#include <gtest/gtest.h>

#include <memory>

#include "support/scoped_service.h"

namespace game {
namespace {

TEST(SignatureSeedProviderTest, DefaultsWithoutTheSettingAndTheSettingOtherwise) {
  auto build = std::make_shared<const core::BuildSettings>();
  {
    core::test::ScopedService<core::ClientSettingsService> clientSettings(
        core::ClientSettingsService::Create(build));
    auto provider = std::make_shared<SignatureSeedProvider>();
    provider->Initialize();
    EXPECT_EQ(provider->RequestPreSeed(), SignatureSeedSettings::kDefaultRequestPreSeed);
    EXPECT_EQ(provider->ResponsePreSeed(), SignatureSeedSettings::kDefaultResponsePreSeed);
    EXPECT_EQ(provider->RequestPreSeed().size(), 32u);
    EXPECT_EQ(provider->ResponsePreSeed().size(), 32u);
    provider->Uninitialize();
  }
  auto seeds = std::make_shared<SignatureSeedSettings>();
  seeds->RequestPreSeed = "request-pre-seed-for-this-server";
  seeds->ResponsePreSeed = "response-pre-seed-of-this-server";
  core::test::ScopedService<core::ClientSettingsService> clientSettings(
      core::ClientSettingsService::Create(build, seeds));
  auto provider = std::make_shared<SignatureSeedProvider>();
  provider->Initialize();
  EXPECT_EQ(provider->RequestPreSeed(), "request-pre-seed-for-this-server");
  EXPECT_EQ(provider->ResponsePreSeed(), "response-pre-seed-of-this-server");
  provider->Uninitialize();
}

}  // namespace
}  // namespace game
