#pragma once

// The game-server commands of the Facebook account: the player's social data with its Facebook
// fields, and the Facebook business ids as the Graph API returned them.

#include <string>
#include <utility>

#include "game/models/commands/game_logic_cmds.h"
#include "game/models/login/authenticate_dto.h"

namespace game {

struct SetUserFullSocialDataCmdIn {
  UserSocialData SocialData;

  JSON_RECORD(SetUserFullSocialDataCmdIn, JF(SocialData, "s"));
};

class SetUserFullSocialDataCmd final : public GameLogicInputCmd<SetUserFullSocialDataCmdIn> {
 public:
  explicit SetUserFullSocialDataCmd(UserSocialData data) : _data(std::move(data)) {
    SetServerMethod("SetUserFullSocialData");
  }

 protected:
  SetUserFullSocialDataCmdIn OnStart() override { return SetUserFullSocialDataCmdIn{_data}; }
  OkStatus OnOk() override { return OkStatus::Default; }

 private:
  const UserSocialData _data;
};

// The body is the Graph reply's text as a JSON string.
class SetFacebookBusinessIdsCmd final : public GameLogicInputCmd<std::string> {
 public:
  explicit SetFacebookBusinessIdsCmd(std::string jsonDto) : _jsonDto(std::move(jsonDto)) {
    SetServerMethod("Facebook.SetBusinessIds");
  }

 protected:
  std::string OnStart() override { return _jsonDto; }
  OkStatus OnOk() override { return OkStatus::Default; }

 private:
  const std::string _jsonDto;
};

}  // namespace game
