/*
 * Starts the seeds before the cache and stops them in reverse, waiting each time, while the base
 * fixture and the service slots are in place.
 */
#include "support/sign_in_fixture.h"

namespace game::test {

SignInFixture::SignInFixture() {
  ForgetSignInRecords();
  auth.SetSegmentAddress(game.SegmentAddress());
  game.Route(kProbeGameMethod);
  seeds->Initialize().Wait();
  cache->Initialize().Wait();
}

SignInFixture::~SignInFixture() {
  cache->Uninitialize().Wait();
  seeds->Uninitialize().Wait();
  ForgetSignInRecords();
}

// Saves a null record of each type, the pointer's type choosing the record.
void SignInFixture::ForgetSignInRecords() {
  DynamicLocalSettingsService local(std::make_shared<core::test::RecordingSettingsStorage>());
  local.Save(std::shared_ptr<const UserAgreementInfo>());
  local.Save(std::shared_ptr<const PreliminaryActionsSettings>());
}

}  // namespace game::test
