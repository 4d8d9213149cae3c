#pragma once

#include "core/app/service.h"
#include "platform/engine/application.h"

namespace game {

class IApplicationQuitService {
 public:
  virtual ~IApplicationQuitService() = default;
  // Ends the application: the engine quits at the end of the current frame.
  virtual void Quit() = 0;
};

class ApplicationQuitService final : public core::Service, public IApplicationQuitService {
 public:
  ApplicationQuitService() = default;
  void Quit() override { platform::engine::Application::Quit(); }
};

}  // namespace game
