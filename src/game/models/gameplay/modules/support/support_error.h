#pragma once

// The help desk's refusal of a support command, as the command reports it.

#include <cstdint>
#include <string>

#include "platform/helpdesk/help_desk_error.h"

namespace game {

struct SupportError {
  int64_t Code = 0;
  std::string Description;

  static SupportError FromZendeskError(const platform::helpdesk::HelpDeskError& error) {
    return SupportError{error.Code, error.Description};
  }
};

}  // namespace game
