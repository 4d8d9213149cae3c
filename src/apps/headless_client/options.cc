/*
 * Turns the command line into one ClientOptions value, or throws an OptionError that names the
 * option and the reason. ParseOptions walks the arguments once, left to right, and hands
 * structured values to small parsers that either return a fully checked result or throw, so no
 * half-read value reaches the options. Text is read through string views into the caller's
 * arguments and copied where it is kept. Checks that span two options run after the walk, since
 * options may come in any order. The default folders and the usage text are separate functions
 * that ParseOptions doesn't call, so an option not given keeps its default from ClientOptions.
 */
#include "apps/headless_client/options.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <tuple>
#include <utility>

namespace apps {
namespace {

// substr clamps the length, so a text shorter than the prefix compares unequal instead of reading
// past its end.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Reads the whole text as one number, or gives nothing. from_chars ignores the locale and skips no
// spaces, so " 5" and "+5" fail, and so does "-1" for an unsigned T.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, value);
  // A number that doesn't fit T sets the error. Trailing characters leave ptr before the end, so
  // "10x" is refused rather than read as 10.
  if (error != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// For counts where zero has no meaning. Options that accept 0, such as --video-frames and the
// frame of --at, call ParseNumber themselves.
uint64_t ParseCount(const std::string& option, std::string_view text) {
  auto value = ParseNumber<uint64_t>(text);
  if (!value || *value == 0) {
    throw OptionError(option, "expected a whole number above 0, got \"" + std::string(text) + "\"");
  }
  return *value;
}

double ParseSeconds(const std::string& option, std::string_view text) {
  auto value = ParseNumber<double>(text);
  // from_chars reads "inf" and "nan" as valid doubles, hence the finite check. NaN in particular
  // would pass both range comparisons, since each of them is false for it. Fractions and exponents
  // are fine: "0.5" gives half a second and "1e3" gives 1000.
  if (!value || !std::isfinite(*value) || *value <= 0.0 || *value > 86400.0) {
    throw OptionError(
        option, "expected seconds above 0 and at most 86400, got \"" + std::string(text) + "\"");
  }
  return *value;
}

// "1920x1080": two whole numbers above 0, at most 16384 each.
std::pair<int, int> ParseScreenSize(const std::string& option, std::string_view text) {
  // The split is at the first lower-case x. "1920x1080" gives 1920 and 1080; in "1920x1080x2" the
  // height text is "1080x2", which ParseNumber refuses.
  const auto x = text.find('x');
  const auto width = ParseNumber<int>(text.substr(0, x));
  // Without an x, the width above was read from the whole text, because substr stops at the end.
  // The missing height is then what makes "1920" fail.
  const auto height =
      x == std::string_view::npos ? std::nullopt : ParseNumber<int>(text.substr(x + 1));
  if (!width || !height || *width <= 0 || *height <= 0 || *width > 16384 || *height > 16384) {
    throw OptionError(option, "expected WIDTHxHEIGHT in pixels, got \"" + std::string(text) + "\"");
  }
  return {*width, *height};
}

// "L,R,T,B": four whole numbers of at least 0.
std::array<int, 4> ParseSafeArea(const std::string& option, std::string_view text) {
  // Filled in the order given, left, right, top, bottom; ParseOptions reads the entries by these
  // positions.
  std::array<int, 4> insets{};
  std::string_view rest = text;
  for (std::size_t i = 0; i < insets.size(); ++i) {
    const auto comma = rest.find(',');
    // The last number must have no comma after it and the others must have one, which fixes the
    // count at four. "1,2,3" fails at the third number, where a comma is missing, and "1,2,3,4,5"
    // at the fourth, where one is left over.
    const bool last = i + 1 == insets.size();
    const auto number = ParseNumber<int>(rest.substr(0, comma));
    // The upper bound also keeps the sums at the end of ParseOptions small: two insets add up to
    // at most 32768, far from overflowing an int.
    if (!number || *number < 0 || *number > 16384 || last != (comma == std::string_view::npos)) {
      throw OptionError(
          option, "expected LEFT,RIGHT,TOP,BOTTOM in pixels, got \"" + std::string(text) + "\"");
    }
    insets[i] = *number;
    if (!last) rest = rest.substr(comma + 1);
  }
  return insets;
}

// Parses FRAME:ACTION. "120:pause=2.5" gives frame 120, kind Pause and pauseSeconds 2.5; for
// restart and quit, pauseSeconds keeps its 0.
ScriptedAction ParseAction(const std::string& option, std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) {
    throw OptionError(option, "expected FRAME:ACTION, got \"" + std::string(text) + "\"");
  }
  ScriptedAction action;
  // Frame 0 is accepted: it stands for the boundary before the first frame.
  auto frame = ParseNumber<uint64_t>(text.substr(0, colon));
  if (!frame) {
    throw OptionError(option, "expected a frame number, got \"" + std::string(text) + "\"");
  }
  action.frame = *frame;
  const auto name = text.substr(colon + 1);
  if (name == "restart") {
    action.kind = ScriptedAction::Kind::Restart;
  } else if (name == "quit") {
    action.kind = ScriptedAction::Kind::Quit;
  } else if (StartsWith(name, "pause=")) {
    // The 6 below is the length of "pause="; the two must change together. A bare "pause" has no
    // "=" and ends in the unknown action error.
    action.kind = ScriptedAction::Kind::Pause;
    action.pauseSeconds = ParseSeconds(option, name.substr(6));
  } else {
    throw OptionError(
        option, "unknown action \"" + std::string(name) + "\" (restart, quit or pause=SECONDS)");
  }
  return action;
}

// Parses WINDOW[~TEXT]=ANSWER[*N] from the outside in: first the "=", then the count at the end of
// the answer, then the "~" in the window part. "Alert~Lost=Ok*2" gives window "Alert", text
// "Lost", answer "Ok" and 2 uses.
DialogRule ParseDialogRule(const std::string& option, std::string_view text) {
  // The first "=" splits, so WINDOW and TEXT can't hold one, while the answer may. Without any "="
  // the answer is empty and the check at the end refuses the rule.
  const auto equals = text.find('=');
  const std::string_view what = text.substr(0, equals);
  std::string_view answer = equals == std::string_view::npos ? "" : text.substr(equals + 1);
  DialogRule rule;
  // Searching the answer alone leaves a "*" in WINDOW or TEXT as plain text. Once the answer holds
  // a "*", a valid count must follow the last one; without a "*", uses keeps the default from
  // DialogRule.
  if (const auto star = answer.rfind('*'); star != std::string_view::npos) {
    const auto uses = ParseNumber<int>(answer.substr(star + 1));
    if (!uses || *uses <= 0 || *uses > 1000) {
      throw OptionError(option,
                        "expected *N with N from 1 to 1000, got \"" + std::string(text) + "\"");
    }
    rule.uses = *uses;
    answer = answer.substr(0, star);
  }
  // The first "~" splits, so TEXT may hold more of them. Without one, substr takes the whole part
  // as the window name.
  const auto tilde = what.find('~');
  rule.window = std::string(what.substr(0, tilde));
  if (tilde != std::string_view::npos) rule.text = std::string(what.substr(tilde + 1));
  rule.answer = std::string(answer);
  // An empty text matches any dialog, so "Alert~=Ok" is refused rather than silently widened to
  // "Alert=Ok". The answer is checked after its count was cut off, so "Alert=*2" fails here too.
  if (rule.window.empty() || rule.answer.empty() ||
      (tilde != std::string_view::npos && rule.text.empty())) {
    throw OptionError(option,
                      "expected WINDOW[~TEXT]=ANSWER[*N], got \"" + std::string(text) + "\"");
  }
  return rule;
}

}  // namespace

std::string DefaultDataDir() {
  // Read before the client starts any thread.
  const char* xdg = std::getenv("XDG_DATA_HOME");  // NOLINT(concurrency-mt-unsafe)
  // A variable that is set but empty counts as unset; otherwise the path would start at the file
  // system's root.
  if (xdg && *xdg) return std::string(xdg) + "/headless-client";
  const char* home = std::getenv("HOME");  // NOLINT(concurrency-mt-unsafe)
  // Without a home folder the path is relative to the working directory:
  // "./.local/share/headless-client".
  return std::string(home && *home ? home : ".") + "/.local/share/headless-client";
}

std::string DefaultResourcesDir() {
  std::error_code error;
  // On Linux this link names the running executable, so the result doesn't depend on the working
  // directory. The error_code overload reports a failure through `error` instead of throwing.
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return {};
  // A program at /opt/client/headless-client gives /opt/client/resources. Whether that folder
  // exists isn't checked here.
  return (program.parent_path() / "resources").string();
}

// Decided at compile time by a macro that must be defined when this source file is compiled.
bool IsDeveloperBuild() {
#ifdef GAMECLIENT_DEVELOPER_BUILD
  return true;
#else
  return false;
#endif
}

// The text restates by hand the option names, limits and defaults that ParseOptions and
// ClientOptions hold, such as the 30 seconds of --quit-timeout and the 1920x1080 screen. Nothing
// ties them together, so a change there needs the same change here.
std::string UsageText() {
  return "usage: headless-client [options]\n"
         "  --auth-url URL          authentication server (https; http only to loopback);\n"
         "                          without it the client serves a local one itself\n"
         "  --bundles-url URL       bundle service address (the same checks)\n"
         "  --helpdesk-url URL      help desk address (the same checks); without it the local\n"
         "                          server's help desk, or the help-desk asset's address with\n"
         "                          --auth-url\n"
         "  --server-group NAME     server group of the login server entry\n"
         "  --update-url URL        store page for the update alert (http or https)\n"
         "  --data-dir DIR          persistent data folder (created 0700 when missing)\n"
         "  --resources DIR         read-only resources folder (language files, configuration);\n"
         "                          default: the \"resources\" folder beside the program\n"
         "  --client-settings FILE  owner-only JSON file of the signing pre-seeds and the\n"
         "                          trusted server certificates (default: client-settings.json\n"
         "                          in the data folder, when present)\n"
         "  --ca-file FILE          PEM bundle of certificate authorities trusted besides the\n"
         "                          system's roots\n"
         "  --app-version TEXT      the application version the engine reports\n"
         "  --frames N              stop after N frames\n"
         "  --run-time S            stop after S seconds (simulated with --fixed-step)\n"
         "  --until TARGET          succeed once the target is reached: loop (the\n"
         "                          application's loop state), signed-in (the player's model),\n"
         "                          loaded (the loading screen requested the first scene),\n"
         "                          scene-loaded (the first scene opened and in the model) or\n"
         "                          model-synced (the built-in scenario, then the model equal\n"
         "                          to the server's), economy (the economy scenario's steps,\n"
         "                          each run or skipped by the model's own checks), social\n"
         "                          (the social scenario's steps, then the alliance, raids,\n"
         "                          chat and ratings equal to the server's), quests (the\n"
         "                          quests scenario's steps, then the goals equal to the\n"
         "                          server's), inventory (the inventory scenario's steps on\n"
         "                          the inventory and chest forms, then the model equal to the\n"
         "                          server's), crafting (the crafting scenario's steps on the\n"
         "                          workbench, recycler and trader windows, then the model\n"
         "                          equal to the server's), map (the map scenario's steps on\n"
         "                          the location popup and the transport form, then the model\n"
         "                          equal to the server's), hud (the hud scenario's steps on\n"
         "                          the HUD, the hero selection and the location's objects,\n"
         "                          then the model equal to the server's), settings (the\n"
         "                          settings scenario's steps on the settings form, then the\n"
         "                          model equal to the server's), quest-screens (the quest\n"
         "                          screens scenario's steps on the loyalty, main quest,\n"
         "                          premium and adventure quest windows, then the model\n"
         "                          equal to the server's),\n"
         "                          social-screens (the social screens scenario's steps on the\n"
         "                          alliance, chat and ratings windows, then the model equal\n"
         "                          to the server's) or\n"
         "                          bank (the bank scenario's steps on the bank form and its\n"
         "                          popups, then the model equal to the server's) or\n"
         "                          raid (the raid scenario's steps on the raid report, the\n"
         "                          raid targets, the camp's chest and the thief's table,\n"
         "                          then the model equal to the server's);\n"
         "                          in a developer build also admin (the admin scenario's\n"
         "                          steps on the developers' forms, then the model equal to\n"
         "                          the server's)\n"
         "  --fixed-step            frames of exactly 1/target seconds, no sleeping\n"
         "  --at FRAME:ACTION       restart, quit or pause=S at a frame boundary (repeatable)\n"
         "  --log-level LEVEL       error, warn, info (default) or debug\n"
         "  --quit-timeout S        bound of the stop at quit (default 30)\n"
         "  --show-screen           print the screen's text dump whenever a frame changed it\n"
         "  --screen-size WxH       the screen in pixels (default 1920x1080)\n"
         "  --safe-area L,R,T,B     pixels cut off the left, right, top and bottom edges\n"
         "  --dialog MODE           a dialog no --answer matches: fail (default; printed, then\n"
         "                          exit 4), first (its first button) or script (left open)\n"
         "  --answer WINDOW[~TEXT]=ANSWER[*N]\n"
         "                          answers the dialogs of a window name (or native) whose\n"
         "                          title or text holds TEXT with a button name (Ok, Accept,\n"
         "                          ...), #1..#3, close, wait or a command name, at most N\n"
         "                          times (default 3); repeatable, the first match wins\n"
         "  --video-frames N        frames the loading video plays (default 30; 0: none)\n"
         "  --network-state N       the internet reachability the game reads: 0 none, 1 a\n"
         "                          mobile network, 2 a local network (default)\n"
         "  --ad-video SCRIPT       what the viewer of a rewarded video does: watch (default;\n"
         "                          to the reward), close (before the reward) or no-fill (no\n"
         "                          video is ever available)\n"
         "  --social-logins KIND    none (default: no Facebook, games service or Sign in with\n"
         "                          Apple) or local (layers of this machine over the data\n"
         "                          folder's local-social.json)\n"
         "  --help                  this text\n";
}

// When an option is repeated, the last value wins, except for --at and --answer, which collect
// every one. The first bad argument throws, and the options read so far are dropped with it.
ClientOptions ParseOptions(const std::vector<std::string>& args, std::string defaultVersion) {
  ClientOptions options;
  // Set before the walk so that --app-version can replace it.
  options.appVersion = std::move(defaultVersion);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Takes the next argument as the current option's value and moves `i` onto it, so the loop
    // doesn't read it as an option. It must be called at most once per option. `option` stays
    // bound to the option's own element after the step, so errors still name the option and not
    // its value. The next argument is taken whatever it looks like, even if it starts with "--".
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw OptionError(option, "missing value");
      return args[++i];
    };
    // Parsing goes on after this, so a bad argument later in the line still throws even when help
    // was asked for.
    if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--helpdesk-url") {
      const std::string& url = value();
      // CheckServerUrl answers with the reason for a refusal; an empty reason means the address
      // passed.
      if (auto reason = CheckServerUrl(url); !reason.empty()) throw OptionError(option, reason);
      options.helpDeskUrl = url;
    } else if (option == "--auth-url" || option == "--bundles-url") {
      // Both options share one check; the conditional below picks the member to assign to.
      const std::string& url = value();
      if (auto reason = CheckServerUrl(url); !reason.empty()) throw OptionError(option, reason);
      (option == "--auth-url" ? options.authUrl : options.bundlesUrl) = url;
    } else if (option == "--server-group") {
      options.serverGroup = value();
    } else if (option == "--update-url") {
      const std::string& url = value();
      if (!StartsWith(url, "https://") && !StartsWith(url, "http://")) {
        throw OptionError(option, "expected an http or https address");
      }
      if (url.find_first_of("\r\n \t") != std::string::npos) {
        throw OptionError(option, "an address must not hold spaces or line breaks");
      }
      options.updateUrl = url;
    } else if (option == "--data-dir") {
      options.dataDir = value();
      // In ClientOptions an empty folder means the default one. Refusing it here keeps an unset
      // shell variable, as in --data-dir "$DIR", from quietly selecting the default folder. The
      // resources folder and the two file options below follow the same rule.
      if (options.dataDir.empty()) throw OptionError(option, "empty folder");
    } else if (option == "--resources") {
      options.resourcesDir = value();
      if (options.resourcesDir.empty()) throw OptionError(option, "empty folder");
    } else if (option == "--client-settings" || option == "--ca-file") {
      const std::string& path = value();
      if (path.empty()) throw OptionError(option, "empty file name");
      (option == "--client-settings" ? options.clientSettingsFile : options.caFile) = path;
    } else if (option == "--app-version") {
      options.appVersion = value();
    } else if (option == "--frames") {
      options.frames = ParseCount(option, value());
    } else if (option == "--run-time") {
      options.runTime = ParseSeconds(option, value());
    } else if (option == "--until") {
      // A new target needs an UntilTarget value, a branch here, and its name in both the error
      // text at the end of this chain and UsageText.
      const std::string& target = value();
      if (target == "loop") {
        options.until = UntilTarget::Loop;
      } else if (target == "signed-in") {
        options.until = UntilTarget::SignedIn;
      } else if (target == "loaded") {
        options.until = UntilTarget::Loaded;
      } else if (target == "scene-loaded") {
        options.until = UntilTarget::SceneLoaded;
      } else if (target == "model-synced") {
        options.until = UntilTarget::ModelSynced;
      } else if (target == "economy") {
        options.until = UntilTarget::Economy;
      } else if (target == "social") {
        options.until = UntilTarget::Social;
      } else if (target == "quests") {
        options.until = UntilTarget::Quests;
      } else if (target == "inventory") {
        options.until = UntilTarget::Inventory;
      } else if (target == "crafting") {
        options.until = UntilTarget::Crafting;
      } else if (target == "map") {
        options.until = UntilTarget::Map;
      } else if (target == "admin") {
        // The name is recognised in every build, so a build without the developers' tools explains
        // what is missing instead of calling the target unknown.
        if (!IsDeveloperBuild()) {
          throw OptionError(option, "the target \"admin\" needs a developer build");
        }
        options.until = UntilTarget::Admin;
      } else if (target == "hud") {
        options.until = UntilTarget::Hud;
      } else if (target == "settings") {
        options.until = UntilTarget::Settings;
      } else if (target == "quest-screens") {
        options.until = UntilTarget::QuestScreens;
      } else if (target == "social-screens") {
        options.until = UntilTarget::SocialScreens;
      } else if (target == "bank") {
        options.until = UntilTarget::Bank;
      } else if (target == "raid") {
        options.until = UntilTarget::Raid;
      } else {
        throw OptionError(option, "unknown target \"" + target +
                                      "\" (loop, signed-in, loaded, scene-loaded, model-synced, "
                                      "economy, social, quests, inventory, crafting, map, hud, "
                                      "settings, quest-screens, social-screens, bank, raid)");
      }
    } else if (option == "--fixed-step") {
      options.fixedStep = true;
    } else if (option == "--at") {
      // Kept in command-line order, not sorted by frame.
      options.actions.push_back(ParseAction(option, value()));
    } else if (option == "--log-level") {
      const std::string& level = value();
      if (level == "error") {
        options.logLevel = LogLevel::Error;
      } else if (level == "warn") {
        options.logLevel = LogLevel::Warn;
      } else if (level == "info") {
        options.logLevel = LogLevel::Info;
      } else if (level == "debug") {
        options.logLevel = LogLevel::Debug;
      } else {
        throw OptionError(option, "unknown level \"" + level + "\" (error, warn, info, debug)");
      }
    } else if (option == "--quit-timeout") {
      // ParseSeconds refuses 0, so the stop can't be given an empty or unlimited wait.
      options.quitTimeout = ParseSeconds(option, value());
    } else if (option == "--dialog") {
      const std::string& mode = value();
      if (mode == "fail") {
        options.dialog = DialogMode::Fail;
      } else if (mode == "first") {
        options.dialog = DialogMode::First;
      } else if (mode == "script") {
        options.dialog = DialogMode::Script;
      } else {
        throw OptionError(option, "unknown mode \"" + mode + "\" (fail, first, script)");
      }
    } else if (option == "--answer") {
      // The order matters: the first matching rule answers, so a rule with a TEXT must come before
      // a general one for the same window.
      options.answers.push_back(ParseDialogRule(option, value()));
    } else if (option == "--video-frames") {
      const std::string& text = value();
      // 0 is a valid value here and means the video is finished at once, which is why ParseCount
      // doesn't fit.
      const auto frames = ParseNumber<uint64_t>(text);
      if (!frames || *frames > 100000) {
        throw OptionError(option, "expected frames from 0 to 100000, got \"" + text + "\"");
      }
      options.videoFrames = *frames;
    } else if (option == "--network-state") {
      const std::string& text = value();
      // Comparing whole texts leaves exactly one digit, so the subtraction below gives 0, 1 or 2.
      // "02" and an empty value are refused.
      if (text != "0" && text != "1" && text != "2") {
        throw OptionError(option, "expected 0, 1 or 2, got \"" + text + "\"");
      }
      options.networkState = text[0] - '0';
    } else if (option == "--ad-video") {
      const std::string& text = value();
      // The result is empty for a word the ad script parser doesn't know.
      const auto script = platform::ads::ParseAdVideoScript(text);
      if (!script)
        throw OptionError(option, "expected watch, close or no-fill, got \"" + text + "\"");
      options.adVideo = *script;
    } else if (option == "--social-logins") {
      const std::string& text = value();
      if (text != "none" && text != "local")
        throw OptionError(option, "expected none or local, got \"" + text + "\"");
      options.localSocialLogins = text == "local";
    } else if (option == "--show-screen") {
      options.showScreen = true;
    } else if (option == "--screen-size") {
      // The tie assigns both members from the returned pair, width first.
      std::tie(options.screenWidth, options.screenHeight) = ParseScreenSize(option, value());
    } else if (option == "--safe-area") {
      const auto insets = ParseSafeArea(option, value());
      options.safeAreaLeft = insets[0];
      options.safeAreaRight = insets[1];
      options.safeAreaTop = insets[2];
      options.safeAreaBottom = insets[3];
    } else {
      throw OptionError(option, "unknown option");
    }
  }
  // Checked after the loop because --screen-size may come before or after --safe-area, or not at
  // all. At least one pixel must remain each way: on a width of 1920, insets of 1000 and 919 pass,
  // while 1000 and 920 are refused. The error names --safe-area even when a small --screen-size is
  // what left no room.
  if (options.safeAreaLeft + options.safeAreaRight >= options.screenWidth ||
      options.safeAreaTop + options.safeAreaBottom >= options.screenHeight) {
    throw OptionError("--safe-area", "the insets leave no area on the screen");
  }
  return options;
}

}  // namespace apps
