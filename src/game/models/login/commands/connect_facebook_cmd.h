#pragma once

// Binds the logged-in Facebook user (the envelope's "f") to the current account. With a known
// social id it binds to that account instead, after the server answered that the Facebook user
// is bound elsewhere. The binding reaches the device state only through the reply's chain.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "game/models/login/auth_wrapper.h"
#include "game/models/login/commands/auth_logic_cmds.h"

namespace game {

struct FbAccountReconnectDto {
  int64_t KnownFbUserId = 0;

  JSON_RECORD(FbAccountReconnectDto, JF(KnownFbUserId, "k"));
};

struct ConnectFbAccountError {
  int64_t UserId = 0;  // the account this Facebook user is bound to
  bool BoundToGlobalId = false;
  bool BoundToViber = false;
  int32_t Code = 0;

  JSON_RECORD(ConnectFbAccountError, JF(UserId, "i"), JF(BoundToGlobalId, "e"),
              JF(BoundToViber, "v"), JF(Code, "c"));
};

struct ConnectFacebookCmdIn {
  std::optional<FbAccountReconnectDto> ReconnectData;
  bool IncognitoMode = false;

  JSON_RECORD(ConnectFacebookCmdIn, JF(ReconnectData, "r"), JF(IncognitoMode, "p"));
};

struct ConnectFacebookCmdOut {
  std::optional<ConnectFbAccountError> Error;  // absent on success

  JSON_RECORD(ConnectFacebookCmdOut, JF(Error, "e"));
};

class ConnectFacebookCmd final
    : public AuthExtLogicCmd<ConnectFacebookCmdIn, ConnectFacebookCmdOut> {
 public:
  ConnectFacebookCmd(std::optional<std::string> knownSocialId, bool incognitoMode);
  ~ConnectFacebookCmd() override;

 protected:
  ConnectFacebookCmdIn OnStart(ILoginModel& model) override;

 private:
  const std::optional<std::string> _knownSocialId;
  const bool _incognitoMode;
};

}  // namespace game
