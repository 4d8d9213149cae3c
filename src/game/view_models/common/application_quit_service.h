#pragma once

// Quitting the application, as view models ask for it; the view layer implements it.

namespace game {

class IApplicationQuitService {
 public:
  virtual ~IApplicationQuitService() = default;
  // Ends the application: the engine quits at the end of the current frame.
  virtual void Quit() = 0;
};

}  // namespace game
