// The admin scenario's steps on the failures the admin form raises by hand: the bad connection,
// the in-game error, a crash test and the store page.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "apps/headless_client/admin_scenario_steps.h"
#include "core/app/app.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "game/view_models/modules/admin/navigation/admin_form_navigation.h"
#include "platform/crash_reports/local_crash_reporter.h"
#include "platform/engine/application.h"

namespace apps {
namespace {

using AdminFailureRule = std::optional<std::string>;

// The crash panel's buttons.
constexpr int32_t kAdminCrashButtons = 5;
// The code typed for the in-game error.
constexpr int32_t kAdminErrorCode = 4242;
constexpr const char* kAdminErrorPopup = "ErrorPopup";

// The names of the report files the crash reporter keeps in the data folder.
std::set<std::string> AdminReportFiles() {
  std::set<std::string> names;
  const std::filesystem::path folder =
      std::filesystem::path(platform::engine::Application::PersistentDataPath()) /
      platform::crash_reports::LocalCrashReporter::kFolderName;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error)) names.insert(entry.path().filename().string());
  }
  return names;
}

// Presses the crash panel's button that shows `label`.
Gesture PressAdminCrashButton(const std::string& label) {
  for (int32_t i = 0; i < kAdminCrashButtons; ++i) {
    const std::string row = "CrashDebugViewModel.Buttons[" + std::to_string(i) + "]";
    const std::optional<std::string> shown = AdminShownText(kAdminForm, row + ".Name");
    if (!shown) return {"AdminForm shows no crash button " + std::to_string(i), true};
    if (*shown == label) return PressMember(kAdminForm, row + ".OnClick");
  }
  return {"AdminForm shows no crash button \"" + label + "\""};
}

ScriptedPlayer::Step AdminReopenStep(std::string name) {
  return OpenWindowStep(std::move(name), kAdminForm,
                        [] { std::make_shared<game::AdminFormNavigation>()->Open(); });
}

// Holds once the error's dialog was shown and answered: no error popup is open.
ScriptedPlayer::Step AdminErrorAnsweredStep() {
  auto shown = std::make_shared<bool>(false);
  ScriptedPlayer::Step step;
  step.name = "answer the in-game error";
  step.start = [] { return FinishedPending(true); };
  step.check = [shown](const game::SpUserWrapper&) -> AdminFailureRule {
    if (WindowViewModel(kAdminErrorPopup)) *shown = true;
    return *shown && !WindowViewModel(kAdminErrorPopup) ? AdminFailureRule("") : std::nullopt;
  };
  return step;
}

}  // namespace

std::vector<ScriptedPlayer::Step> AdminFailureSteps() {
  std::vector<ScriptedPlayer::Step> steps;

  // Failures counted as a bad connection would count them; the form closes.
  auto counted = std::make_shared<std::string>();
  ScriptedPlayer::Step bad = GestureStep(
      "test a bad connection", [] { return PressAdminButton("Test Bad Connection"); },
      [counted](const game::SpUserWrapper&) -> AdminFailureRule {
        if (WindowViewModel(kAdminForm)) return std::nullopt;
        const auto statistics = core::App::Get<core::ILogicCmdErrorStatistics>();
        *counted = "test a bad connection: the form closed, " +
                   std::to_string(statistics ? statistics->ErrorsIsRow() : 0) +
                   " failures in a row";
        return "";
      });
  bad.detail = counted;
  steps.push_back(std::move(bad));

  // The in-game error with a typed code; the form closes and the error's dialog is answered by
  // the run's policy.
  steps.push_back(AdminReopenStep("open the admin form again"));
  steps.push_back(WriteStep("type an error code", kAdminForm, "ErrorCode", kAdminErrorCode,
                            MemberShows(kAdminForm, "ErrorCode", std::to_string(kAdminErrorCode))));
  steps.push_back(AnswerStep({kAdminErrorPopup, "Something went wrong.", "Support", 1}));
  steps.push_back(PressStep("raise the in-game error", kAdminForm, "OnTestInGameError",
                            WindowClosed(kAdminForm)));
  steps.push_back(AdminErrorAnsweredStep());

  // A crash test: the failure reaches the dispatch, whose error line makes a report file.
  steps.push_back(AdminReopenStep("open the admin form for the crash tests"));
  auto before = std::make_shared<std::set<std::string>>();
  auto reported = std::make_shared<std::string>();
  ScriptedPlayer::Step crash = GestureStep(
      "produce a null reference",
      [before] {
        *before = AdminReportFiles();
        return PressAdminCrashButton("DoProduceNullRef");
      },
      [before, reported](const game::SpUserWrapper&) -> AdminFailureRule {
        for (const std::string& name : AdminReportFiles()) {
          if (before->count(name)) continue;
          *reported = "produce a null reference: the report " + name + " written";
          return "";
        }
        return std::nullopt;
      });
  crash.detail = reported;
  steps.push_back(std::move(crash));

  // The store's page: recorded by the engine, never launched.
  auto urls = std::make_shared<size_t>(0);
  auto opened = std::make_shared<std::string>();
  ScriptedPlayer::Step rate = GestureStep(
      "rate in the store",
      [urls] {
        *urls = platform::engine::Application::OpenedUrls().size();
        return PressAdminButton("Rate in store");
      },
      [urls, opened](const game::SpUserWrapper&) -> AdminFailureRule {
        const std::vector<std::string> now = platform::engine::Application::OpenedUrls();
        if (now.size() <= *urls) return std::nullopt;
        *opened = "rate in the store: " + now.back() + " recorded";
        return "";
      });
  rate.detail = opened;
  steps.push_back(std::move(rate));
  return steps;
}

}  // namespace apps
