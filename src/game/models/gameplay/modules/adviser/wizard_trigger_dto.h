#pragma once

#include "json/record.h"

namespace game {

// An unsent count of one of the adviser's hints; its members belong to the adviser model.
struct WizardTriggerDto {
  JSON_RECORD(WizardTriggerDto);
};

}  // namespace game
