#include "game/apps/plugin_services.h"

#include "game/apps/game_app.h"

namespace game {

// The plugin objects are created here, in their fixed order, as their services come.
void PluginServices::OnCreate() {
  _nativePopupService = std::make_shared<NativePopupService>();
  _facebookService = std::make_shared<FacebookService>();
  ConfigurePlugins();
}

void PluginServices::ConfigurePlugins() {}

// Registered in their fixed order, each at its place, as their services come.
void PluginServices::AppOnRegistering(GameApp& app) {
  if (_nativePopupService) {
    app.Register(_nativePopupService).AsInterface<INativePopupService>();
  }
  if (_facebookService) app.Register(_facebookService).AsInterface<IFacebookService>();
}

}  // namespace game
