#pragma once

// The user ids a recording stand-in was given, in order. Any thread.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class RecordingUserIds {
 public:
  std::vector<std::string> UserIds() const {
    std::lock_guard lock(_userIdsMutex);
    return _userIds;
  }

 protected:
  void RecordUserId(std::string_view id) {
    std::lock_guard lock(_userIdsMutex);
    _userIds.emplace_back(id);
  }

 private:
  mutable std::mutex _userIdsMutex;
  std::vector<std::string> _userIds;
};

}  // namespace test_support
