#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/record.h"

namespace game {

// The agreement kinds.
enum class UserAgreement : int32_t {
  ProcessingPersonalDataEu = 1,
};

// The user agreement the player accepted, as the game server issued it for one social id. Holds
// a token: no log printer.
struct UserAgreementInfo {
  static constexpr std::string_view kSettingName =
      "Game.Models.Login.Modules.UserAgreement.UserAgreementInfo";

  std::string UserSocialId;
  std::string Token;

  JSON_RECORD_DECL(UserAgreementInfo, JF(UserSocialId, "i"), JF(Token, "t"));
};

// Declared for the server's records; the client neither makes nor reads one.
struct UserAgreementToken {
  std::string Token;
  std::optional<int32_t> ClusterId;
  std::string UserId;

  JSON_RECORD(UserAgreementToken, JF(Token, "Token"), JF(ClusterId, "ClusterId"),
              JF(UserId, "UserId"));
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
