#include "game/view_models/modules/support/navigation/support_form_navigation.h"

#include <memory>
#include <utility>

#include "base/exceptions.h"

namespace game {

SupportFormNavigation& SupportFormNavigation::IfCannotOpen(Handler handler) {
  if (!handler) throw base::ArgumentNullException("handler");
  if (_onCannotOpen) throw base::InvalidOperationException("handler already set");
  _onCannotOpen = std::move(handler);
  return *this;
}

void SupportFormNavigation::OpenWithSupportAuthorization() {
  auto self = std::static_pointer_cast<SupportFormNavigation>(shared_from_this());
  const auto support = _supportService.Get();
  // The service holds this navigation until it answers: the navigation lets go of the service,
  // so an answer that never comes holds no cycle back through it.
  _supportService.Reset();
  if (!support) {
    CannotOpen();
    return;
  }
  support->PrepareSupportAndThen([self] { self->Open(); }, [self] { self->CannotOpen(); });
}

void SupportFormNavigation::CannotOpen() {
  if (_onCannotOpen) _onCannotOpen(*this);
}

}  // namespace game
