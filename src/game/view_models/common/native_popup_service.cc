/*
 * Turns a popup request into one main-thread step that shows the box and then reports Opened. The
 * step owns the plugin and the request and does not use the service, so it can still run after the
 * service is gone.
 */
#include "game/view_models/common/native_popup_service.h"

#include <utility>

namespace game {

NativePopupService::NativePopupService()
    : NativePopupService(plugins::NativeDialogsPluginManager::Create()) {}

NativePopupService::NativePopupService(std::shared_ptr<plugins::INativeDialogsPlugin> plugin)
    : _plugin(std::move(plugin)) {
  if (_plugin) _plugin->Initialize();
}

void NativePopupService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_mainThreadEvents);
}

void NativePopupService::Open(std::shared_ptr<INativePopupRequest> request) {
  if (!_plugin) return;
  _mainThreadEvents->DispatchOrEnqueue(
      "NativePopupService.Open", [plugin = _plugin, request = std::move(request)] {
        // The click callback keeps its own reference to the request, because an answer can arrive
        // after this step and its captures are gone.
        plugin->ShowMessageBox(request->Caption(), request->Message(), request->Buttons(),
                               request->Cancelable(),
                               [request](const std::string& button) { request->Clicked(button); });
        request->Opened();
      });
}

}  // namespace game
