#pragma once

// The client's command line. Every check happens here, before anything is created; no option
// takes a secret (a command line is visible to every user of the machine).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_video_script.h"
#include "platform/http/server_url_check.h"

namespace apps {

// A bad command line: the option (as given) and why.
class OptionError : public std::runtime_error {
 public:
  OptionError(std::string option, std::string reason)
      : std::runtime_error(option + ": " + reason),
        _option(std::move(option)),
        _reason(std::move(reason)) {}
  const std::string& Option() const { return _option; }
  const std::string& Reason() const { return _reason; }

 private:
  std::string _option;
  std::string _reason;
};

enum class LogLevel { Error, Warn, Info, Debug };

// A scripted action at a frame boundary: before the frame that follows `frame` frames.
struct ScriptedAction {
  enum class Kind { Restart, Pause, Quit } kind = Kind::Quit;
  uint64_t frame = 0;
  double pauseSeconds = 0.0;  // Pause only
};

// What --until waits for.
enum class UntilTarget {
  None,
  Loop,         // the application reached its loop state
  SignedIn,     // the composite model holds the signed-in player's model
  Loaded,       // the loading screen requested the first scene
  SceneLoaded,  // the first scene opened and the player's model holds it with its objects
  ModelSynced,  // the built-in scenario ran and the model equals the server's whole state
  Economy,      // the economy scenario ran every step it did not skip, each with its check
  Social,       // the social scenario ran its steps and the social parts equal the server's
  Quests,       // the quests scenario ran its steps and the goals equal the server's state
  Inventory,  // the inventory scenario ran its steps on the forms and the model equals the server's
  Crafting,   // the crafting scenario ran its steps on the crafting windows and the model equals
              // the server's
  Map,  // the map scenario ran its steps on the map's windows and the model equals the server's
  // The admin scenario ran its steps on the developers' windows and the model equals the
  // server's; parsed in developer builds only (see IsDeveloperBuild).
  Admin,
  Hud,       // the hud scenario ran its steps on the HUD and the location's objects and the model
             // equals the server's
  Settings,  // the settings scenario ran its steps on the settings form and the model equals the
             // server's
  // The quest screens scenario ran its steps on the loyalty, main quest, premium and adventure
  // quest windows and the model equals the server's.
  QuestScreens,
  // The social screens scenario ran its steps on the alliance, chat and ratings windows and the
  // model equals the server's.
  SocialScreens,
  Bank,  // the bank scenario ran its steps on the bank form and its popups and the model equals
         // the server's
  Raid,  // the raid scenario ran its steps on the raid screens and the model equals the server's
};

// How a dialog without a matching --answer rule is treated.
enum class DialogMode {
  Fail,    // printed, then the run ends with kExitUntilMissed
  First,   // the first slot, or the first native button
  Script,  // only the rules answer; the dialog stays open
};

// --answer WINDOW[~TEXT]=ANSWER[*N]: the first rule whose window (a window name or "native") and
// text (a substring of the title, caption or text; empty: any) match answers, at most `uses`
// times. ANSWER is a dialog button name, "#1".."#3", "close", "wait" or a command name.
struct DialogRule {
  std::string window;
  std::string text;
  std::string answer;
  int uses = 3;
};

struct ClientOptions {
  std::string authUrl;  // empty: the embedded local server
  std::string bundlesUrl;
  // The help desk's address; empty: the embedded local server's without --auth-url, else the
  // help-desk asset's own.
  std::string helpDeskUrl;
  std::string serverGroup;
  std::string updateUrl;
  std::string dataDir;  // empty: the default folder
  // The read-only resources folder; empty: DefaultResourcesDir(). Checked by the run.
  std::string resourcesDir;
  // The client settings file; empty: the data folder's, when it holds one. Read by the run.
  std::string clientSettingsFile;
  std::string caFile;  // a PEM bundle trusted besides the system's roots; read by the run
  std::string appVersion;
  std::optional<uint64_t> frames;
  std::optional<double> runTime;  // seconds, simulated with fixedStep
  UntilTarget until = UntilTarget::None;
  bool fixedStep = false;
  std::vector<ScriptedAction> actions;  // in the order given
  LogLevel logLevel = LogLevel::Info;
  double quitTimeout = 30.0;  // seconds
  // Prints the screen's text dump to stdout at the end of every frame that changed it.
  bool showScreen = false;
  int screenWidth = 1920;  // pixels
  int screenHeight = 1080;
  // Pixels cut off the left, right, top and bottom edges.
  int safeAreaLeft = 0;
  int safeAreaRight = 0;
  int safeAreaTop = 0;
  int safeAreaBottom = 0;
  DialogMode dialog = DialogMode::Fail;
  std::vector<DialogRule> answers;  // in the order given
  uint64_t videoFrames = 30;        // frames the loading video plays; 0: finished at once
  // The engine's internet reachability: 0 none, 1 a mobile network, 2 a local network.
  int networkState = 2;
  // What the viewer of a rewarded video of the local ad network does.
  platform::ads::AdVideoScript adVideo = platform::ads::AdVideoScript::Watch;
  // The social-login layers: false the platform's unavailable ones, true the local layers over
  // the data folder's local identities.
  bool localSocialLogins = false;
  bool help = false;
};

// `args` without the program name; `defaultVersion` is the build's version text. Throws
// OptionError.
ClientOptions ParseOptions(const std::vector<std::string>& args, std::string defaultVersion);

// ${XDG_DATA_HOME:-~/.local/share}/headless-client.
std::string DefaultDataDir();

// The "resources" folder beside the running program (empty when its path is unknown).
std::string DefaultResourcesDir();

std::string UsageText();

// Whether the client was built with the developers' tools, which --until admin needs.
bool IsDeveloperBuild();

// The service address rule the help desk's SDK shares: platform/http/server_url_check.h.
using platform::http::CheckServerUrl;

}  // namespace apps
