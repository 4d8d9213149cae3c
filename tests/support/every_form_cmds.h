#pragma once

// Commands of every form, for the tests of the path that makes their network commands.

#include <memory>

#include "core/models/commands/cmd_interfaces.h"
#include "support/fake_gameplay_model.h"

namespace game::test {

// Logic commands of the game, user and alliance families, one of each form (no values, input,
// output, both), each made anew; their server methods are "<Family>.<None|In|Out|Both>". Defined
// one family to a source file (every_form_cmds_<family>.cc). The user command of both values logs
// its input and the reply's output into `log` when the reply is merged.
std::shared_ptr<core::ILogicCmd<>> MakeGameNone();
std::shared_ptr<core::ILogicCmd<>> MakeGameIn();
std::shared_ptr<core::ILogicCmd<>> MakeGameOut();
std::shared_ptr<core::ILogicCmd<>> MakeGameBoth();
std::shared_ptr<core::ILogicCmd<>> MakeUserNone();
std::shared_ptr<core::ILogicCmd<>> MakeUserIn();
std::shared_ptr<core::ILogicCmd<>> MakeUserOut();
std::shared_ptr<core::ILogicCmd<>> MakeUserBoth(CallLog* log = nullptr);
std::shared_ptr<core::ILogicCmd<>> MakeAllianceNone();
std::shared_ptr<core::ILogicCmd<>> MakeAllianceIn();
std::shared_ptr<core::ILogicCmd<>> MakeAllianceOut();
std::shared_ptr<core::ILogicCmd<>> MakeAllianceBoth();

}  // namespace game::test
