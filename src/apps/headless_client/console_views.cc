/*
 * Plays the game's windows, HUD and native dialogs on a console. Constructing a ConsoleViews makes
 * it the current one, registers components and templates, and hooks the loaded scenes and the
 * native dialogs. The windows reach it through Current(): dialogs ask Answer and push its choice a
 * frame later, while the loading form drives the progress lines and the timing. A scene counts
 * only after the loading form has seen it requested; one loaded in Single mode then brings up the
 * HUD and, unless it is the map, the ground. The destructor unhooks the native dialogs and retires
 * the window provider.
 */
#include "apps/headless_client/console_views.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <typeindex>
#include <utility>

#include "apps/headless_client/console_map_views.h"
#include "apps/headless_client/console_scene_views.h"
#include "apps/headless_client/console_switch_scene.h"
#include "core/app/app.h"
#include "core/app/localization.h"
#include "core/view_models/command.h"
#include "core/view_models/navigation/window.h"
#include "core/view_models/property.h"
#include "core/view_models/view_model.h"
#include "core/views/member_printer.h"
#include "core/views/services/layers_root.h"
#include "core/views/view.h"
#include "core/views/window.h"
#include "game/models/common/game_notification_service.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/account_links/velmora_popups_view_models.h"
#include "game/view_models/modules/admin/force_login_view_model.h"
#include "game/view_models/modules/crafting/bench_view_model.h"
#include "game/view_models/modules/hud/hud_view_model.h"
#include "game/view_models/modules/hud/support_indication_view_model.h"
#include "game/view_models/modules/loading/loading_scene_view_model.h"
#include "game/view_models/modules/loading/loading_video_popup_view_model.h"
#include "game/view_models/modules/network_status/bad_connection_popup_view_model.h"
#include "game/view_models/modules/notifications/game/notification_data.h"
#include "game/view_models/modules/notifications/game/notifications_view_model.h"
#include "game/view_models/modules/popups/alert_popup_view_model.h"
#include "game/view_models/modules/popups/error_popup_view_model.h"
#include "game/view_models/modules/popups/level_up_popup_view_model.h"
#include "game/view_models/modules/popups/top_notification_popup_view_model.h"
#include "platform/engine/canvas.h"
#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen_text.h"
#include "plugins/native_dialogs/scripted_native_dialogs_plugin.h"

namespace apps {
namespace {

// Set by the constructor; the destructor clears it only if it still points at the object being
// destroyed, so an older run that ends late does not unset a newer one. It is null between runs,
// so the views test it at each use.
ConsoleViews* currentConsoleViews = nullptr;
// Each run's provider answers only while its run is the current one.
uint64_t consoleViewsGeneration = 0;

constexpr std::string_view kConsoleFormsFolder = "Prefabs/Forms/";
constexpr std::string_view kConsolePopupsFolder = "Prefabs/Popups/";

// The dialog buttons by their member names.
constexpr std::array<std::pair<std::string_view, game::DialogButton>, 13> kConsoleDialogButtons{{
    {"Ok", game::DialogButton::Ok},
    {"Yes", game::DialogButton::Yes},
    {"No", game::DialogButton::No},
    {"Cancel", game::DialogButton::Cancel},
    {"Abort", game::DialogButton::Abort},
    {"Relogin", game::DialogButton::Relogin},
    {"Retry", game::DialogButton::Retry},
    {"Support", game::DialogButton::Support},
    {"Download", game::DialogButton::Download},
    {"Accept", game::DialogButton::Accept},
    {"PrivacyPolicy", game::DialogButton::PrivacyPolicy},
    {"Community", game::DialogButton::Community},
    {"Report", game::DialogButton::Report},
}};

// Whether `name` names a dialog button (its member name in the table above).
bool IsConsoleButtonName(std::string_view name) {
  // The comparison is exact: "Retry" is a button name and "retry" is not, so Answer would take
  // "retry" for the name of a command.
  return std::any_of(kConsoleDialogButtons.begin(), kConsoleDialogButtons.end(),
                     [name](const auto& entry) { return entry.first == name; });
}

// The timing line's name of a step label: the step's own name for the shipped labels, else the
// label.
std::string ConsolePhaseName(const std::string& label) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kSteps{{
      {"l10n:internal/loading-scene/loading#label", "loading"},
      {"l10n:internal/loading-scene/authenticate#label", "authenticate"},
      {"l10n:internal/loading-scene/sign-in#label", "sign-in"},
      {"l10n:internal/loading-scene/bundles#label", "bundles"},
      {"l10n:internal/loading-scene/bundles-warmup#label", "warm-up"},
      {"l10n:internal/loading-scene/community#label", "connecting"},
      {"l10n:internal/loading-scene/sound#label", "sounds"},
      {"l10n:internal/loading-scene/open-scene#label", "opening"},
  }};
  // The label comes in already localized, so each key is localized in turn and compared with it:
  // the localized text of the sign-in key gives "sign-in". Without a localization service, or for
  // a label outside the table, the label itself names the phase.
  if (auto localization = core::App::Get<core::ILocalization>()) {
    for (const auto& [key, name] : kSteps) {
      if (localization->Localize(key) == label) return std::string(name);
    }
  }
  return label;
}

// A text on one line: line breaks and quotes escaped.
std::string ConsoleOneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    // A raw line break would spread one status line over several, and a bare quote would look like
    // the end of the quoted text that the callers build around the result.
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '"') {
      line += "\\\"";
    } else {
      line += c;
    }
  }
  return line;
}

std::string ConsolePercent(double fraction) {
  char text[16];
  // The width of 5 keeps the figures aligned: 0.5 gives " 50.0%" and 1.0 gives "100.0%". snprintf
  // cuts a longer text to the 15 characters that fit before the terminator.
  std::snprintf(text, sizeof text, "%5.1f%%", fraction * 100.0);
  return text;
}

// The text property `name` of a view model, as its view reads it; empty when it has none.
std::string ConsoleViewText(core::IViewModel& viewModel, std::string_view name) {
  core::IViewModelMember* member = nullptr;
  if (!viewModel.TryGetMember(name, member)) return {};
  // A member that is not an optional string property reads as empty, as does a property without a
  // value. Answer takes an empty button text for a slot that is not shown, so all these cases hide
  // the button.
  if (auto* property = dynamic_cast<core::IProperty<std::optional<std::string>>*>(member)) {
    return property->GetViewProperty()->Value().value_or("");
  }
  return {};
}

// Pushes the parameterless command `name` as a bound button does; false when there is none.
bool ConsolePushCommand(core::IViewModel& viewModel, std::string_view name) {
  core::IViewModelMember* member = nullptr;
  if (!viewModel.TryGetMember(name, member)) return false;
  auto* command = dynamic_cast<core::Command<>*>(member);
  // A member of another type, such as a property, fails the cast and counts as no command.
  if (!command) return false;
  command->GetViewCommand()->Push();
  return true;
}

// A dialog popup's view: at the first frame after an opening it reads the title, the text and
// the three slots, asks the policy and prints; at the next frame it pushes the slot's command
// (or the close or named command) as a tap would.
template <class TViewModel>
class ConsoleDialogWindow : public core::Window<TViewModel> {
 public:
  void Open(std::shared_ptr<core::INavigation> navigation) override {
    core::Window<TViewModel>::Open(std::move(navigation));
    // The same view can open again. A leftover _asked would keep the new dialog from being asked
    // about, and a leftover _pending would answer it with the old choice.
    _asked = false;
    _pending.reset();
  }

 protected:
  // The name that a rule's window field must equal, and the one printed in the dialog's lines.
  virtual std::string WindowName() const = 0;

  void OnUpdate() override {
    ConsoleViews* views = ConsoleViews::Current();
    const auto& viewModel = this->ViewModel();
    // Returning while the window is inactive leaves _asked unset, so the question waits for a
    // frame in which the dialog is shown.
    if (!views || !viewModel || !this->Owner().ActiveInHierarchy()) return;
    if (_pending) {
      // The answer is moved out before the push, so it is sent once, and the local copy stays
      // valid if the command reopens the window and Open resets _pending.
      const ConsoleViews::DialogAnswer answer = *std::exchange(_pending, std::nullopt);
      static constexpr std::array<std::string_view, 3> kSlotCommands{
          "OnFirstButtonClick", "OnSecondButtonClick", "OnThirdButtonClick"};
      switch (answer.kind) {
        case ConsoleViews::DialogAnswer::Kind::Slot:
          // The slot is 0 to 2: Answer picks it from the three button texts passed below, so it
          // has an entry among the three commands. A slot of 3 would make at() throw.
          ConsolePushCommand(*viewModel, kSlotCommands.at(answer.slot));
          break;
        case ConsoleViews::DialogAnswer::Kind::Close:
          if (!ConsolePushCommand(*viewModel, "OnCloseButtonClick")) {
            views->Output().Status("dialog " + WindowName() + " has no close control");
          }
          break;
        case ConsoleViews::DialogAnswer::Kind::Command:
          if (!ConsolePushCommand(*viewModel, answer.command)) {
            views->Output().Status("dialog " + WindowName() + " has no command " + answer.command);
          }
          break;
        // These two kinds are not stored in _pending; the cases only complete the switch.
        case ConsoleViews::DialogAnswer::Kind::Unanswered:
        case ConsoleViews::DialogAnswer::Kind::Wait:
          break;
      }
      return;
    }
    if (_asked) return;
    // Asked once for each opening, because Answer prints a line and spends one of the matching
    // rule's uses; asking at each frame would soon turn an open dialog into a reported loop.
    _asked = true;
    const std::vector<std::string> buttons{ConsoleViewText(*viewModel, "FirstButtonText"),
                                           ConsoleViewText(*viewModel, "SecondButtonText"),
                                           ConsoleViewText(*viewModel, "ThirdButtonText")};
    ConsoleViews::DialogAnswer answer =
        views->Answer(WindowName(), ConsoleViewText(*viewModel, "Title"),
                      ConsoleViewText(*viewModel, "Description"), buttons);
    // With either of these kinds the dialog stays open and nothing is pushed. Since _asked is set,
    // it is not asked about again until its next opening.
    if (answer.kind != ConsoleViews::DialogAnswer::Kind::Unanswered &&
        answer.kind != ConsoleViews::DialogAnswer::Kind::Wait) {
      _pending = std::move(answer);
    }
  }

 private:
  bool _asked = false;
  std::optional<ConsoleViews::DialogAnswer> _pending;
};

class ConsoleAlertPopup final : public ConsoleDialogWindow<game::AlertPopupViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleAlertPopup, Component);

 protected:
  std::string WindowName() const override { return "AlertPopup"; }
};

class ConsoleErrorPopup final : public ConsoleDialogWindow<game::ErrorPopupViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleErrorPopup, Component);

 protected:
  std::string WindowName() const override { return "ErrorPopup"; }
};

// The loading video: nothing plays here; the view finishes it after the policy's frames.
class ConsoleVideoPopup final : public core::Window<game::LoadingVideoPopupViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleVideoPopup, Component);

  void Open(std::shared_ptr<core::INavigation> navigation) override {
    core::Window<game::LoadingVideoPopupViewModel>::Open(std::move(navigation));
    _framesShown = 0;
    _finished = false;
    if (ConsoleViews* views = ConsoleViews::Current()) {
      views->Output().Status("window VideoPopup opened (BlockUI)");
    }
  }

 protected:
  void OnUpdate() override {
    ConsoleViews* views = ConsoleViews::Current();
    const auto& viewModel = ViewModel();
    if (!views || !viewModel || _finished || !Owner().ActiveInHierarchy()) return;
    // The counter also rises on the frame that finishes. With VideoFrames() at 3, the first three
    // frames see 0, 1 and 2 and return; the fourth sees 3 and goes on, leaving the counter at 4,
    // hence the minus one in the line printed below. With 0 the first active frame finishes the
    // video.
    if (_framesShown++ < views->VideoFrames()) return;
    // Set before the push, so the frames that pass until the window closes do not finish the video
    // again.
    _finished = true;
    views->Output().Status("window VideoPopup finished after " + std::to_string(_framesShown - 1) +
                           " frames");
    ConsolePushCommand(*viewModel, "OnVideoFinished");
  }
  void CloseImpl() override {
    core::Window<game::LoadingVideoPopupViewModel>::CloseImpl();
    if (ConsoleViews* views = ConsoleViews::Current()) {
      views->Output().Status("window VideoPopup closed");
    }
  }

 private:
  uint64_t _framesShown = 0;
  bool _finished = false;
};

// A notice that closes by itself: prints its text when it opens and asks its navigation to
// close once `Seconds` of frame time have passed.
template <class TViewModel, class TTraits>
class ConsoleTimedPopup : public core::Window<TViewModel> {
 public:
  void Open(std::shared_ptr<core::INavigation> navigation) override {
    core::Window<TViewModel>::Open(std::move(navigation));
    _closeRequested = false;
    ConsoleViews* views = ConsoleViews::Current();
    const auto& viewModel = this->ViewModel();
    if (!views || !viewModel) return;
    _openedAt = views->FrameTime();
    views->Output().Status(TTraits::OpenedLine(*viewModel));
  }

 protected:
  void OnUpdate() override {
    ConsoleViews* views = ConsoleViews::Current();
    if (!views || _closeRequested || !this->Owner().ActiveInHierarchy()) return;
    // With Seconds at 1.5 and an opening at 10.0, the frames before 11.5 return, and the first one
    // at or after it asks for the close.
    if (views->FrameTime() - _openedAt < TTraits::Seconds) return;
    // The window may stay active for some frames after the request, and without the flag each of
    // them would ask again.
    _closeRequested = true;
    this->RequestClose();
  }
  void CloseImpl() override {
    core::Window<TViewModel>::CloseImpl();
    if (ConsoleViews* views = ConsoleViews::Current()) {
      views->Output().Status("window " + std::string(TTraits::Name) + " closed");
    }
  }

 private:
  double _openedAt = 0.0;
  bool _closeRequested = false;
};

// A traits type gives ConsoleTimedPopup what differs between the notices: Name for the closing
// line, Seconds for the time open, and OpenedLine for the line at the opening. The members are
// static, so no object of it is made.
struct ConsoleLevelUpTraits {
  static constexpr std::string_view Name = "LevelUpPopup";
  static constexpr double Seconds = 1.5;
  static std::string OpenedLine(core::IViewModel& viewModel) {
    return "window LevelUpPopup opened \"" +
           ConsoleOneLine(ConsoleViewText(viewModel, "LevelInfo")) + "\"";
  }
};

struct ConsoleTopNotificationTraits {
  static constexpr std::string_view Name = "TopNotificationPopup";
  static constexpr double Seconds = 2.0;
  static std::string OpenedLine(core::IViewModel& viewModel) {
    // This opening line starts with "banner" and leaves the window's name out, while the closing
    // line still uses Name and reads "window TopNotificationPopup closed". Whatever reads the
    // output has to expect both forms.
    return "banner \"" + ConsoleOneLine(ConsoleViewText(viewModel, "Message")) + "\"";
  }
};

struct ConsoleBadConnectionTraits {
  static constexpr std::string_view Name = "BadConnectionPopup";
  // Taken from the popup's navigation, so a change of the delay there is followed here.
  static constexpr double Seconds = game::BadConnectionPopupNavigation::CloseDelaySeconds;
  static std::string OpenedLine(core::IViewModel& viewModel) {
    return "window BadConnectionPopup opened \"" +
           ConsoleOneLine(ConsoleViewText(viewModel, "BadConnectionText")) + "\"";
  }
};

class ConsoleLevelUpPopup final
    : public ConsoleTimedPopup<game::LevelUpPopupViewModel, ConsoleLevelUpTraits> {
 public:
  ENGINE_COMPONENT(ConsoleLevelUpPopup, Component);
};

class ConsoleTopNotificationPopup final
    : public ConsoleTimedPopup<game::TopNotificationPopupViewModel, ConsoleTopNotificationTraits> {
 public:
  ENGINE_COMPONENT(ConsoleTopNotificationPopup, Component);
};

class ConsoleBadConnectionPopup final
    : public ConsoleTimedPopup<game::BadConnectionPopupViewModel, ConsoleBadConnectionTraits> {
 public:
  ENGINE_COMPONENT(ConsoleBadConnectionPopup, Component);
};

// The loading form: the bar, the label and the items as lines, and the road's milestones.
class ConsoleLoadingForm final : public core::Window<game::LoadingSceneViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleLoadingForm, Component);

  void Open(std::shared_ptr<core::INavigation> navigation) override {
    // Comes before the base class opens and before Report: it resets the loading state and marks
    // the loading as open, and LoadingLine drops what it is given until then.
    if (ConsoleViews* views = ConsoleViews::Current()) views->LoadingOpened();
    _requested = false;
    core::Window<game::LoadingSceneViewModel>::Open(std::move(navigation));
    Report();
  }

 protected:
  void OnUpdate() override {
    if (Owner().ActiveInHierarchy()) Report();
  }
  void CloseImpl() override {
    // One more report while the window is still open, so that the last progress and label are
    // printed and a scene request made since the last frame is noticed. LoadingClosed has to
    // follow it, because that call ends the last phase and needs the request to print the timing.
    Report();
    core::Window<game::LoadingSceneViewModel>::CloseImpl();
    if (ConsoleViews* views = ConsoleViews::Current()) views->LoadingClosed();
  }

 private:
  void Report() {
    ConsoleViews* views = ConsoleViews::Current();
    const auto& viewModel = ViewModel();
    if (!views || !viewModel) return;
    // Passed on at each active frame; LoadingLine drops the repeats.
    views->LoadingLine(viewModel->Progress.GetViewProperty()->Value(),
                       viewModel->LoadingStatus.GetViewProperty()->Value().value_or(""),
                       viewModel->ItemsToLoad.GetViewProperty()->Value().value_or(""));
    using Part = game::LoadingSceneViewModel::LoadingPart;
    // Any progress above 0 on the OpenScene part counts as the scene being requested. _requested
    // lets this through once for each opening.
    if (!_requested && viewModel->GetReported(Part::OpenScene) > 0.0) {
      _requested = true;
      views->LoadingRequestedScene();
    }
  }

  bool _requested = false;
};

// The HUD over every scene of the game: the view makes the HUD's view model at its first
// enabling; its toast display prints each new toast ("toast Damage \"12\" over 345") and invokes
// OnFinish 0.5 s of frame time later, and invokes OnDisable when the HUD goes away. Banners open
// their own window.
class ConsoleHud final : public core::View<game::HudViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleHud, Component);

  static constexpr double ToastSeconds = 0.5;

 protected:
  void OnEnable() override {
    core::View<game::HudViewModel>::OnEnable();
    // Cleared before the early return below, so that no pointer, toast or timer of an earlier
    // enabling is left. The base class has to be enabled first, since that is what makes the view
    // model searched here.
    _toast = nullptr;
    _shown.reset();
    _finishAt.reset();
    core::IViewModel* hud = DataContext() ? DataContext()->ViewModel() : nullptr;
    core::IViewModel* notifications = nullptr;
    if (!hud || !hud->TryGetInnerViewModel("Notifications", notifications) || !notifications) {
      return;
    }
    notifications->TryGetInnerViewModel("SipmleNotification", _toast);
  }
  void OnUpdate() override {
    ConsoleViews* views = ConsoleViews::Current();
    if (!views || !_toast) return;
    core::IViewModelMember* member = nullptr;
    if (!_toast->TryGetMember("NotificationInfo", member)) return;
    auto* info =
        dynamic_cast<core::IProperty<std::shared_ptr<const game::NotificationParams>>*>(member);
    if (!info) return;
    const std::shared_ptr<const game::NotificationParams>& value = info->GetViewProperty()->Value();
    // Compares pointers, not texts. _shown also keeps the last value alive, so a new toast cannot
    // get the same address and be taken for the old one.
    if (value != _shown) {
      // Every toast is a new value, also one with the text of the last.
      _shown = value;
      // A new value drops the timer of the toast it replaces, so OnFinish is pushed for the newest
      // one only. A null value or an empty text then leaves no timer at all.
      _finishAt.reset();
      if (value && !value->Messege.empty()) {
        std::string line = "toast " + std::string(game::MessegeTypeName(value->Type)) + " \"" +
                           ConsoleOneLine(value->Messege) + "\"";
        if (value->Target != 0) line += " over " + std::to_string(value->Target);
        views->Output().Status(line);
        _finishAt = views->FrameTime() + ToastSeconds;
      }
    }
    if (_finishAt && views->FrameTime() >= *_finishAt) {
      // Reset before the push, so OnFinish goes out once: a toast printed at 3.0 finishes at the
      // first frame at or after 3.5, and later frames find no timer.
      _finishAt.reset();
      ConsolePushCommand(*_toast, "OnFinish");
    }
  }
  void OnDisable() override {
    // Pushed before the base class is disabled, while the HUD's view model that holds the toast
    // display is still in use; the pointer is dropped right after.
    if (_toast) ConsolePushCommand(*_toast, "OnDisable");
    _toast = nullptr;
    core::View<game::HudViewModel>::OnDisable();
  }

 private:
  core::IViewModel* _toast = nullptr;  // the HUD's toast display, held by the HUD's view model
  std::shared_ptr<const game::NotificationParams> _shown;
  std::optional<double> _finishAt;
};

// The badge of unread support replies, drawn with the HUD: a plain view that makes and enables its
// view model (which reads the login model) with the HUD; its members show on the screen's dump.
class ConsoleSupportIndication final : public core::View<game::SupportIndicationViewModel> {
 public:
  ENGINE_COMPONENT(ConsoleSupportIndication, Component);
};

// Any other form or popup: prints its opening and closing; nothing else is simulated.
class ConsoleWindow final : public platform::engine::Component, public core::IWindow {
 public:
  // Filled in by the provider right after the component is added, from the last part of the
  // resource path.
  std::string WindowName;

  ENGINE_COMPONENT(ConsoleWindow, Component, EF(WindowName));

  void Create() override {}
  void Open(std::shared_ptr<core::INavigation> /*navigation*/) override {
    // No core::Window base shows and hides the object here, so Open and Close switch it
    // themselves.
    Owner().SetActive(true);
    if (ConsoleViews* views = ConsoleViews::Current()) {
      views->Output().Status("window " + WindowName + " opened");
    }
  }
  void Close() override {
    Owner().SetActive(false);
    if (ConsoleViews* views = ConsoleViews::Current()) {
      views->Output().Status("window " + WindowName + " closed");
    }
  }
  void Destroy() override {}
};

// A console window's template: on its canvas (which takes its layer's sorting layer and camera)
// the window, and the member printer that shows the window's view model on the screen's dump.
template <class TComponent>
void AddConsoleTemplate(const std::string& path, std::string name) {
  // The builder runs later, when the argument is gone, so it keeps the name as its own copy.
  platform::engine::Resources::AddTemplateBuilder(path, [name = std::move(name)] {
    auto root = platform::engine::GameObject::Create(name);
    root->SetActive(false);
    root->AddComponent<platform::engine::Canvas>();
    root->AddComponent<core::CanvasLayerSetup>();
    root->AddComponent<TComponent>();
    root->AddComponent<core::MemberPrinter>();
    return root;
  });
}

// A toast as the HUD's member lines show it: its kind, its text and the object it is drawn over.
std::string ConsoleToastText(const std::shared_ptr<const game::NotificationParams>& toast) {
  // Null means that no toast is set. For one that is set, a Target of 0 means that it is drawn
  // over no object, as in ConsoleHud's printed line.
  if (!toast) return "none";
  std::string text = std::string(game::MessegeTypeName(toast->Type)) + " " +
                     platform::engine::ScreenText::Quoted(toast->Messege);
  if (toast->Target != 0) text += " over " + std::to_string(toast->Target);
  return text;
}

// At every construction: a registry put back (as tests do) forgets them; a second
// registration of a type is nothing.
void RegisterConsoleComponents() {
  auto& registry = platform::engine::ComponentRegistry::Shared();
  registry.Register<ConsoleAlertPopup>();
  registry.Register<ConsoleErrorPopup>();
  registry.Register<ConsoleVideoPopup>();
  registry.Register<ConsoleLevelUpPopup>();
  registry.Register<ConsoleTopNotificationPopup>();
  registry.Register<ConsoleBadConnectionPopup>();
  registry.Register<ConsoleLoadingForm>();
  registry.Register<ConsoleHud>();
  registry.Register<ConsoleSupportIndication>();
  registry.Register<ConsoleWindow>();
  RegisterConsoleMapComponents(registry);
  // What the console templates carry beside their windows.
  registry.Register<core::CanvasLayerSetup>();
  registry.Register<core::MemberPrinter>();
  core::MemberPrinter::AddValueText<std::shared_ptr<const game::NotificationParams>>(
      &ConsoleToastText);
  // The forced login's auth key is a secret: never on the screen.
  core::MemberPrinter::MaskMember(typeid(game::ForceLoginViewModel), "AuthKey");
  // So are the maker's-account passwords, which print as the mask, length included.
  core::MemberPrinter::MaskMember(typeid(game::VelmoraSignInPopupViewModel), "Password");
  core::MemberPrinter::MaskMember(typeid(game::VelmoraSignUpPopupViewModel), "Password");
  core::MemberPrinter::MaskMember(typeid(game::VelmoraSignUpPopupViewModel), "ConfirmPassword");
  // The bench's recipe cells show their names and states, as the workbench form lists them.
  core::MemberPrinter::ShowRows(typeid(game::BenchViewModel), "RecipeItems");
}

}  // namespace

// The output is kept by reference, as ConsoleOutput cannot be copied, so it must outlive this
// object. _startBegin holds the clock's tick count rather than a time point; LoadingClosed turns
// it back into one.
ConsoleViews::ConsoleViews(ConsoleOutput& output, Settings settings, platform::engine::Host& host)
    : _output(output),
      _settings(std::move(settings)),
      _host(host),
      _startBegin(_settings.processStart.time_since_epoch().count()) {
  // _usesLeft runs beside _settings.rules index for index: _usesLeft[i] counts down while
  // rules[i].uses keeps the number given, which the loop message prints.
  for (const DialogRule& rule : _settings.rules) _usesLeft.push_back(rule.uses);
  currentConsoleViews = this;
  const uint64_t generation = ++consoleViewsGeneration;
  RegisterConsoleComponents();
  RegisterConsoleGroundComponents();
  AddConsoleTemplate<ConsoleLoadingForm>("Prefabs/Forms/LoadingSceneForm", "LoadingSceneForm");
  AddConsoleSwitchSceneForm();
  AddConsoleTemplate<ConsoleAlertPopup>("Prefabs/Popups/AlertPopup", "AlertPopup");
  AddConsoleTemplate<ConsoleErrorPopup>("Prefabs/Popups/ErrorPopup", "ErrorPopup");
  AddConsoleTemplate<ConsoleVideoPopup>("Prefabs/Popups/VideoPopup", "VideoPopup");
  AddConsoleTemplate<ConsoleLevelUpPopup>("Prefabs/Popups/LevelUpPopup", "LevelUpPopup");
  AddConsoleTemplate<ConsoleTopNotificationPopup>("Prefabs/Popups/TopNotificationPopup",
                                                  "TopNotificationPopup");
  AddConsoleTemplate<ConsoleBadConnectionPopup>("Prefabs/Popups/BadConnectionPopup",
                                                "BadConnectionPopup");
  // Tried after the templates and the resources folder: the windows nothing else makes.
  platform::engine::Resources::AddProvider(
      [generation](std::string_view path, std::type_index type) -> std::shared_ptr<void> {
        // Each construction and each destruction raises the counter, so the number captured by an
        // earlier run's provider no longer matches, and it declines from then on. Requests for a
        // type other than GameObject are declined too.
        if (generation != consoleViewsGeneration || type != typeid(platform::engine::GameObject)) {
          return nullptr;
        }
        std::string_view name;
        if (path.starts_with(kConsoleFormsFolder)) {
          name = path.substr(kConsoleFormsFolder.size());
        } else if (path.starts_with(kConsolePopupsFolder)) {
          name = path.substr(kConsolePopupsFolder.size());
        }
        // Only a name directly in one of the two folders is served: "Prefabs/Forms/ShopForm" gives
        // "ShopForm", while "Prefabs/Forms/Shop/Item", the bare folder and a path elsewhere give
        // null.
        if (name.empty() || name.find('/') != std::string_view::npos) return nullptr;
        auto root = platform::engine::GameObject::Create(std::string(name));
        root->SetActive(false);
        root->AddComponent<ConsoleWindow>()->WindowName = std::string(name);
        return root;
      });
  _host.Scenes().RegisterScene("MapScene", &AddConsoleMapView);
  _sceneLoaded = _host.Scenes().SceneLoaded.SubscribeScoped(
      [this](platform::engine::Scene& scene, platform::engine::LoadSceneMode mode) {
        // Scenes loaded before the request are ignored: LoadingRequestedScene sets _loaded and
        // LoadingOpened clears it.
        if (!_loaded) return;
        _openedScene = scene.Name();
        // A scene loaded in another mode is still remembered as the opened one, but it brings
        // neither HUD nor ground.
        if (mode != platform::engine::LoadSceneMode::Single) return;
        // Has to come before the test of _hud below: while the notification service is missing it
        // makes no HUD, and then no ground is made either.
        ShowHud();
        // The world map is the one game scene that is no location.
        if (_hud && scene.Name() != "MapScene") _ground = ShowConsoleGround(scene);
      });
  plugins::ScriptedNativeDialogsPlugin::SetResponder(
      [this](const plugins::ScriptedNativeDialogsPlugin::MessageBox& box) {
        return AnswerNative(box.Caption, box.Message, box.Buttons);
      });
}

ConsoleViews::~ConsoleViews() {
  // The responder captured this object, so it has to be taken back before the object goes. The
  // window provider captured only its generation number and is retired by the counter below.
  plugins::ScriptedNativeDialogsPlugin::SetResponder(nullptr);
  if (currentConsoleViews == this) currentConsoleViews = nullptr;
  ++consoleViewsGeneration;
}

ConsoleViews* ConsoleViews::Current() { return currentConsoleViews; }

std::string ConsoleViews::ResolveButtonName(const std::string& name,
                                            const std::vector<std::string>& buttons,
                                            std::optional<size_t>& slot) const {
  // There are two results. The return value is the button's localized text, empty for a name
  // outside the table or without a localization service; slot is set only if exactly one of the
  // buttons shows that text.
  slot.reset();
  for (const auto& [member, button] : kConsoleDialogButtons) {
    if (member != name) continue;
    auto localization = core::App::Get<core::ILocalization>();
    if (!localization) return {};
    std::string text =
        localization->Localize(game::DialogButtonExtensions::ToLocalizationKey(button));
    size_t matches = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
      if (!buttons[i].empty() && buttons[i] == text) {
        ++matches;
        slot = i;
      }
    }
    // With the texts "OK", "" and "OK", the name Ok matches twice and slot stands at 2 after the
    // loop. It is emptied, since the name does not tell which of the two is meant.
    if (matches != 1) slot.reset();
    return text;
  }
  return {};
}

void ConsoleViews::AddRule(DialogRule rule) {
  for (const DialogRule& given : _settings.rules) {
    // The uses are left out of the comparison, so adding the same rule again neither doubles it
    // nor refills its count.
    if (given.window == rule.window && given.text == rule.text && given.answer == rule.answer) {
      return;
    }
  }
  // Both lists grow together to keep their indexes paired, and uses is read here before the rule
  // is moved away below.
  _usesLeft.push_back(rule.uses);
  _settings.rules.push_back(std::move(rule));
}

ConsoleViews::DialogAnswer ConsoleViews::Answer(const std::string& window, const std::string& title,
                                                const std::string& text,
                                                const std::vector<std::string>& buttons) {
  // No branch below sets the kind Unanswered, so the paths that only fill in `why` rely on it
  // being the default.
  DialogAnswer answer;
  std::string why;  // of an unanswered dialog
  bool matched = false;
  for (size_t i = 0; i < _settings.rules.size(); ++i) {
    const DialogRule& rule = _settings.rules[i];
    if (rule.window != window) continue;
    // An empty rule text fits each dialog of the window; any other has to occur in the title or in
    // the text, with the same case.
    if (!rule.text.empty() && title.find(rule.text) == std::string::npos &&
        text.find(rule.text) == std::string::npos) {
      continue;
    }
    // A rule used up hands the dialog to a later one that matches it (one a step added for the
    // run); with none left the dialog is a loop.
    if (_usesLeft[i] <= 0) {
      if (!matched) {
        why = "dialog loop: the answer " + rule.answer + " was used " + std::to_string(rule.uses) +
              " times";
      }
      // Also set for a rule that is used up, so the mode's default below is not applied: in mode
      // First such a dialog stays unanswered as a loop instead of having its first button pressed.
      matched = true;
      continue;
    }
    matched = true;
    // Drops the loop message of a used-up rule passed earlier, since this rule takes over the
    // dialog.
    why.clear();
    // Spent before the answer is resolved, so a rule whose button is missing uses up a turn as
    // well.
    --_usesLeft[i];
    const std::string& given = rule.answer;
    if (given == "close") {
      answer.kind = DialogAnswer::Kind::Close;
      answer.shown = "close";
    } else if (given == "wait") {
      answer.kind = DialogAnswer::Kind::Wait;
      answer.shown = "wait";
    } else if (given.size() == 2 && given[0] == '#' && given[1] >= '1' && given[1] <= '3') {
      // "#2" gives index 1. The digit test above limits the index to 0 to 2, but the dialog may
      // have fewer buttons or leave this one without a text, so both are checked.
      const auto index = static_cast<size_t>(given[1] - '1');
      if (index < buttons.size() && !buttons[index].empty()) {
        answer.kind = DialogAnswer::Kind::Slot;
        answer.slot = index;
        answer.shown = buttons[index];
      } else {
        why = "no button " + given;
      }
    } else {
      // Button names are tried before commands. "Retry" shown once presses its slot; "Retry" not
      // shown, or shown twice, leaves the dialog unanswered. A word that is no button name becomes
      // a command, and whether the view model has it is found out only when the window pushes it.
      std::optional<size_t> slot;
      const std::string buttonText = ResolveButtonName(given, buttons, slot);
      if (slot) {
        answer.kind = DialogAnswer::Kind::Slot;
        answer.slot = *slot;
        answer.shown = given;
      } else if (IsConsoleButtonName(given)) {
        // A button the dialog does not show (or shows twice) is never reported as pressed.
        const bool shown = !buttonText.empty() &&
                           std::find(buttons.begin(), buttons.end(), buttonText) != buttons.end();
        // Tells a button shown more than once from one not shown. Without a localization service
        // the text is empty, which counts as not shown.
        why = (shown ? "no single button " : "no button ") + given;
      } else {
        answer.kind = DialogAnswer::Kind::Command;
        answer.command = given;
        answer.shown = given;
      }
    }
    // The first matching rule with uses left decides, even if its button is missing; later rules
    // are not tried.
    break;
  }
  if (!matched) {
    switch (_settings.mode) {
      case DialogMode::First:
        if (!buttons.empty() && !buttons[0].empty()) {
          answer.kind = DialogAnswer::Kind::Slot;
          answer.slot = 0;
          answer.shown = buttons[0];
        } else {
          why = "no first button";
        }
        break;
      // Both modes leave the dialog unanswered with the same reason; they differ below, where Fail
      // also records it as a problem.
      case DialogMode::Fail:
      case DialogMode::Script:
        why = "no rule answers it";
        break;
    }
  }
  std::string shownButtons;
  for (const std::string& button : buttons) {
    // Slots without a text are left out, so the place in this list is not always the slot's
    // number: "A", "" and "C" print as "A|C", yet "C" is answered with "#3".
    if (button.empty()) continue;
    if (!shownButtons.empty()) shownButtons += "|";
    shownButtons += button;
  }
  _output.Status(
      "dialog " + window + " \"" + ConsoleOneLine(title) + "\" / \"" + ConsoleOneLine(text) +
      "\" [" + shownButtons + "] -> " +
      (answer.kind == DialogAnswer::Kind::Unanswered ? "unanswered (" + why + ")" : answer.shown));
  // Only the first problem is kept. In mode Fail each unanswered dialog qualifies; in the other
  // modes only a loop does, so a dialog that no rule answers in mode Script is printed and no
  // more.
  if (answer.kind == DialogAnswer::Kind::Unanswered && _problem.empty() &&
      (_settings.mode == DialogMode::Fail || why.starts_with("dialog loop"))) {
    _problem = "the dialog " + window + " \"" + ConsoleOneLine(title) + "\" is unanswered: " + why;
  }
  return answer;
}

std::optional<std::string> ConsoleViews::AnswerNative(const std::string& caption,
                                                      const std::string& message,
                                                      const std::vector<std::string>& buttons) {
  // Native boxes share the rules and their counts with the popups, under the window name "native".
  const DialogAnswer answer = Answer("native", caption, message, buttons);
  // Only a slot has a button text to hand back. Close, wait, a command and an unanswered box all
  // give nullopt.
  if (answer.kind != DialogAnswer::Kind::Slot) return std::nullopt;
  return buttons.at(answer.slot);
}

int64_t ConsoleViews::MillisecondsSince(std::chrono::steady_clock::time_point from) const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               from)
      .count();
}

void ConsoleViews::EndPhase(std::chrono::steady_clock::time_point now) {
  // At the first label of a loading no phase is open yet, so the call does nothing then.
  if (!_phase) return;
  _phaseTimes.emplace_back(
      _phase->label,
      std::chrono::duration_cast<std::chrono::milliseconds>(now - _phase->start).count());
  _phase.reset();
}

core::IViewModel* ConsoleViews::HudViewModel() const {
  // Null before ShowHud has made the HUD, after LoadingOpened has removed it, and while its view
  // has no data context.
  if (!_hud) return nullptr;
  const auto view = _hud->GetComponent<core::IView>();
  return view && view->DataContext() ? view->DataContext()->ViewModel() : nullptr;
}

core::IViewModel* ConsoleViews::GroundViewModel() const {
  // The ground goes with its scene, so it is looked up and tested at each call.
  const auto ground = _ground.Get();
  return ground ? ConsoleGroundViewModel(*ground) : nullptr;
}

void ConsoleViews::ShowHud() {
  // Made once the game's services are up; kept across the scenes of this start.
  if (_hud || !core::App::Get<game::IGameNotificationService>()) return;
  _hud = _host.CreateObject("Hud");
  _hud->AddComponent<platform::engine::Canvas>()->SortingLayerName = "HUD";
  _hud->AddComponent<ConsoleHud>();
  _hud->AddComponent<core::MemberPrinter>();
  // A child of the HUD's object, so the badge goes when LoadingOpened destroys the HUD.
  auto support = platform::engine::GameObject::Create("SupportIndication", *_hud);
  support->AddComponent<ConsoleSupportIndication>();
  support->AddComponent<core::MemberPrinter>();
}

void ConsoleViews::StartBegan() {
  // The first start's figure keeps what came before it in the process.
  if (_startsBegun.fetch_add(1) > 0) {
    _startBegin = std::chrono::steady_clock::now().time_since_epoch().count();
  }
}

void ConsoleViews::LoadingOpened() {
  // A start's loading screen: the last start's HUD goes with the services it was made over (the
  // notifications are held until the next HUD).
  if (_hud) platform::engine::Destroy(std::exchange(_hud, nullptr));
  if (const auto ground = _ground.Get()) platform::engine::Destroy(ground);
  _ground = nullptr;
  _loaded = false;
  _firstSceneOpened = false;
  _openedScene.clear();
  _loadingOpen = true;
  _loadingStartFrame = _host.FrameCount();
  _loadingStart = std::chrono::steady_clock::now();
  _lastLabel.clear();
  _lastItems.clear();
  // Progress from 0 upwards gives a decile of 0 or more, so -1 differs from it and the first line
  // is printed even with an empty label and no items.
  _lastDecile = -1;
  // Dropped without EndPhase, so a phase cut off in the last loading does not enter the new one's
  // timing.
  _phase.reset();
  _phaseTimes.clear();
}

void ConsoleViews::LoadingLine(double progress, const std::string& label,
                               const std::string& items) {
  if (!_loadingOpen) return;
  // The small addition makes up for rounding: 0.1 added up eight times is 0.7999999999999999,
  // which would give 7 and with it gives 8.
  const int decile = static_cast<int>(std::floor(progress * 10.0 + 1e-9));
  // Prints only when the label, the items or the decile change: going from 0.41 to 0.49 prints
  // nothing, and reaching 0.50 does.
  if (label == _lastLabel && items == _lastItems && decile == _lastDecile) return;
  // Only a new label starts a phase; items and progress change within one. The same `now` ends the
  // old phase and starts the new one, so no time is lost between them.
  if (label != _lastLabel) {
    const auto now = std::chrono::steady_clock::now();
    EndPhase(now);
    _phase = Phase{ConsolePhaseName(label), now};
  }
  _lastLabel = label;
  _lastItems = items;
  _lastDecile = decile;
  std::string line = "loading " + ConsolePercent(progress) + "  " + label;
  if (!items.empty()) line += "  " + items;
  _output.Bar(line);
}

void ConsoleViews::LoadingRequestedScene() {
  if (_loaded) return;
  // From here on the scene handler takes notice: the next scene loaded becomes the opened one and
  // may bring the HUD and the ground.
  _loaded = true;
  _sceneRequested = std::chrono::steady_clock::now();
  _output.Status("loaded after " + std::to_string(_host.FrameCount() - _loadingStartFrame) +
                 " frames, " + std::to_string(MillisecondsSince(_loadingStart)) + " ms");
}

void ConsoleViews::LoadingClosed() {
  if (!_loadingOpen) return;
  _loadingOpen = false;
  // The form also closes at a stop: only a scene opened after the request counts.
  if (!_loaded || _openedScene.empty()) return;
  _firstSceneOpened = true;
  const auto now = std::chrono::steady_clock::now();
  // Ends the phase still running, so that it is in the list printed below.
  EndPhase(now);
  const std::chrono::steady_clock::time_point startBegin{
      std::chrono::steady_clock::duration(_startBegin.load())};
  // The total runs from the start's beginning, the frames from the form's opening, and the start
  // figure below is the time between those two. A form opened 400 ms in and closed at 3000 gives
  // start 400 and a total of 3000.
  const int64_t total = MillisecondsSince(startBegin);
  const uint64_t frames = _host.FrameCount() - _loadingStartFrame;
  _output.Status("first scene " + _openedScene + " after " + std::to_string(frames) + " frames, " +
                 std::to_string(total) + " ms");
  // The phases by their step labels, in the order the road took them.
  std::string timing = "timing " + std::to_string(total) + " ms total: start " +
                       std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          _loadingStart - startBegin)
                                          .count());
  for (const auto& [label, milliseconds] : _phaseTimes) {
    timing += ", " + label + " " + std::to_string(milliseconds);
  }
  // The scene figure runs from the request until now, while the last phase may still be running,
  // so it overlaps the phases and is no further share of the total.
  timing += ", scene " + std::to_string(MillisecondsSince(_sceneRequested)) + ", frames " +
            std::to_string(frames);
  _output.Status(timing);
}

}  // namespace apps
