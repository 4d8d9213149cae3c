#pragma once

// The change events of the login model's parts, made once in login_model_event.cc instead of in
// every source that declares or raises one.

#include <string>

#include "core/models/events/event.h"

namespace game {
class ILoginModelReadonly;
}  // namespace game

extern template class core::Event<game::ILoginModelReadonly>;
extern template class core::Event<game::ILoginModelReadonly, std::string>;
