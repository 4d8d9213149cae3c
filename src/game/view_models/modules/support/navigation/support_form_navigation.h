#pragma once

// Opens the help-desk form "SupportForm" on its own layer, above every other, so it opens in any
// state of the game, loading included. It can prepare the help desk first and open only when that
// succeeds, and it tells the form whether closing it restarts the application.

#include <functional>

#include "core/app/services.h"
#include "core/view_models/navigation/form_navigation.h"
#include "core/view_models/navigation/layer_id.h"
#include "game/models/gameplay/modules/support/support_service.h"

namespace game {

class SupportFormNavigation final : public core::FormNavigation<SupportFormNavigation> {
 public:
  SupportFormNavigation() : FormNavigation("SupportForm", core::LayerId::SupportForm) {}

  // Sets NeedRestart.
  SupportFormNavigation& RestartRequired(bool restartRequired) {
    NeedRestart = restartRequired;
    return *this;
  }
  // Called with the navigation when the preparation of OpenWithSupportAuthorization fails. Set
  // once: an empty handler is ArgumentNullException "handler", a second one
  // InvalidOperationException "handler already set".
  SupportFormNavigation& IfCannotOpen(Handler handler);
  // Prepares the help desk for the player (a new PrepareSupportCmd) and opens the form when that
  // succeeds; when it fails, or no support service is registered, calls the cannot-open handler,
  // if any, and leaves the form unopened. The preparation holds the navigation until it ends.
  void OpenWithSupportAuthorization();

  // Whether closing the form restarts the application.
  bool NeedRestart = false;

 private:
  void CannotOpen();

  Handler _onCannotOpen;
  core::Dep<ISupportService> _supportService = core::Pull<ISupportService>();
};

}  // namespace game
