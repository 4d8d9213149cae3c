#include "core/models/commands/cmd_state.h"

namespace core {

std::string_view ToString(CmdState state) noexcept {
  switch (state) {
    case CmdState::Inactive:
      return "Inactive";
    case CmdState::Active:
      return "Active";
    case CmdState::Finishing:
      return "Finishing";
  }
  return "Unknown";
}

}  // namespace core
