#pragma once

// The store's rating page of the application, whose id the build configuration holds. Main
// thread.

namespace game {

class IViralityService {
 public:
  virtual ~IViralityService() = default;
  // Opens the store's rating page.
  virtual void RateUs() = 0;
};

}  // namespace game
