#pragma once

// Copies texts to the device clipboard with a confirmation message. Main thread.

#include <memory>
#include <string>
#include <string_view>

#include "core/app/service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "plugins/clipboard/clipboard.h"

namespace game {

class IClipboardService : public plugins::IClipboard {};

class ClipboardService final : public core::Service, public IClipboardService {
 public:
  // The alert the chat shows when a message was copied.
  static constexpr std::string_view kChatMessageCopied = "Chat message was copy to clipboard";

  // With the platform's plugin (ClipboardManager::Create).
  ClipboardService();
  // With the given plugin; empty where the platform has none (the copy does nothing then).
  explicit ClipboardService(std::shared_ptr<plugins::IClipboard> clipboard);

  // Off the main thread InvalidOperationException "Method must be called on Main Thread..."
  // before the clipboard is touched.
  void Copy(const std::string& text, const std::string& alertMessage) override;

 protected:
  void GetServices(core::Services& services) override;

 private:
  const std::shared_ptr<plugins::IClipboard> _clipboard;
  core::Dep<core::IMainThread> _mainThread;
};

}  // namespace game
