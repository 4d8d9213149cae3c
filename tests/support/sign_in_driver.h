#pragma once

// The login road of the end-to-end tests: the client's own road (game::LoginRoad), behind the
// interface the tests were written against.
//
//   auto driver = std::make_shared<test_support::SignInDriver>();
//   driver->Start();
//   ASSERT_TRUE(RunToEnd([&] { return driver->Done(); }));

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "game/models/login/commands/login_road.h"
#include "game/models/login/commands/sign_in_dto.h"

namespace test_support {

class SignInDriver {
 public:
  void Start() { _road->Start(); }

  bool Done() const { return _road->Done(); }
  bool SignedIn() const { return _road->SignedIn(); }
  std::exception_ptr Error() const { return _road->Error(); }
  std::vector<std::string> Steps() const { return _road->Steps(); }
  // The last sign-in's reply; none before one succeeded.
  std::shared_ptr<const game::SignInResultDto> Reply() const { return _road->Reply(); }

 private:
  std::shared_ptr<game::LoginRoad> _road = std::make_shared<game::LoginRoad>();
};

}  // namespace test_support
