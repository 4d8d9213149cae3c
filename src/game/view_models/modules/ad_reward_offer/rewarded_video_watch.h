#pragma once

// Which watch-video button showed the video on screen now. The ads service's events carry no
// placement and reach every enabled button, so the one claim a watched video gives belongs to
// the button whose press showed it: its owner takes the reward once, and the video's closing
// ends the watch. Main thread.

#include <cstdint>

namespace game {

class RewardedVideoWatch final {
 public:
  // `owner` showed the video (a button's own id, never 0).
  static void ShownBy(uint64_t owner) noexcept { Owner() = owner; }
  // True once for the owner of the shown video; false for every other button.
  static bool TakeReward(uint64_t owner) noexcept {
    if (owner == 0 || Owner() != owner) return false;
    Owner() = 0;
    return true;
  }
  // The video closed: the watch of `owner` ends (nothing for another button).
  static void Closed(uint64_t owner) noexcept {
    if (Owner() == owner) Owner() = 0;
  }

 private:
  static uint64_t& Owner() noexcept {
    static uint64_t owner = 0;
    return owner;
  }
};

}  // namespace game
