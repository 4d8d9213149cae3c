#pragma once

// System message boxes drawn by the platform instead of the game's own windows. A request
// carries what the box shows and receives what happens to it; the service shows it through the
// native dialogs plugin on the main thread.
//
// Threads: Open may be called on any thread; the plugin call, Opened and Clicked run on the main
// thread.

#include <memory>
#include <string>
#include <vector>

#include "core/app/service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "plugins/native_dialogs/native_dialogs_plugin.h"

namespace game {

class INativePopupRequest {
 public:
  virtual ~INativePopupRequest() = default;

  // The box was handed to the platform (also when the platform refused to show it).
  virtual void Opened() = 0;
  // The player pressed the button with this text.
  virtual void Clicked(const std::string& button) = 0;

  virtual std::string Caption() const = 0;
  virtual std::string Message() const = 0;
  // The button texts, in the order shown.
  virtual const std::vector<std::string>& Buttons() const = 0;
  virtual bool Cancelable() const = 0;
};

class INativePopupService {
 public:
  virtual ~INativePopupService() = default;
  virtual void Open(std::shared_ptr<INativePopupRequest> request) = 0;
};

class NativePopupService final : public core::Service, public INativePopupService {
 public:
  // With the platform's plugin (NativeDialogsPluginManager::Create).
  NativePopupService();
  // With the given plugin; empty stands for a platform without native dialogs.
  explicit NativePopupService(std::shared_ptr<plugins::INativeDialogsPlugin> plugin);

  // Without a plugin nothing is shown and the request hears nothing. Otherwise the box is shown
  // on the main thread (at once when called there) and then the request's Opened runs; a failure
  // there is logged with the tag "NativePopupService.Open".
  void Open(std::shared_ptr<INativePopupRequest> request) override;

 protected:
  void GetServices(core::Services& services) override;

 private:
  const std::shared_ptr<plugins::INativeDialogsPlugin> _plugin;
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
};

}  // namespace game
