#pragma once

#include <cstdint>
#include <string>

#include "base/dictionary.h"
#include "base/task.h"
#include "core/app/services.h"
#include "game/models/common/game_notification_service.h"
#include "game/view_models/common/errors/error_handler.h"
#include "json/record.h"
#include "plugins/text_resources/text_resources_service.h"

namespace game {

// Takes rule violations whose code has a record in the "ErrorCodes" resource: an alert popup, a
// top notification or nothing, as the record says; for the Auth source always the alert.
class LogicErrorHandler final : public ErrorHandler {
 public:
  enum class ShowMode : int32_t { Alert = 0, Notification = 1, NotShow = 2 };

  struct CodeDescription {
    std::string LocalizationKey;
    ShowMode Mode = ShowMode::Alert;
    bool ReloginRequired = false;

    JSON_RECORD(CodeDescription, JF(LocalizationKey, "key"), JF(Mode, "mode"),
                JF(ReloginRequired, "relogin"));
  };

  bool Open(const core::ErrorSource& source, const core::ErrorHandlePolicy& handlePolicy,
            const std::exception_ptr& e) override;

 protected:
  void GetServices(core::Services& services) override;
  // Reads the records.
  base::Task OnInitialize() override;

 private:
  base::Dictionary<int32_t, CodeDescription> _codes;  // written at initialisation only
  core::Dep<plugins::ITextResourcesService> _textResources;
  core::Dep<IGameNotificationService> _notifications;
};

}  // namespace game
