#pragma once

namespace game {

// The server-corrected time; game commands keep it for their subclasses.
class ITimeService {
 public:
  virtual ~ITimeService() = default;
};

}  // namespace game
