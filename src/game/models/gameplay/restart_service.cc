/*
 * Publishes the options of the next start as an immutable snapshot, then asks the backend to
 * restart; readers on other threads get a whole snapshot, old or new.
 */
#include "game/models/gameplay/restart_service.h"

#include <utility>

#include "base/exceptions.h"

namespace game {

namespace {

// Checks for null before the reference member is bound.
core::IAppBackend& RequiredBackend(const std::shared_ptr<core::IAppBackend>& backend) {
  if (!backend) throw base::ArgumentNullException("backend");
  return *backend;
}

}  // namespace

RestartService::RestartService(core::IAppBackend& backend)
    : _backend(backend),
      _parameters(std::make_shared<const RestartParameters>(RestartParameters::Default())) {}

// _owner is declared before _backend, so it already holds the pointer when the reference is taken
// from it.
RestartService::RestartService(std::shared_ptr<core::IAppBackend> backend)
    : _owner(std::move(backend)),
      _backend(RequiredBackend(_owner)),
      _parameters(std::make_shared<const RestartParameters>(RestartParameters::Default())) {}

void RestartService::RequestRestart(RestartParameters parameters) {
  // Stored first, because the backend reads the parameters when it carries out the restart.
  _parameters.store(std::make_shared<const RestartParameters>(std::move(parameters)));
  _backend.RequestRestart();
}

RestartParameters RestartService::Parameters() const { return *_parameters.load(); }

}  // namespace game
