#pragma once

// The help desk's application service: made by the plugin component with a provider that
// initialises the help-desk wrapper over a state storage, it calls the provider when the
// application initialises it and keeps the wrapper from then on. The configuration's form ids
// are read at construction; ids that are not decimal are an error naming the asset, and support
// stays unavailable (no wrapper) instead of stopping the client.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/modules/support/support_service.h"
#include "game/models/login/login_model.h"
#include "plugins/device/device_service.h"
#include "plugins/helpdesk/state_storage.h"
#include "plugins/helpdesk/zendesk_config.h"
#include "plugins/helpdesk/zendesk_wrapper.h"

namespace game {

class SupportService final : public core::Service, public ISupportService {
 public:
  using ZendeskProvider = std::function<std::shared_ptr<plugins::IZendeskWrapper>(
      std::shared_ptr<plugins::IStateStorage> storage)>;

  // The domain of the help-desk e-mail every player is known by.
  static constexpr const char* kSupportMailDomain = "players.helpdesk.invalid";

  // With the active configuration of ZendeskConfig (none loaded: support unavailable).
  explicit SupportService(ZendeskProvider zendeskProvider);
  SupportService(ZendeskProvider zendeskProvider, const plugins::ZendeskConfigData& configuration);

  std::shared_ptr<plugins::IZendeskWrapper> Zendesk() const override { return _zendesk; }
  bool IsSupportAvailable() const override { return _zendesk != nullptr; }
  const std::vector<int64_t>& FormIds() const override { return _formIds; }
  const std::optional<std::vector<plugins::TicketForm>>& TicketForms() const override {
    return _ticketForms;
  }
  void SetTicketForms(std::vector<plugins::TicketForm> forms) override {
    _ticketForms = std::move(forms);
  }
  std::string Name() override;
  std::string Email() override;
  void MigrateTicketsIfNeed() override;
  void PrepareSupport() override;
  void PrepareSupportAndThen(std::function<void()> onSuccess,
                             std::function<void()> onError) override;
  // Without the help desk nothing is sent (logged).
  void SetToken(const std::string& token, const std::optional<std::string>& locale) override;

 protected:
  void GetServices(core::Services& services) override;
  // A new SettingsAdapter given to the provider; its wrapper becomes Zendesk. A provider that
  // fails leaves support unavailable, logged.
  base::Task OnInitialize() override;
  // Lets go of the help desk: its requests still open hold callbacks that hold this service.
  base::Task OnUninitialize() override;

 private:
  std::shared_ptr<plugins::IZendeskWrapper> _zendesk;
  std::vector<int64_t> _formIds;
  std::optional<std::vector<plugins::TicketForm>> _ticketForms;
  ZendeskProvider _zendeskProvider;
  bool _configurationUsable = false;
  core::Dep<plugins::IDeviceService> _deviceService;
  core::Dep<core::IGuardService<ILoginModel>> _loginModel;
};

}  // namespace game
