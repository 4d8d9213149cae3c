#pragma once

// The game's application: its OnRegister registers the core services in their fixed order (the
// order they initialise and resume in, the reverse of pause and stop, and the loop order).

#include "core/app/app.h"

namespace game {

class GameApp final : public core::App {
 public:
  // Logs lifecycle failures through a LogAppErrorPolicy.
  explicit GameApp(core::IAppBackend& backend);

 protected:
  void OnRegister(core::IAppBackend& backend) override;
  void OnInitialize() override;    // "Initializing."
  void OnPause() override;         // "Pausing."
  void OnResume() override;        // "Resuming."
  void OnUninitialize() override;  // "Uninitialized."
};

}  // namespace game
