/*
 * Checks where the provider gets its request and response pre-seeds: from a SignatureSeedSettings
 * record in the client settings if there is one, otherwise from the built-in defaults. The
 * provider reads them in Initialize through the registered ClientSettingsService, so that service
 * has to be in its slot first. Since settings records are cached across service instances, a test
 * clears them after use.
 */
#include "game/models/network/signature_seed_provider.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/exceptions.h"
#include "support/error_text.h"
#include "support/scoped_service.h"

namespace game {
namespace {

TEST(SignatureSeedProviderTest, DefaultsWithoutTheSettingAndTheSettingOtherwise) {
  auto build = std::make_shared<const core::BuildSettings>();
  {
    auto defaults = core::ClientSettingsService::Create(build);
    core::test::ScopedService<core::ClientSettingsService> clientSettings(defaults);
    auto provider = std::make_shared<SignatureSeedProvider>();
    provider->Initialize();
    EXPECT_EQ(provider->RequestPreSeed(), SignatureSeedSettings::kDefaultRequestPreSeed);
    EXPECT_EQ(provider->ResponsePreSeed(), SignatureSeedSettings::kDefaultResponsePreSeed);
    // Both defaults are 32 characters long, and so are the two configured values further down.
    EXPECT_EQ(provider->RequestPreSeed().size(), 32u);
    EXPECT_EQ(provider->ResponsePreSeed().size(), 32u);
    provider->Uninitialize();
    // Without this the second half could be given the records read here instead of the configured
    // ones.
    defaults->Clear();  // the records read are cached for every instance
  }
  // Passed to Create below, this record takes precedence over the defaults.
  auto seeds = std::make_shared<SignatureSeedSettings>();
  seeds->RequestPreSeed = "request-pre-seed-for-this-server";
  seeds->ResponsePreSeed = "response-pre-seed-of-this-server";
  auto configured = core::ClientSettingsService::Create(build, seeds);
  core::test::ScopedService<core::ClientSettingsService> clientSettings(configured);
  auto provider = std::make_shared<SignatureSeedProvider>();
  provider->Initialize();
  EXPECT_EQ(provider->RequestPreSeed(), "request-pre-seed-for-this-server");
  EXPECT_EQ(provider->ResponsePreSeed(), "response-pre-seed-of-this-server");
  provider->Uninitialize();
  // Keeps the configured pre-seeds from reaching later tests through the shared cache.
  configured->Clear();
}

// The client settings are registered before every service: without them the provider does not
// start rather than signing with the placeholder pre-seeds.
TEST(SignatureSeedProviderTest, WithoutTheClientSettingsTheProviderDoesNotStart) {
  // An empty slot stands for an application that registered no client settings.
  core::test::ScopedService<core::ClientSettingsService> none{nullptr};
  auto provider = std::make_shared<SignatureSeedProvider>();
  EXPECT_EQ(
      test_support::ErrorText<base::InvalidOperationException>([&] { provider->Initialize(); }),
      "Couldn't find ClientSettingsService service.");
}

}  // namespace
}  // namespace game
