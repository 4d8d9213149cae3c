#include "game/models/network/network_cmd_factory.h"

#include <memory>
#include <string>

#include "game/models/network/network_cmd_forms.h"

namespace game {

std::shared_ptr<core::INetworkCmd> CreateNetworkCmdFor(const INetworkCmdFactory& factory,
                                                       const NetworkCmdOrder& order) {
  return factory.Create(order);
}

}  // namespace game

// The plain forms of the game-server families, and the forms of plain values, which several
// commands share.
GAME_NETWORK_PLAIN_FORM(GameCmdFamily);
GAME_NETWORK_PLAIN_FORM(UserCmdFamily);
GAME_NETWORK_PLAIN_FORM(AllianceCmdFamily);
GAME_NETWORK_CMD_FORM(GameCmdFamily, std::string, void);
