#pragma once

#include <optional>
#include <string>

namespace game {

// The user agreement the player accepted, as the game server issued it for one social id.
struct UserAgreementInfo {
  std::string UserSocialId;
  std::string Token;
};

// Keeps the accepted user agreement. Any thread: SetInfo stores the info at once and saves the
// local copy on the main thread.
//
// Game requests and replies pull this interface (required). The login subsystem's
// UserAgreementService is registered under its own type; its registration row must add this
// interface as well, or no game request can be made:
//   app.Register(std::make_shared<UserAgreementService>()).AsInterface<IUserAgreementService>();
class IUserAgreementService {
 public:
  virtual ~IUserAgreementService() = default;

  virtual std::optional<UserAgreementInfo> GetInfo() const = 0;
  // None clears the info and its stored copy.
  virtual void SetInfo(std::optional<UserAgreementInfo> info) = 0;
};

}  // namespace game
