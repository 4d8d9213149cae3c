#include "game/models/gameplay/restart_service.h"

#include "base/exceptions.h"

namespace game {

RestartService::RestartService(std::shared_ptr<core::IAppBackend> backend)
    : _backend(std::move(backend)),
      _parameters(std::make_shared<const RestartParameters>(RestartParameters::Default())) {
  if (!_backend) throw base::ArgumentNullException("backend");
}

void RestartService::RequestRestart(RestartParameters parameters) {
  _parameters.store(std::make_shared<const RestartParameters>(std::move(parameters)));
  _backend->RequestRestart();
}

RestartParameters RestartService::Parameters() const { return *_parameters.load(); }

}  // namespace game
