#pragma once

// The login road of the end-to-end tests: authenticate, then sign in with the authentication's
// social data; a sign-in refused with UserAgreementIsNotAccepted (-16) accepts the personal-data
// agreement and signs in again, once. Sign-in runs with the silent error policy. The steps are
// recorded in order ("Authenticate", "SignIn", "UserAgreement.Accept", then "Signed in" or
// "Failed"); an authentication reply without its success part fails with no error. The road and
// its sign-in reply are only named here (sign_in_driver.cc holds them), so the units that drive it
// do not parse them.
//
//   auto driver = std::make_shared<test_support::SignInDriver>();
//   driver->Start();
//   ASSERT_TRUE(RunToEnd([&] { return driver->Done(); }));

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace game {
struct ExplicitLoginData;
struct SignInResultDto;
}  // namespace game

namespace test_support {

// Whether a failure is the sign-in's refusal for the user agreement (-16).
bool IsAgreementRefusal(const std::exception_ptr& e);

class SignInDriverRoad;

class SignInDriver {
 public:
  // With `explicitLogin`, the authentication carries it (a restart's relogin into another
  // account), as the loading road's does.
  explicit SignInDriver(std::shared_ptr<const game::ExplicitLoginData> explicitLogin = nullptr);

  void Start();

  bool Done() const;
  bool SignedIn() const;
  std::exception_ptr Error() const;
  std::vector<std::string> Steps() const;
  // The last sign-in's reply; none before one succeeded.
  std::shared_ptr<const game::SignInResultDto> Reply() const;

 private:
  std::shared_ptr<SignInDriverRoad> _road;
};

}  // namespace test_support
