#include "game/models/network/network_cmd_factory.h"

#include <string>

#include "game/models/network/network_cmd_forms.h"

namespace game {

template NetworkCmdOrder NetworkCmdOrder::ForPlain<GameCmdFamily>(
    std::shared_ptr<FamilyLogicCmd<GameCmdFamily>>);
template NetworkCmdOrder NetworkCmdOrder::ForPlain<UserCmdFamily>(
    std::shared_ptr<FamilyLogicCmd<UserCmdFamily>>);
template NetworkCmdOrder NetworkCmdOrder::ForPlain<AllianceCmdFamily>(
    std::shared_ptr<FamilyLogicCmd<AllianceCmdFamily>>);

}  // namespace game

// The forms of plain values, which several commands share.
GAME_NETWORK_CMD_FORM(GameCmdFamily, std::string, void);
