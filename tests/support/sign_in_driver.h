#pragma once

// The login road of the end-to-end tests: the client's own road (game::LoginRoad), behind the
// interface the tests were written against. The road and its sign-in reply are only named here
// (sign_in_driver.cc holds the forwards), so the units that drive it do not parse them.
//
//   auto driver = std::make_shared<test_support::SignInDriver>();
//   driver->Start();
//   ASSERT_TRUE(RunToEnd([&] { return driver->Done(); }));

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace game {
class LoginRoad;
struct SignInResultDto;
}  // namespace game

namespace test_support {

class SignInDriver {
 public:
  SignInDriver();

  void Start();

  bool Done() const;
  bool SignedIn() const;
  std::exception_ptr Error() const;
  std::vector<std::string> Steps() const;
  // The last sign-in's reply; none before one succeeded.
  std::shared_ptr<const game::SignInResultDto> Reply() const;

 private:
  std::shared_ptr<game::LoginRoad> _road;
};

}  // namespace test_support
