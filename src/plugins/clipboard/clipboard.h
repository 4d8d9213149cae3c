#pragma once

// The device clipboard, as the platform plugin offers it.

#include <memory>
#include <string>

namespace plugins {

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // Puts `text` on the clipboard and tells the player `alertMessage` the platform's way.
  virtual void Copy(const std::string& text, const std::string& alertMessage) = 0;
};

class ClipboardManager {
 public:
  // The platform's clipboard plugin; empty where the platform has none (Linux).
  static std::shared_ptr<IClipboard> Create();
};

}  // namespace plugins
