#pragma once

// A fixture for navigation tests: the test thread is the main thread (MainThreadFixture, started
// in SetUp), and a recording service stands in registered for each window-service interface,
// the scene service and the tooltip service. The crash-report, session-recorder and analytics
// services are optional for navigations: WithLoggingServices() registers recording ones.
// TearDown stops the application (running what is still queued), then shuts the stand-ins down,
// which ends the cycles of requests that hold their navigations.

#include <memory>
#include <optional>

#include "core/models/analytics/appsee_service.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/diagnostics/crash_report_service.h"
#include "core/view_models/navigation/scene_service.h"
#include "core/view_models/navigation/tooltip_service.h"
#include "core/view_models/navigation/window_service.h"
#include "support/main_thread_fixture.h"
#include "support/recording_firebase_service.h"
#include "support/scoped_service.h"
#include "support/view_models/recording_appsee.h"
#include "support/view_models/recording_crash_report.h"
#include "support/view_models/recording_scene_service.h"
#include "support/view_models/recording_tooltip_service.h"
#include "support/view_models/recording_window_service.h"

namespace core::test {

class NavigationFixture : public MainThreadFixture {
 protected:
  void SetUp() override { StartApp(); }
  void TearDown() override {
    MainThreadFixture::TearDown();
    for (const auto& service : {forms, singleForms, popups, notifications}) service->Shutdown();
    scenes->Reset();
    tooltips->Close();
  }

  void WithLoggingServices() {
    _crashReportSlot.emplace(crashReport);
    _appseeSlot.emplace(appsee);
    _firebaseSlot.emplace(firebase);
  }

  using Kind = RecordingWindowService::Kind;
  std::shared_ptr<RecordingWindowService> forms =
      std::make_shared<RecordingWindowService>(Kind::Form, mainThreadEvents);
  std::shared_ptr<RecordingWindowService> singleForms =
      std::make_shared<RecordingWindowService>(Kind::SingleForm, mainThreadEvents);
  std::shared_ptr<RecordingWindowService> popups =
      std::make_shared<RecordingWindowService>(Kind::Popup, mainThreadEvents);
  std::shared_ptr<RecordingWindowService> notifications =
      std::make_shared<RecordingWindowService>(Kind::Notification, mainThreadEvents);
  std::shared_ptr<RecordingSceneService> scenes = std::make_shared<RecordingSceneService>();
  std::shared_ptr<RecordingTooltipService> tooltips = std::make_shared<RecordingTooltipService>();
  std::shared_ptr<RecordingCrashReport> crashReport = std::make_shared<RecordingCrashReport>();
  std::shared_ptr<RecordingAppsee> appsee = std::make_shared<RecordingAppsee>();
  std::shared_ptr<test_support::RecordingFirebaseService> firebase =
      std::make_shared<test_support::RecordingFirebaseService>();

 private:
  ScopedService<IFormService> _formSlot{forms};
  ScopedService<ISingleFormService> _singleFormSlot{singleForms};
  ScopedService<IPopupService> _popupSlot{popups};
  ScopedService<INotificationWindowService> _notificationSlot{notifications};
  ScopedService<ISceneService> _sceneSlot{scenes};
  ScopedService<ITooltipService> _tooltipSlot{tooltips};
  std::optional<ScopedService<ICrashReportService>> _crashReportSlot;
  std::optional<ScopedService<IAppseeService>> _appseeSlot;
  std::optional<ScopedService<IFirebaseService>> _firebaseSlot;
};

}  // namespace core::test
