#pragma once

// Calls a game-server method for the authentication server: the data text goes as a JSON string
// to segment 0 of the given cluster. Failures are reported as the game's.

#include <cstdint>
#include <string>
#include <utility>

#include "game/models/commands/game_logic_cmds.h"

namespace game {

class CallGameServerCmd final : public GameLogicInputCmd<std::string> {
 public:
  CallGameServerCmd(int32_t clusterId, std::string method, std::string data)
      : _data(std::move(data)) {
    SetCluster(clusterId);
    SetServerMethod(std::move(method));
  }

 protected:
  std::string OnStart() override { return _data; }
  OkStatus OnOk() override { return OkStatus::Default; }

 private:
  std::string _data;
};

}  // namespace game
