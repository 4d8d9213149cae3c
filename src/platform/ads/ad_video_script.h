#pragma once

// What the viewer of a rewarded video of the local ad network does.

#include <optional>
#include <string_view>

namespace platform::ads {

enum class AdVideoScript {
  Watch = 0,   // watches to the reward
  Close = 1,   // closes the video before the reward
  NoFill = 2,  // no video is ever available: every load fails
};

// "watch", "close", "no-fill"; none for any other text.
std::optional<AdVideoScript> ParseAdVideoScript(std::string_view text);

}  // namespace platform::ads
