#pragma once

#include "json/record.h"

namespace game {

// An alliance's whole state, sent with a full alliance update; its members belong to the
// alliance model.
struct AllianceGameData {
  JSON_RECORD(AllianceGameData);
};

}  // namespace game
