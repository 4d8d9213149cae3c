#pragma once

// The services that one part of GameApp::OnRegister registers and a later part takes, and the
// model's queue types it registers. The parts are compiled apart (game_app.cc, game_app_models.cc,
// game_app_model_services.cc, game_app_views.cc): each reaches a different share of the model's
// headers.

#include <memory>

#include "core/models/events/event_queue.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "game/apps/game_app.h"

namespace core {
class MainThread;
}  // namespace core

namespace game {

class CompositeModel;
class CompositeModelService;
class ServerSettingsService;
class ServerTimeService;
class StaticDataService;
class IGameplayModel;
class IGameplayModelReadonly;
class ILoginModel;
class ILoginModelReadonly;

using ModelEventQueue = core::EventQueue<CompositeModel, IGameplayModel, IGameplayModelReadonly,
                                         ILoginModel, ILoginModelReadonly>;
using ModelRefreshQueue =
    core::RefreshableViewModelQueue<CompositeModel, IGameplayModelReadonly, ILoginModelReadonly>;

struct GameApp::Registered {
  std::shared_ptr<core::MainThread> MainThread;
  std::shared_ptr<ServerTimeService> ServerTime;
  std::shared_ptr<ServerSettingsService> ServerSettings;
  std::shared_ptr<StaticDataService> StaticData;
  std::shared_ptr<CompositeModelService> Models;
  std::shared_ptr<ModelEventQueue> EventQueue;
};

}  // namespace game
