#pragma once

namespace game {

// The game's static data; game commands keep it for their subclasses.
class IStaticDataService {
 public:
  virtual ~IStaticDataService() = default;
};

}  // namespace game
