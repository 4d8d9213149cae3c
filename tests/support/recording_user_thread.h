#pragma once

#include <atomic>

#include "game/models/gameplay/user_thread.h"

namespace game::test {

// Counts the starts of the user thread. Any thread.
class RecordingUserThread final : public IUserThread {
 public:
  void Start() override { ++_starts; }
  int Starts() const { return _starts.load(); }

 private:
  std::atomic<int> _starts{0};
};

}  // namespace game::test
