#include "game/models/network/network_cmd_factory.h"

namespace game {

template <CmdFamily TFamily>
NetworkCmdOrder NetworkCmdOrder::ForPlain(std::shared_ptr<FamilyLogicCmd<TFamily>> cmd) {
  return Make<TFamily, void, void>(std::move(cmd));
}

template NetworkCmdOrder NetworkCmdOrder::ForPlain<GameCmdFamily>(
    std::shared_ptr<FamilyLogicCmd<GameCmdFamily>>);
template NetworkCmdOrder NetworkCmdOrder::ForPlain<UserCmdFamily>(
    std::shared_ptr<FamilyLogicCmd<UserCmdFamily>>);
template NetworkCmdOrder NetworkCmdOrder::ForPlain<AllianceCmdFamily>(
    std::shared_ptr<FamilyLogicCmd<AllianceCmdFamily>>);
template NetworkCmdOrder NetworkCmdOrder::ForPlain<AuthCmdFamily>(
    std::shared_ptr<FamilyLogicCmd<AuthCmdFamily>>);
template NetworkCmdOrder NetworkCmdOrder::ForPlain<AuthExtCmdFamily>(
    std::shared_ptr<FamilyLogicCmd<AuthExtCmdFamily>>);
template NetworkCmdOrder NetworkCmdOrder::ForPlain<BundleCmdFamily>(
    std::shared_ptr<FamilyLogicCmd<BundleCmdFamily>>);

}  // namespace game
