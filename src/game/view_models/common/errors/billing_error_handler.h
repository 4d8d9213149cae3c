#pragma once

#include <cstdint>
#include <string>

#include "base/dictionary.h"
#include "base/task.h"
#include "core/app/services.h"
#include "game/view_models/common/errors/error_handler.h"
#include "json/record.h"
#include "plugins/text_resources/text_resources_service.h"

namespace game {

// Takes failed store purchases whose code has a record in the "PaymentsErrorCodes" resource: the
// error popup when the record says to show it, otherwise nothing (the failure still taken).
class BillingErrorHandler final : public ErrorHandler {
 public:
  struct CodeDescription {
    std::string LocalizationKey;
    bool Show = false;
    bool Ok = false;  // carried by the resource; no button depends on it
    bool Relogin = false;
    bool Support = false;

    JSON_RECORD(CodeDescription, JF(LocalizationKey, "key"), JF(Show, "show"), JF(Ok, "ok"),
                JF(Relogin, "relogin"), JF(Support, "support"));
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
};

}  // namespace game
