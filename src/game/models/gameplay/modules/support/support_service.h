#pragma once

// The help desk as the game sees it: the help-desk wrapper once the service has initialised, the
// ticket forms' ids of the configuration and the forms the last preparation fetched, the
// player's identity towards the help desk, the move of tickets written before an account
// existed, the preparation sign-in asks for, and the push token the help desk sends its replies
// to. Implemented by SupportService; optional for its callers until it is registered.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plugins/helpdesk/ticket_form.h"
#include "plugins/helpdesk/zendesk_wrapper.h"

namespace game {

class ISupportService {
 public:
  virtual ~ISupportService() = default;

  // The help-desk wrapper; none until the service has initialised, and none for good when the
  // help desk's configuration is unusable.
  virtual std::shared_ptr<plugins::IZendeskWrapper> Zendesk() const = 0;
  // True when Zendesk is set.
  virtual bool IsSupportAvailable() const = 0;
  // The ticket forms' ids of the configuration, in their order.
  virtual const std::vector<int64_t>& FormIds() const = 0;
  // The forms the last successful preparation fetched; none before. Main thread.
  virtual const std::optional<std::vector<plugins::TicketForm>>& TicketForms() const = 0;
  virtual void SetTicketForms(std::vector<plugins::TicketForm> forms) = 0;
  // The player towards the help desk: the current cluster's account as its social id ("um" and
  // the id), else the device's identifier.
  virtual std::string Name() = 0;
  // The device's identifier at the support mail domain.
  virtual std::string Email() = 0;
  // Moves the tickets created while no account was known to the current account's key; nothing
  // without a device user of the current cluster. Main thread.
  virtual void MigrateTicketsIfNeed() = 0;

  // Executes a new PrepareSupportCmd ("PrepareSupport": the help-desk identity, ticket forms
  // and tickets) without callbacks. Any thread.
  virtual void PrepareSupport() = 0;
  // Executes a new PrepareSupportCmd whose success runs `onSuccess` and whose error runs
  // `onError`, each once, on the main thread. Any thread.
  virtual void PrepareSupportAndThen(std::function<void()> onSuccess,
                                     std::function<void()> onError) = 0;
  // Hands the device's push token and locale to the help-desk service. Main thread.
  virtual void SetToken(const std::string& token, const std::optional<std::string>& locale) = 0;
};

}  // namespace game
