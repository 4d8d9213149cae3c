#pragma once

// The settings walk of one part of the player's record, declared (extern) in
// sign_in_reply_settings.cc and instantiated in sign_in_reply_settings_parts_*.cc, where the
// part's header is included.

#include <memory>

#include "core/models/settings/object_settings_storage.h"

// NOLINTBEGIN(bugprone-macro-parentheses): Part is a type, not an expression.
#define SIGN_IN_PART_WALK(Part)                                                    \
  void core::ObjectSettingsStorage::Walk(const std::shared_ptr<const game::Part>&, \
                                         core::ObjectSettingsStorage::Sink&)
// NOLINTEND(bugprone-macro-parentheses)
