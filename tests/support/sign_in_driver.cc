#include "support/sign_in_driver.h"

#include "game/models/login/commands/login_road.h"
#include "game/models/login/commands/sign_in_dto.h"

namespace test_support {

SignInDriver::SignInDriver() : _road(std::make_shared<game::LoginRoad>()) {}

void SignInDriver::Start() { _road->Start(); }

bool SignInDriver::Done() const { return _road->Done(); }
bool SignInDriver::SignedIn() const { return _road->SignedIn(); }
std::exception_ptr SignInDriver::Error() const { return _road->Error(); }
std::vector<std::string> SignInDriver::Steps() const { return _road->Steps(); }
std::shared_ptr<const game::SignInResultDto> SignInDriver::Reply() const { return _road->Reply(); }

}  // namespace test_support
