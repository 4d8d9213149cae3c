#include "apps/headless_client/admin_scenario.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/admin_scenario_steps.h"
#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/scripted_windows.h"
#include "base/event_handlers.h"
#include "core/app/app.h"
#include "core/view_models/property.h"
#include "game/models/common/notifications/local_notification_service.h"
#include "game/models/common/notifications/planned_local_notification_settings.h"
#include "game/view_models/modules/admin/navigation/admin_form_navigation.h"
#include "logging/engine_logger.h"
#include "platform/engine/console.h"
#include "plugins/ads/ads_service.h"

namespace apps {
namespace {

using AdminRule = std::optional<std::string>;

constexpr const char* kAdminAdPopup = "AdminAdvertisementPopup";
constexpr const char* kAdminAiLogsForm = "AdminAiLogsForm";
// The buttons of the form's table.
constexpr int32_t kAdminButtons = 37;

// The log and console lines of the run, as a developer reads them: a step watches for a text
// before it presses, and holds once a line holding it was written. Lines come on any thread.
class AdminLines {
 public:
  AdminLines()
      : _log(logging::EngineLogger::LogAdded,
             [state = _state](const std::string& message, logging::LoggingLevel,
                              const std::exception_ptr&) { state->Offer(message, true); }),
        _console(platform::engine::Console::MessageLogged,
                 [state = _state](platform::engine::ConsoleMessageType,
                                  const std::string& message) { state->Offer(message, false); }) {}

  // Forgets the line seen before and watches for `text`.
  void Watch(std::string text) {
    std::lock_guard lock(_state->mutex);
    _state->wanted = std::move(text);
    _state->seen.reset();
    _state->count = 0;
  }
  // The first line holding the watched text since Watch; none before.
  std::optional<std::string> Seen() const {
    std::lock_guard lock(_state->mutex);
    return _state->seen;
  }
  // The logged lines holding the watched text since Watch.
  int32_t Count() const {
    std::lock_guard lock(_state->mutex);
    return _state->count;
  }

 private:
  struct State {
    std::mutex mutex;
    std::string wanted;
    std::optional<std::string> seen;
    int32_t count = 0;
    // Keeps the line of `text` (an entry may run over many) that holds the watched text; counts
    // the logger's lines only, as each of them reaches the console too.
    void Offer(const std::string& text, bool counted) {
      std::lock_guard lock(mutex);
      if (wanted.empty()) return;
      const size_t at = text.find(wanted);
      if (at == std::string::npos) return;
      if (counted) ++count;
      if (seen) return;
      const size_t begin = text.rfind('\n', at);
      const size_t from = begin == std::string::npos ? 0 : begin + 1;
      seen = text.substr(from, text.find('\n', at) - from);
    }
  };
  std::shared_ptr<State> _state = std::make_shared<State>();
  logging::EngineLogger::LogEvent::Subscription _log;
  platform::engine::Console::MessageEvent::Subscription _console;
};

// A press that holds once a line holding `text` was written, its line worded on the step's.
ScriptedPlayer::Step AdminLoggedStep(const std::string& name,
                                     const std::shared_ptr<AdminLines>& lines,
                                     const std::string& text, std::function<Gesture()> press) {
  auto detail = std::make_shared<std::string>();
  ScriptedPlayer::Step step = GestureStep(
      name,
      [lines, text, press = std::move(press)] {
        lines->Watch(text);
        return press();
      },
      [lines, name, detail](const game::SpUserWrapper&) -> AdminRule {
        const std::optional<std::string> seen = lines->Seen();
        if (!seen) return std::nullopt;
        *detail = name + ": \"" + *seen + "\"";
        return "";
      });
  step.detail = detail;
  return step;
}

// A switch of the form pressed: it holds once the switch's member shows `on`.
ScriptedPlayer::Step AdminSwitchStep(std::string name, std::string command, std::string member,
                                     bool on) {
  return PressStep(std::move(name), kAdminForm, std::move(command),
                   MemberShows(kAdminForm, std::move(member), on ? "true" : "false"));
}

// The planned notices as the local notice service last saved them; none before it saved any.
std::optional<size_t> AdminPlannedNotices() {
  const auto service = core::App::Get<game::ILocalNotificationService>();
  const auto planned = service ? service->PlannedSettings() : nullptr;
  if (!planned) return std::nullopt;
  return planned->PlannedLocalNotifications ? planned->PlannedLocalNotifications->size() : 0;
}

// What the ads service announced since the watch began, as the HUD's ad view model hears it.
struct AdminAdWatch {
  std::atomic<bool> loaded{false};
  std::atomic<bool> rewarded{false};
  std::atomic<bool> closed{false};
  plugins::IAdsService::AdEvent::Subscription onLoaded;
  plugins::IAdsService::AdEvent::Subscription onRewarded;
  plugins::IAdsService::AdEvent::Subscription onClosed;
};

// A rewarded video, through the ads service as the HUD's ad view model would ask for it (the HUD
// holds no ad view model yet): loaded when none is, then shown; it holds once the video rewarded
// and closed.
std::vector<ScriptedPlayer::Step> AdminVideoSteps() {
  std::vector<ScriptedPlayer::Step> steps;
  auto watch = std::make_shared<AdminAdWatch>();
  ScriptedPlayer::Step load;
  load.name = "load a rewarded video";
  load.detail = std::make_shared<std::string>(
      "load a rewarded video (through the ads service, as the HUD's ad view model would)");
  load.start = [watch]() -> std::shared_ptr<ScriptedPlayer::Pending> {
    const auto ads = core::App::Get<plugins::IAdsService>();
    if (!ads) return FailedPending("no ads service");
    // The events hold the watch weakly: it goes with the scenario.
    const std::weak_ptr<AdminAdWatch> weak = watch;
    watch->onLoaded = ads->OnVideoAdLoaded().SubscribeScoped([weak] {
      if (const auto held = weak.lock()) held->loaded = true;
    });
    watch->onRewarded = ads->OnAdRewarded().SubscribeScoped([weak] {
      if (const auto held = weak.lock()) held->rewarded = true;
    });
    watch->onClosed = ads->OnAdClosed().SubscribeScoped([weak] {
      if (const auto held = weak.lock()) held->closed = true;
    });
    if (!ads->IsAdVideoLoaded()) ads->RequestRewardVideo();
    return FinishedPending(true);
  };
  load.check = [](const game::SpUserWrapper&) -> AdminRule {
    const auto ads = core::App::Get<plugins::IAdsService>();
    if (!ads) return "no ads service";
    return ads->IsAdVideoLoaded() ? AdminRule("") : std::nullopt;
  };
  steps.push_back(std::move(load));
  ScriptedPlayer::Step show;
  show.name = "watch the video";
  show.detail = std::make_shared<std::string>(
      "watch the video: rewarded and closed (through the ads service, as the HUD's ad view model "
      "would)");
  show.start = [watch]() -> std::shared_ptr<ScriptedPlayer::Pending> {
    const auto ads = core::App::Get<plugins::IAdsService>();
    if (!ads) return FailedPending("no ads service");
    watch->rewarded = false;
    watch->closed = false;
    ads->ShowVideoAd();
    return FinishedPending(true);
  };
  show.check = [watch](const game::SpUserWrapper&) -> AdminRule {
    if (!watch->closed) return std::nullopt;
    watch->onLoaded.Reset();
    watch->onRewarded.Reset();
    watch->onClosed.Reset();
    return watch->rewarded ? "" : "the video closed without its reward";
  };
  steps.push_back(std::move(show));
  return steps;
}

// The row of the form's button that shows `label`, or the problem finding it (later while the
// list is filling).
struct AdminButtonRow {
  std::optional<int32_t> row;
  Gesture problem;
};
AdminButtonRow FindAdminButton(const std::string& label) {
  const int32_t rows = ShownRows(kAdminForm, "Buttons");
  if (rows < 0) return {std::nullopt, {"the window AdminForm is not open", true}};
  for (int32_t i = 0; i < rows; ++i) {
    if (AdminShownText(kAdminForm, "Buttons[" + std::to_string(i) + "].Name") == label)
      return {i, {}};
  }
  return {std::nullopt, {"AdminForm shows no button \"" + label + "\"", rows == 0}};
}

}  // namespace

std::optional<std::string> AdminShownText(const std::string& window, const std::string& path) {
  const WindowTarget target = FindInWindow(window, path);
  auto* property = target.problem.empty()
                       ? dynamic_cast<core::IProperty<std::optional<std::string>>*>(target.member)
                       : nullptr;
  if (!property) return std::nullopt;
  return property->GetViewProperty()->Value().value_or("");
}

Gesture PressAdminButton(const std::string& label) {
  const AdminButtonRow found = FindAdminButton(label);
  if (!found.row) return found.problem;
  return PressMember(kAdminForm, "Buttons[" + std::to_string(*found.row) + "].OnClick");
}

ScriptedPlayer MakeAdminScenario(ConsoleOutput& output, const AdminAccountSource& account) {
  std::vector<ScriptedPlayer::Step> steps;
  steps.push_back(CloseStartPopupsStep());
  auto lines = std::make_shared<AdminLines>();

  ScriptedPlayer::Step open = OpenWindowStep(
      "open the admin form", kAdminForm,
      [] { std::make_shared<game::AdminFormNavigation>()->Open(); },
      [](const game::SpUserWrapper&) -> AdminRule {
        return ShownRows(kAdminForm, "Buttons") == kAdminButtons ? AdminRule("") : std::nullopt;
      });
  open.detail = std::make_shared<std::string>(
      "open the admin form (by its navigation: only a developer's own way in opens it)");
  steps.push_back(std::move(open));

  // Every label read; the line names the first and the last and the count of each "Hang".
  auto labels = std::make_shared<std::string>();
  ScriptedPlayer::Step read;
  read.name = "read the buttons";
  read.detail = labels;
  read.start = [] { return FinishedPending(true); };
  read.check = [labels](const game::SpUserWrapper&) -> AdminRule {
    std::vector<std::string> shown;
    for (int32_t i = 0; i < kAdminButtons; ++i) {
      std::optional<std::string> label =
          AdminShownText(kAdminForm, "Buttons[" + std::to_string(i) + "].Name");
      if (!label) return "AdminForm shows no label on button " + std::to_string(i);
      shown.push_back(std::move(*label));
    }
    int32_t hangs = 0;
    for (const std::string& label : shown) hangs += label == "Hang" ? 1 : 0;
    *labels = "read the buttons: " + std::to_string(shown.size()) + " labels, \"" + shown.front() +
              "\" to \"" + shown.back() + "\", \"Hang\" " + std::to_string(hangs) + " times";
    return "";
  };
  steps.push_back(std::move(read));

  steps.push_back(AdminLoggedStep("test the analytics", lines, "Event logged: testEvent",
                                  [] { return PressAdminButton("Test Firebase"); }));
  steps.push_back(
      AdminSwitchStep("switch the battle log on", "OnEnableBattleLog", "BattleLogsEnabled", true));
  steps.push_back(AdminSwitchStep("switch the battle log off", "OnEnableBattleLog",
                                  "BattleLogsEnabled", false));
  steps.push_back(AdminSwitchStep("switch the AI log on", "OnEnableAiLog", "AiLogsEnabled", true));
  steps.push_back(
      AdminSwitchStep("switch the AI log off", "OnEnableAiLog", "AiLogsEnabled", false));

  // The test notices planned, then listed by "Get Locals" from the record it reads.
  auto planned = std::make_shared<std::string>();
  // The notice manager logs each request it takes ("schedule {...}").
  ScriptedPlayer::Step notices = GestureStep(
      "plan the test notices",
      [lines] {
        lines->Watch("schedule {");
        return PressAdminButton("Run LocalNotification. \n [1, 3, 5 minutes]");
      },
      [planned](const game::SpUserWrapper&) -> AdminRule {
        const std::optional<size_t> count = AdminPlannedNotices();
        if (!count || *count == 0) return std::nullopt;
        *planned = "plan the test notices: " + std::to_string(*count) + " planned";
        return "";
      });
  notices.detail = planned;
  steps.push_back(std::move(notices));
  auto listed = std::make_shared<std::string>();
  ScriptedPlayer::Step locals = GestureStep(
      "get the locals", [] { return PressAdminButton("Get Locals"); },
      [listed, lines](const game::SpUserWrapper&) -> AdminRule {
        const std::optional<size_t> count = AdminPlannedNotices();
        if (!count) return "the planned list was not saved";
        *listed = "get the locals: " + std::to_string(*count) + " listed, " +
                  std::to_string(lines->Count()) + " requests to the notice manager";
        return "";
      });
  locals.detail = listed;
  steps.push_back(std::move(locals));

  steps.push_back(AdminLoggedStep("test the device info", lines, "DEVICE INFO",
                                  [] { return PressAdminButton("Test Device Info"); }));

  // The advertising events' popup: one event sent by hand.
  steps.push_back(GestureStep(
      "open the advertising events", [] { return PressAdminButton("Advertising"); },
      [](const game::SpUserWrapper&) -> AdminRule {
        const int32_t rows = ShownRows(kAdminAdPopup, "AdEvents");
        return rows > 0 ? AdminRule("") : std::nullopt;
      }));
  steps.push_back(AdminLoggedStep("send an advertising event", lines, "] was tracked", [] {
    return PressMember(kAdminAdPopup, "AdEvents[0].OnSendEvent");
  }));
  steps.push_back(PressStep("close the advertising events", kAdminAdPopup, "Close",
                            WindowClosed(kAdminAdPopup)));

  // The AI logs' form, emptied.
  steps.push_back(PressStep(
      "open the AI logs", kAdminForm, "AiLogs", [](const game::SpUserWrapper&) -> AdminRule {
        return ShownRows(kAdminAiLogsForm, "Items") >= 0 ? AdminRule("") : std::nullopt;
      }));
  steps.push_back(PressStep("clear the AI logs", kAdminAiLogsForm, "OnClear",
                            MemberShows(kAdminAiLogsForm, "Items", "0 rows")));
  steps.push_back(
      PressStep("close the AI logs", kAdminAiLogsForm, "Close", WindowClosed(kAdminAiLogsForm)));
  // The tools the form opens, its scene fill panel and the failures it raises by hand.
  for (std::vector<ScriptedPlayer::Step> part :
       {AdminInventorySteps(), AdminItemPreviewSteps(), AdminSceneObjectsSteps(),
        AdminSceneFillSteps(), AdminFailureSteps(), AdminVideoSteps(), AdminScenesSteps()}) {
    for (ScriptedPlayer::Step& step : part) steps.push_back(std::move(step));
  }
  // Last, as the restart closes every window.
  for (ScriptedPlayer::Step& step : AdminLoginSteps(account)) {
    steps.push_back(std::move(step));
  }

  WholeStateCheck check;
  check.digest = CurrentModelDigest;
  check.asking = "admin asks for the whole state";
  check.reached = "admin reached";
  check.differs = "the model differs from the server's state in its ";
  return ScriptedPlayer(output, "admin", std::move(steps), WholeStateFinish(std::move(check)));
}

}  // namespace apps
