#pragma once

// Opens the help-desk form for the error handlers: with or without the help desk's preparation,
// restarting the application on closing when asked. Any thread.

#include "core/app/service.h"
#include "game/view_models/common/errors/support_form_service.h"

namespace game {

class SupportFormService final : public core::Service, public ISupportFormService {
 public:
  void Open(bool restartRequired, bool withSupportAuthorization) override;
};

}  // namespace game
