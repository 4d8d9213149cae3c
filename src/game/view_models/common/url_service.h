#pragma once

// Opening an address outside the game, in the system browser or store. Main thread.

#include <string>

namespace game {

class IUrlService {
 public:
  virtual ~IUrlService() = default;
  virtual void OpenUrl(const std::string& url) = 0;
};

}  // namespace game
