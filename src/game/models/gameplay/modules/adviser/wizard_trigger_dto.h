#pragma once

#include "game/models/common/opaque_record.h"

namespace game {

// An unsent count of one of the adviser's hints; its members belong to the adviser model.
using WizardTriggerDto = OpaqueRecord<struct WizardTriggerDtoTag>;

}  // namespace game
