#pragma once

// The user thread: the 100 ms ticker that keeps the signed-in player's model moving between user
// actions (auto_refresh/user_thread.h).

namespace game {

class IUserThread {
 public:
  virtual ~IUserThread() = default;

  // Starts ticking; called once per sign-in, from the main thread.
  virtual void Start() = 0;
};

}  // namespace game
