// Must not link: a logic command's form that no source file names with GAME_NETWORK_CMD_FORM has
// no network command. Built only by the CTest test network_cmd_unnamed_form_does_not_link, which
// expects the linker's undefined reference to the order's Make.
#include <cstdint>
#include <memory>
#include <utility>

#include "game/models/network/network_cmd_factory.h"
#include "json/record.h"

struct UnnamedFormInput {
  int32_t Value = 0;
  JSON_RECORD(UnnamedFormInput, JF(Value, "v"));
};

int main() {
  std::shared_ptr<game::FamilyLogicCmd<game::UserCmdFamily, UnnamedFormInput, void>> cmd;
  const auto order =
      game::NetworkCmdOrder::For<game::UserCmdFamily, UnnamedFormInput, void>(std::move(cmd));
  return order.HasInput() ? 0 : 1;
}
