/*
 * Forwards a quit request to the engine's application, so callers holding the interface need no
 * engine type.
 */
#pragma once

#include "core/app/service.h"
#include "game/view_models/common/application_quit_service.h"
#include "platform/engine/application.h"

namespace game {

class ApplicationQuitService final : public core::Service, public IApplicationQuitService {
 public:
  ApplicationQuitService() = default;
  void Quit() override { platform::engine::Application::Quit(); }
};

}  // namespace game
