#pragma once

// The client's windows without a display: views over the view models' bound members that print
// what a player would see and answer dialogs as a player's tap would, by pushing the command a
// bound button pushes. Registered as the window templates of their names ("LoadingSceneForm",
// "AlertPopup", "ErrorPopup", "VideoPopup" and the notices that close by frame time:
// "LevelUpPopup" 1.5 s, "TopNotificationPopup" 2.0 s, "BadConnectionPopup" 3.0 s), each on a canvas
// with the member printer, so that the screen's dump shows their view models' members; every other
// form or popup gets a console window of its own that prints its opening and closing. The native
// message boxes are answered through the scripted dialogs plugin's responder, and "MapScene"
// carries the console map view (console_map_views.h). The HUD's view ("Hud", kept by the host) is
// made at the first location or map scene the loading road opens and goes when the loading form
// opens again (a restart's new services get a new HUD), on a canvas with the member printer too;
// its toast display prints each toast and finishes it after 0.5 s of frame time, banners are
// the top notification windows, and the badge of unread support replies ("SupportIndication")
// comes with it. Each location scene that the road opens after it gets the
// location's ground (console_scene_views.h), which goes with the scene.
//
// The dialog policy: the first --answer rule whose window and text match answers (each at most
// its uses; a used-up rule leaves the dialog to a later matching one, and with none left the run
// ends as a dialog loop); without a rule, the mode decides (fail ends the run, first takes slot 1,
// script leaves the dialog open). A button name resolves to the one slot whose shown text is that
// button's default text; no or two such slots leave the dialog unanswered, never guessed.
//
// The loading form's view prints the bar (a line when its label or items change, or the bar
// crosses a 10 % step), the moment the first scene is requested ("loaded"), the first scene and
// where the time went. Main thread only: views, the responder (native boxes are shown on the
// main thread) and the client's reads.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "apps/headless_client/console_output.h"
#include "apps/headless_client/options.h"
#include "base/event_handlers.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/scene_manager.h"

namespace core {
class IViewModel;
}  // namespace core

namespace apps {

class ConsoleViews {
 public:
  struct Settings {
    DialogMode mode = DialogMode::Fail;
    std::vector<DialogRule> rules;
    uint64_t videoFrames = 30;
    // When the process began (main's entry), for the start-up timing.
    std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
  };

  // What a dialog's view does.
  struct DialogAnswer {
    enum class Kind { Unanswered, Slot, Close, Wait, Command } kind = Kind::Unanswered;
    size_t slot = 0;      // Slot: 0-based
    std::string command;  // Command: the view model's command name
    std::string shown;    // the answer as printed
  };

  // Registers the templates, the console window provider, the native responder and "MapScene";
  // the views of this run reach this object through Current() until it is destroyed.
  ConsoleViews(ConsoleOutput& output, Settings settings, platform::engine::Host& host);
  ~ConsoleViews();
  ConsoleViews(const ConsoleViews&) = delete;
  ConsoleViews& operator=(const ConsoleViews&) = delete;

  // The run's views, or none outside a run.
  static ConsoleViews* Current();

  // Decides and prints the answer to a dialog ("native" for a message box); `buttons` are the
  // texts shown in the slots ("" for an empty slot). An unanswered dialog under the fail mode,
  // or a rule used up, records the run's problem.
  DialogAnswer Answer(const std::string& window, const std::string& title, const std::string& text,
                      const std::vector<std::string>& buttons);

  // Adds a rule for the rest of the run, after the rules given, as if it were given last with
  // --answer; a rule of the same window, text and answer already there is kept as it is.
  void AddRule(DialogRule rule);

  ConsoleOutput& Output() { return _output; }
  uint64_t VideoFrames() const { return _settings.videoFrames; }
  uint64_t Frame() const { return _host.FrameCount(); }
  // Seconds of frame time since the host started.
  double FrameTime() const { return _host.TimeSinceStart(); }

  // A start of the application began (its services registering); any thread. The timing line
  // counts each start from its beginning, the first one from the process's.
  void StartBegan();

  // The loading form's view reports here.
  void LoadingOpened();
  void LoadingLine(double progress, const std::string& label, const std::string& items);
  void LoadingRequestedScene();
  void LoadingClosed();

  // The first scene was requested by the loading screen (since the last start).
  bool Loaded() const { return _loaded; }
  // The first scene opened and the loading form closed (since the last start).
  bool FirstSceneOpened() const { return _firstSceneOpened; }
  // The name of that scene; empty before.
  const std::string& OpenedScene() const { return _openedScene; }
  // The view model of the HUD's view; none before the start's first game scene made it.
  core::IViewModel* HudViewModel() const;
  // The view model of the current location's ground; none while no location scene shows.
  core::IViewModel* GroundViewModel() const;
  // Why the run cannot go on: an unanswered dialog under the fail mode, a dialog loop; empty
  // when none.
  const std::string& Problem() const { return _problem; }

 private:
  struct Phase {
    std::string label;
    std::chrono::steady_clock::time_point start;
  };

  // Makes the HUD's view, once the game's services are up, unless it is there.
  void ShowHud();
  int64_t MillisecondsSince(std::chrono::steady_clock::time_point from) const;
  void EndPhase(std::chrono::steady_clock::time_point now);
  std::optional<std::string> AnswerNative(const std::string& caption, const std::string& message,
                                          const std::vector<std::string>& buttons);
  std::string ResolveButtonName(const std::string& name, const std::vector<std::string>& buttons,
                                std::optional<size_t>& slot) const;

  ConsoleOutput& _output;
  Settings _settings;
  platform::engine::Host& _host;
  std::vector<int> _usesLeft;  // per rule
  std::string _problem;
  std::shared_ptr<platform::engine::GameObject> _hud;  // none before the start's first scene
  // A root of the current location scene; empty once that scene went.
  platform::engine::ObjectRef<platform::engine::GameObject> _ground;
  base::MulticastEvent<platform::engine::Scene&, platform::engine::LoadSceneMode>::Subscription
      _sceneLoaded;

  // When the current start began, as steady-clock ticks; the starts begun so far.
  std::atomic<std::chrono::steady_clock::rep> _startBegin;
  std::atomic<int> _startsBegun{0};

  // The loading road of the current start.
  bool _loaded = false;
  bool _firstSceneOpened = false;
  bool _loadingOpen = false;
  uint64_t _loadingStartFrame = 0;
  std::chrono::steady_clock::time_point _loadingStart;
  std::chrono::steady_clock::time_point _sceneRequested;
  std::string _openedScene;  // the first scene loaded after the request
  std::string _lastLabel;
  std::string _lastItems;
  int _lastDecile = -1;
  std::optional<Phase> _phase;
  std::vector<std::pair<std::string, int64_t>> _phaseTimes;  // label, milliseconds
};

}  // namespace apps
