#pragma once

// The game's application: its OnRegister registers the core services in their fixed order (the
// order they initialise and resume in, the reverse of pause and stop, and the loop order).

#include <memory>

#include "base/atomic_shared_ptr.h"
#include "core/app/app.h"
#include "game/models/gameplay/restart_service.h"

namespace game {

class GameApp final : public core::App {
 public:
  // Logs lifecycle failures through a LogAppErrorPolicy.
  explicit GameApp(core::IAppBackend& backend);

  // The restart service of the latest start (empty before the first); any thread, replaced by
  // every start.
  std::shared_ptr<game::RestartService> RestartService() const { return _restartService.load(); }

 protected:
  void OnRegister(core::IAppBackend& backend) override;
  void OnInitialize() override;    // "Initializing."
  void OnPause() override;         // "Pausing."
  void OnResume() override;        // "Resuming."
  void OnUninitialize() override;  // "Uninitialized."

 private:
  struct Registered;
  // The parts of OnRegister after the core services, each compiled in its own source file: the
  // composite model's service and event queue; the normalizer, the timers, the auto-refresh and
  // the player's command queue with their neighbours; the view queues and the game loop.
  void RegisterModels(Registered& registered);
  void RegisterModelServices(Registered& registered);
  void RegisterViewQueuesAndLoop(Registered& registered);

  base::AtomicSharedPtr<game::RestartService> _restartService;
};

}  // namespace game
