#pragma once

// The device's own copy of the player's locale and sound switches: the read-only face holds the
// state, the writable one changes it.

#include "game/models/common/wrapper.h"

namespace game {

class LocalGameSettingsWrapperReadonly : public Wrapper {};

class LocalGameSettingsWrapper final : public LocalGameSettingsWrapperReadonly {};

}  // namespace game
