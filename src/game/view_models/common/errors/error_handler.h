#pragma once

// The base of the command error service's handlers: the services they read, pulled when the
// service initialises its chain (not at construction, so handlers can be made before those
// services exist), and what every handler builds its popup from: the buttons, the technical
// details, the player's info line and the button actions.
//
// Ownership: handlers are held by the error service; the click handlers of their popups hold
// them weakly. Threads: Open runs on the thread that reported the failure; the popups reach the
// main thread by themselves, the crash report goes there through IMainThreadEvents.

#include <exception>
#include <memory>
#include <string>

#include "base/task.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_handler.h"
#include "core/models/commands/error_source.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/diagnostics/crash_report_service.h"
#include "core/models/guards/guard_service.h"
#include "core/models/settings/client_settings_service.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "game/models/gameplay/restart_service.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/login/login_model.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/common/error_popup_navigation.h"
#include "game/view_models/common/errors/support_form_service.h"
#include "plugins/device/device_service.h"

namespace game {

class ErrorHandler : public core::ErrorHandler {
 protected:
  ErrorHandler() = default;

  void GetServices(core::Services& services) override;
  // Runs OnUnintialize.
  base::Task OnUninitialize() override;
  virtual void OnUnintialize() {}

  // Relogin alone once failures in a row ask for a new sign-in, else `preferred`.
  DialogButton GetButtons(DialogButton preferred) const;
  // "LogicCode:<name or number> " for a LogicException, then the message of the innermost
  // exception of e's inner chain.
  static std::string GetExceptionMessage(const std::exception_ptr& e);
  // The corrected time now, whether it is the server's, and GetUserServerInfo().
  std::string GetUserInfo();
  // "<version code>v<client version>", then the player's social id, cluster and segment (or
  // the cluster's locale) as far as they are known. Under a read guard of the login model.
  std::string GetUserServerInfo();

  // The button actions of the popups.
  void Relogin();
  void OpenSupport(bool restartRequired, bool withSupportAuthorization);
  // Records `e` in the crash reporter's exception log, on the main thread.
  void Report(const std::exception_ptr& e);

  // An error popup for `source` with the texts given (already localised), GetExceptionMessage as
  // its details and the player's info line.
  std::shared_ptr<ErrorPopupNavigation> MakePopup(const core::ErrorSource& source,
                                                  const std::string& title,
                                                  const std::string& description,
                                                  const std::exception_ptr& e);

  // The popups' button actions: Relogin restarts, Support opens the support form (marked
  // `restartRequired`), Report reports `e`; other buttons do nothing. Holds the handler weakly.
  ErrorPopupNavigation::ClickHandler ClickActions(const std::exception_ptr& e, bool restartRequired,
                                                  bool withSupportAuthorization = true);

  core::Dep<core::ILocalization> Localization;
  core::Dep<ICorrectableTimeService> Time;
  core::Dep<core::IGuardService<ILoginModelReadonly>> GuardService;
  core::Dep<plugins::IDeviceService> DeviceService;
  core::Dep<core::ClientSettingsService> ClientSettings;
  core::Dep<ServerSettingsService> ServerSettings;
  core::Dep<IRestartService> RestartService;
  core::Dep<core::ILogicCmdErrorStatistics> ErrorStatistics;
  core::Dep<ISupportFormService> SupportForms;

 private:
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
  core::Dep<core::ICrashReportService> _crashReport;  // optional
};

// The title and description keys by source: "l10n:internal/error/<kind>/<auth|autorefresh|game>"
// with "#title" and "#description"; Game and Billing share "game".
std::string SourceKey(std::string_view kind, const core::ErrorSource& source,
                      std::string_view part);

// An HTTP failure with `status`: a web failure whose response has that status, or an engine web
// request failure reporting an HTTP error (any status).
bool IsHttpStatus(const std::exception_ptr& e, int32_t status);

}  // namespace game
