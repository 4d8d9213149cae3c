#include "game/models/login/auth_network_cmds.h"
#include "game/models/network/network_cmd_forms.h"

namespace game {

// The plain forms of the authentication families and of the bundle family.
template NetworkCmdOrder NetworkCmdOrder::ForPlain<AuthCmdFamily>(
    std::shared_ptr<FamilyLogicCmd<AuthCmdFamily>>);
template NetworkCmdOrder NetworkCmdOrder::ForPlain<AuthExtCmdFamily>(
    std::shared_ptr<FamilyLogicCmd<AuthExtCmdFamily>>);
template NetworkCmdOrder NetworkCmdOrder::ForPlain<BundleCmdFamily>(
    std::shared_ptr<FamilyLogicCmd<BundleCmdFamily>>);

}  // namespace game
