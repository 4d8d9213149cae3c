#pragma once

// The kind of a form open on the server's side.

#include <cstdint>
#include <string>

namespace game {

enum class OpenedFormTypeId : int32_t {
  KittyPlay = 1,
};

// The value's name, or its number when it has none.
std::string ToString(OpenedFormTypeId id);

}  // namespace game
