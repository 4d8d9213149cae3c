/*
 * Passes copies on to the clipboard plugin after a thread check, which needs the service pulled in
 * GetServices.
 */
#include "game/view_models/common/clipboard_service.h"

#include <utility>

#include "core/models/threads/main_thread_extensions.h"

namespace game {

ClipboardService::ClipboardService() : ClipboardService(plugins::ClipboardManager::Create()) {}

ClipboardService::ClipboardService(std::shared_ptr<plugins::IClipboard> clipboard)
    : _clipboard(std::move(clipboard)) {}

void ClipboardService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_mainThread);
}

void ClipboardService::Copy(const std::string& text, const std::string& alertMessage) {
  core::CheckCurrent(*_mainThread);
  // The thread check comes first, so a call from a wrong thread fails even where there is no
  // plugin.
  if (_clipboard) _clipboard->Copy(text, alertMessage);
}

}  // namespace game
