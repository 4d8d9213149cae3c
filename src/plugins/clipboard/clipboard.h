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

// The phone's clipboard: the maker's clipboard class with the current activity, guarded to the
// main thread.
class ClipboardAndroid final : public IClipboard {
 public:
  static constexpr const char* kClassName = "com.velmora.clipboard.ClipboardApi";

  // "CopyLink" (text, alert, activity); off the main thread it fails before any Java call.
  void Copy(const std::string& text, const std::string& alertMessage) override;
};

// Where no Java side exists: copies nothing and says so on the engine console.
class ClipboardEmpty final : public IClipboard {
 public:
  void Copy(const std::string& text, const std::string& alertMessage) override;
};

class ClipboardManager {
 public:
  // The phone's clipboard where a Java side exists, else ClipboardEmpty.
  static std::shared_ptr<IClipboard> Create();
};

}  // namespace plugins
