/*
 * Drives the login road in its two forms and repeats it after a restart. SignIn runs the whole
 * sequence through a driver, while SignInWith runs authentication and sign-in as separate
 * commands; both leave their error in lastError. Restart picks between them by the explicit login
 * in the restart's parameters.
 */
#include "support/login_run_fixture.h"

#include "game/models/login/commands/sign_in_cmd.h"

namespace game::test {

std::shared_ptr<test_support::SignInDriver> LoginRunFixture::SignIn() {
  auto driver = std::make_shared<test_support::SignInDriver>();
  driver->Start();
  EXPECT_TRUE(RunToEnd([&] { return driver->Done(); }));
  DrainMainThread();
  lastError = driver->Error();
  return driver;
}

bool LoginRunFixture::SignInWith(std::shared_ptr<const ExplicitLoginData> login) {
  auto authenticate = std::make_shared<AuthenticateCmd>(std::nullopt, std::move(login));
  const Outcome authenticated = Run(authenticate);
  lastError = authenticated.exception;
  // The output is read only after the command succeeded; a reply without a Success part also ends
  // the road, with no sign-in tried.
  if (authenticated.ok != 1 || !authenticate->Output()->Value.Value.Success) return false;
  auto signIn = std::make_shared<SignInCmd>(
      authenticate->Output()->Value.Value.Success->SocialData.value_or(UserSocialData()));
  signIn->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  const Outcome signedIn = Run(signIn);
  lastError = signedIn.exception;
  return signedIn.ok == 1;
}

bool LoginRunFixture::Restart() {
  const int requested = backend->restartRequests.load();
  // A wrong count fails the test but does not leave the method. With one restart done and three
  // requested, the road still runs and _restartsDone becomes 3, so the surplus is not reported
  // again.
  EXPECT_EQ(requested, _restartsDone + 1) << "one restart request per restart";
  if (requested == _restartsDone) return false;
  _restartsDone = requested;
  // Copied before the services stop and start, so the explicit login is at hand for the new run.
  const RestartParameters parameters = restartService->Parameters();
  Stop();
  Start();
  if (parameters.ExplicitLogin) return SignInWith(parameters.ExplicitLogin);
  return SignIn()->SignedIn();
}

}  // namespace game::test
