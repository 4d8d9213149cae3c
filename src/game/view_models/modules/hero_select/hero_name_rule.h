#pragma once

// The rule a hero name is sent by: not empty or only white space, `shortest` to `longest` UTF-16
// units, and no "#" or numero sign U+2116.

#include <cstdint>
#include <optional>
#include <string>

namespace game {

bool PassesHeroNameRule(const std::optional<std::string>& name, int32_t shortest, int32_t longest);

}  // namespace game
