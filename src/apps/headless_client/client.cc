#include "apps/headless_client/client.h"

#include "apps/headless_client/bank_scenario.h"
#include "apps/headless_client/ca_file.h"
#include "apps/headless_client/client_settings_file.h"
#include "apps/headless_client/config_file.h"
#include "apps/headless_client/console_views.h"
#include "apps/headless_client/crafting_scenario.h"
#include "apps/headless_client/data_folder.h"
#include "apps/headless_client/download_progress_lines.h"
#include "apps/headless_client/economy_scenario.h"
#include "apps/headless_client/force_login_file.h"
#include "apps/headless_client/hud_scenario.h"
#include "apps/headless_client/inventory_scenario.h"
#include "apps/headless_client/map_scenario.h"
#ifdef GAMECLIENT_DEVELOPER_BUILD
#include "apps/headless_client/admin_scenario.h"
#endif
#include "apps/headless_client/model_scenario.h"
#include "apps/headless_client/quest_screens_scenario.h"
#include "apps/headless_client/quests_scenario.h"
#include "apps/headless_client/raid_scenario.h"
#include "apps/headless_client/scripted_player.h"
#include "apps/headless_client/scripted_steps.h"
#include "apps/headless_client/settings_scenario.h"
#include "apps/headless_client/signals.h"
#include "apps/headless_client/social_scenario.h"
#include "apps/headless_client/social_screens_scenario.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "apps/local_server/http_server.h"
#include "apps/local_server/world_store.h"
#include "base/exceptions.h"
#include "base/file_writer.h"
#include "base/thread_pool.h"
#include "base/thread_pool_executor.h"
#include "base/type_name.h"
#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "core/models/settings/client_version.h"
#include "game/apps/engine_backend.h"
#include "game/apps/game_app.h"
#include "game/apps/local_social_logins.h"
#include "game/apps/plugin_services.h"
#include "game/apps/start_scene.h"
#include "game/models/common/localization/localization.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/signature_seed_provider.h"
#include "game/views/common/bundles/bundle_service.h"
#include "game/views/common/configs.h"
#include "logging/engine_logger.h"
#include "logging/log_manager.h"
#include "platform/ads/local_ad_network.h"
#include "platform/engine/application.h"
#include "platform/engine/host.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"
#include "platform/engine/screen_text.h"
#include "platform/helpdesk/http_help_desk_sdk.h"
#include "platform/http/http_client.h"

namespace apps {
namespace {

std::atomic<uint64_t> frameNumber{0};
std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

logging::ILog& HeadlessClientLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("HeadlessClient");
  return log;
}

// The local server's world, in the client's data folder.
constexpr const char* kLocalWorldFileName = "local-server-world.json";

// Called on every thread that logs.
std::string FrameInfo() { return std::to_string(frameNumber.load(std::memory_order_relaxed)); }

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", seconds);
  return text;
}

void SetLogLevel(LogLevel level) {
  using logging::LogManager;
  LogManager::IsErrorEnabled = true;
  LogManager::IsWarnEnabled = level >= LogLevel::Warn;
  LogManager::IsInfoEnabled = level >= LogLevel::Info;
  LogManager::IsDebugEnabled = level >= LogLevel::Debug;
}

// Whether the signed-in player's model is there; false while another thread holds the model.
bool HoldsSignedInPlayer() {
  auto models = core::App::Get<core::IGuardService<game::IGameplayModelReadonly>>();
  if (!models) return false;
  auto guard = models->TryRead();
  return guard.Acquired() && guard.Model()->HasUser();
}

// The player's current scene as the status line and the log name it.
struct LoadedScene {
  std::string status;   // type name and id, object count, timed states
  std::string objects;  // each object's id and type name, in the scene's order
};

// The player's current scene once the model holds it as the scene that opened (its file; the map
// when the hero is on the map) and is normalized to the sign-in's server time; none before, and
// none while another thread holds the model.
std::optional<LoadedScene> CurrentScene(const std::string& openedScene) {
  auto models = core::App::Get<core::IGuardService<game::IGameplayModelReadonly>>();
  if (!models) return std::nullopt;
  auto guard = models->TryRead();
  if (!guard.Acquired() || !guard.Model()->HasUser()) return std::nullopt;
  const game::ISpUserWrapperReadonly& user = guard.Model()->User();
  const game::IUserNormalizationWrapperReadonly* normalization = user.Normalization();
  const game::ISpScenesWrapperReadonly* scenes = user.Scenes();
  // The scene counts once the model has been normalized at least to the sign-in's server time,
  // so the timed states stored in the past have been replayed.
  if (!normalization || !scenes || normalization->Time() < user.SignInServerTime()) {
    return std::nullopt;
  }
  const game::ISpSceneWrapperReadonly* scene = scenes->Current();
  const game::Scene::Objects* objects = scene ? scene->Objects() : nullptr;
  if (!objects) return std::nullopt;
  const std::string fileId = scene->FileId();
  if (fileId != openedScene && !(fileId.empty() && openedScene == "MapScene")) return std::nullopt;
  LoadedScene loaded;
  size_t timed = 0;
  for (const auto& [id, object] : *objects) {
    if (object->StateInfo && object->StateInfo->NextState) ++timed;
    if (!loaded.objects.empty()) loaded.objects += ", ";
    loaded.objects += std::to_string(id) + " " + game::ToString(object->TypeId);
  }
  loaded.status = "scene " + game::ToString(scene->TypeId()) + " " + std::to_string(scene->Id()) +
                  ", " + std::to_string(objects->size()) + " objects, " + std::to_string(timed) +
                  " with a timed state";
  return loaded;
}

// The line that says why `until` was not reached (none for the loop target), ending in a newline;
// `missed` is the road's own reason, when it gave one.
std::string UntilMissedLine(UntilTarget until, const std::string& missed) {
  const char* option = nullptr;
  const char* ended = nullptr;
  switch (until) {
    case UntilTarget::Loaded:
      option = "loaded";
      ended = "the run ended before the first scene was requested";
      break;
    case UntilTarget::SignedIn:
      option = "signed-in";
      ended = "the run ended before the sign-in";
      break;
    case UntilTarget::SceneLoaded:
      option = "scene-loaded";
      ended = "the run ended before the current scene was loaded";
      break;
    case UntilTarget::ModelSynced:
      option = "model-synced";
      ended = "the run ended before the model was synced";
      break;
    case UntilTarget::Economy:
      option = "economy";
      ended = "the run ended before the economy scenario began";
      break;
    case UntilTarget::Social:
      option = "social";
      ended = "the run ended before the social scenario began";
      break;
    case UntilTarget::Quests:
      option = "quests";
      ended = "the run ended before the quests scenario began";
      break;
    case UntilTarget::Inventory:
      option = "inventory";
      ended = "the run ended before the inventory scenario began";
      break;
    case UntilTarget::Crafting:
      option = "crafting";
      ended = "the run ended before the crafting scenario began";
      break;
    case UntilTarget::Map:
      option = "map";
      ended = "the run ended before the map scenario began";
      break;
    case UntilTarget::Admin:
      option = "admin";
      ended = "the run ended before the admin scenario began";
      break;
    case UntilTarget::Hud:
      option = "hud";
      ended = "the run ended before the hud scenario began";
      break;
    case UntilTarget::Settings:
      option = "settings";
      ended = "the run ended before the settings scenario began";
      break;
    case UntilTarget::QuestScreens:
      option = "quest-screens";
      ended = "the run ended before the quest screens scenario began";
      break;
    case UntilTarget::SocialScreens:
      option = "social-screens";
      ended = "the run ended before the social screens scenario began";
      break;
    case UntilTarget::Bank:
      option = "bank";
      ended = "the run ended before the bank scenario began";
      break;
    case UntilTarget::Raid:
      option = "raid";
      ended = "the run ended before the raid scenario began";
      break;
    case UntilTarget::None:
    case UntilTarget::Loop:
      return {};
  }
  return std::string("headless-client: --until ") + option + ": " +
         (missed.empty() ? std::string(ended) : missed) + "\n";
}

// The embedded defaults with the options' addresses: one login server entry, the current one.
std::shared_ptr<game::Configs> MakeConfigs(const ClientOptions& options,
                                           const std::string& authUrl) {
  auto configs = platform::engine::CreateInstance<game::Configs>();
  configs->BuildConfig.AppId = core::AppId::Velmora;
  configs->BuildConfig.ClientType = core::ClientType::Mobile;
  configs->BuildConfig.UpdateUrlAndroid = options.updateUrl;
  configs->LoginServers.AuthUrls[0] = authUrl;
  configs->LoginServers.BundleServiceUrls[0] = options.bundlesUrl;
  configs->LoginServers.ServerGroups[0] = options.serverGroup;
  configs->LoginServers.CurrentIndex = 0;
  return configs;
}

}  // namespace

void NoteProcessStart() { processStart = std::chrono::steady_clock::now(); }

int RunClient(const ClientOptions& options, ConsoleOutput& output) {
  const std::filesystem::path dataDir =
      options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  // The files the options name, or the data folder holds, are read before anything is made: a
  // bad one is a bad command line. Their values are never printed or logged.
  std::optional<platform::http::HttpClientOptions> httpOptions;
  if (!options.caFile.empty()) {
    try {
      httpOptions = HttpClientOptionsFor(options);
    } catch (const ConfigFileError& error) {
      std::cerr << "headless-client: --ca-file: " << error.what() << "\n";
      return kExitUsage;
    }
  }
  const bool settingsGiven = !options.clientSettingsFile.empty();
  const std::filesystem::path settingsPath = settingsGiven
                                                 ? std::filesystem::path(options.clientSettingsFile)
                                                 : dataDir / kClientSettingsFileName;
  std::optional<ClientSettingsRecords> settings;
  std::error_code statusError;
  if (settingsGiven || std::filesystem::symlink_status(settingsPath, statusError).type() !=
                           std::filesystem::file_type::not_found) {
    try {
      settings = ReadClientSettingsFile(settingsPath);
    } catch (const ConfigFileError& error) {
      std::cerr << "headless-client: " << (settingsGiven ? "--client-settings" : "client settings")
                << ": " << error.what() << "\n";
      return kExitUsage;
    }
  }
  const bool resourcesGiven = !options.resourcesDir.empty();
  const std::filesystem::path resourcesDir = resourcesGiven
                                                 ? std::filesystem::path(options.resourcesDir)
                                                 : std::filesystem::path(DefaultResourcesDir());
  if (resourcesGiven && !std::filesystem::is_directory(resourcesDir, statusError)) {
    std::cerr << "headless-client: --resources: no folder " << resourcesDir.string() << "\n";
    return kExitUsage;
  }
  // The process's client takes its options once, before its first use; without --ca-file it
  // keeps the defaults (and runs in one process may share it).
  if (httpOptions) platform::http::HttpClient::ConfigureShared(std::move(*httpOptions));

  // Held until the run ends: one client at a time writes the folder's world and device state.
  std::string dataProblem;
  std::optional<DataFolderLock> dataHold = [&]() -> std::optional<DataFolderLock> {
    try {
      PrepareDataFolder(dataDir);
      return DataFolderLock::TryAcquire(dataDir);
    } catch (...) {
      dataProblem = base::ExceptionMessage(std::current_exception());
      return std::nullopt;
    }
  }();
  if (!dataProblem.empty()) {
    std::cerr << "headless-client: --data-dir: " << dataProblem << "\n";
    return kExitInternalFailure;
  }
  if (!dataHold) {
    std::cerr << "headless-client: the data folder " << dataDir.string()
              << " is in use by another client\n";
    return kExitDataFolderInUse;
  }

  // The default manager turns every level on: the client's level goes after it.
  logging::LogManager::TryInitializeDefault();
  SetLogLevel(options.logLevel);
  logging::EngineLogger::EngineDebugLogEnabled = true;
  logging::EngineLogger::FrameInfoProvider = &FrameInfo;

  platform::engine::HostOptions hostOptions;
  hostOptions.applicationVersion = options.appVersion;
  hostOptions.persistentDataPath = dataDir;
  hostOptions.resourcesPath = resourcesDir;
  hostOptions.timing = options.fixedStep ? platform::engine::HostOptions::Timing::FixedStep
                                         : platform::engine::HostOptions::Timing::RealTime;
  platform::engine::Host host(hostOptions);
  // The language every other one falls back to: without its texts the dialogs have no buttons and
  // the loading screen no words, so the start stops here, naming the file.
  try {
    game::Localization::ReadDefaultLanguageFile();
  } catch (const std::exception& e) {
    std::cerr << "headless-client: the application cannot start: " << e.what() << " (resources "
              << resourcesDir.string() << ")\n";
    return kExitStartFailed;
  }
  platform::engine::Application::SetInternetReachability(options.networkState);
  platform::ads::LocalAdNetwork::SetDefaultScript(options.adVideo);
  platform::engine::Screen::SetSize(options.screenWidth, options.screenHeight);
  platform::engine::Screen::SetSafeAreaInsets(
      {options.safeAreaLeft, options.safeAreaRight, options.safeAreaTop, options.safeAreaBottom});
  // The dump of the first frame, then of each frame that changed it.
  std::string shownScreen;
  base::MulticastEvent<>::Subscription screenShown;
  if (options.showScreen) {
    screenShown = host.FrameEnded.SubscribeScoped([&] {
      std::string screen = platform::engine::ScreenText::Dump(host);
      if (screen == shownScreen) return;
      shownScreen = std::move(screen);
      output.Block(shownScreen);
    });
  }

  // Without a server address the client serves its own, on this machine, until the run ends.
  std::unique_ptr<local_server::WorldStore> localWorld;
  // The stand-in's bundle set, written on the pool as the world is.
  const auto localCdnWriter = base::FileWriter::Create(base::ProcessExecutor());
  std::unique_ptr<local_server::HttpServer> localServer;
  std::string authUrl = options.authUrl;
  if (authUrl.empty()) {
    // A world that is gone would be made anew, and the device's records would name an account it
    // does not hold: every sign-in would fail. The user decides which of the two to keep.
    const std::filesystem::path worldFile = dataDir / kLocalWorldFileName;
    const std::vector<std::filesystem::path> loginRecords = LoginRecordsIn(dataDir);
    if (!loginRecords.empty() && std::filesystem::symlink_status(worldFile, statusError).type() ==
                                     std::filesystem::file_type::not_found) {
      std::string records;
      for (const std::filesystem::path& record : loginRecords) {
        records += (records.empty() ? "" : " and ") + record.string();
      }
      std::cerr << "headless-client: the local server's world " + worldFile.string() +
                       " is gone, but the device's login records remain (" + records +
                       "): restore the world file, or remove the login records to sign in as a "
                       "new guest\n";
      return kExitStartFailed;
    }
    try {
      // The stand-in's writes go to the disk on the pool: the frames never wait for them.
      localWorld = std::make_unique<local_server::WorldStore>(worldFile, base::ProcessExecutor());
      // The client's own stand-in is a development server: it takes the development host's
      // purchases, which need no store.
      localWorld->ChangeLater([](local_server::World& world) { world.IsDevServer = true; });
      // The stand-in of the servers signs with the client's pre-seeds, as the real ones do.
      local_server::HttpServer::Seeds seeds{
          std::string(game::SignatureSeedSettings::kDefaultRequestPreSeed),
          std::string(game::SignatureSeedSettings::kDefaultResponsePreSeed)};
      if (settings && settings->signatureSeeds) {
        seeds = {settings->signatureSeeds->RequestPreSeed,
                 settings->signatureSeeds->ResponsePreSeed};
      }
      localServer = std::make_unique<local_server::HttpServer>(*localWorld, std::move(seeds));
      localServer->ServeCdn(std::make_shared<local_server::Cdn>(dataDir, localCdnWriter));
      localServer->ServeHelpDesk();
      localServer->KeepHelpDeskUploadsIn(dataDir / local_server::kHelpDeskUploadFolderName);
      localServer->Start();
    } catch (...) {
      std::cerr << "headless-client: the local server did not start: "
                << base::DescribeException(std::current_exception()) << "\n";
      return kExitStartFailed;
    }
    authUrl = localServer->AuthUrl();
  }
  auto configs = MakeConfigs(options, authUrl);
#ifdef GAMECLIENT_DEVELOPER_BUILD
  std::string problem;
  if (auto login = ReadForceLoginFile(dataDir / "force-login", problem)) {
    configs->ForceLogin = std::move(*login);
    output.Status("forced login configured");
  } else if (std::filesystem::exists(dataDir / "force-login")) {
    output.Status(problem);
  }
#endif
  platform::engine::Resources::Add<game::Configs>("Config/Configs", std::move(configs));

  std::atomic<uint64_t> startFrame{0};
  std::atomic<int> registeredServices{0};
  game::EngineBackend::Refs refs;
  // The help desk named, else the embedded local server's; with a named server the asset's own.
  std::optional<std::string> helpDeskUrl;
  if (!options.helpDeskUrl.empty()) {
    helpDeskUrl = options.helpDeskUrl;
  } else if (localServer) {
    helpDeskUrl = localServer->HelpDeskUrl();
  }
  refs.helpDeskSdk = std::make_shared<platform::helpdesk::HttpHelpDeskSdk>(
      platform::http::HttpClient::Shared(), dataDir, std::move(helpDeskUrl));
  if (options.localSocialLogins) game::UseLocalSocialLogins(dataDir, refs);
  const game::StartScene startScene = game::BuildStartScene(host, refs);
  const auto& object = startScene.app;
  refs.quitTimeout = std::chrono::milliseconds(static_cast<int64_t>(options.quitTimeout * 1000));
  refs.onQuitTimeout = [] {
    std::cerr << "headless-client: the services did not stop within --quit-timeout\n";
    std::cerr.flush();
    std::fflush(stdout);
    _exit(kExitQuitWatchdog);
  };
  // Game servers over plain http only where the authentication server is on this machine
  // (the options allow http to loopback addresses only).
  refs.allowInsecureGameServers = authUrl.rfind("http://", 0) == 0;
  if (settings) {
    refs.signatureSeeds = settings->signatureSeeds;
    refs.trustedCertificates = settings->trustedCertificates;
    refs.connectivityCheck = settings->connectivityCheck;
  }
  // The request analytics probe only hosts the user named: the file's address, else the
  // embedded stand-in's; with neither the probe is skipped.
  if (!refs.connectivityCheck && localServer) {
    auto check = std::make_shared<game::ConnectivityCheckSettings>();
    check->Url = localServer->ConnectivityCheckUrl();
    refs.connectivityCheck = std::move(check);
  }
  // Tells the views of each start's beginning, once they are there.
  std::atomic<ConsoleViews*> startViews{nullptr};
  refs.onAppCreated = [&](game::GameApp& app) {
    app.OnRegistering.Subscribe([&] {
      if (ConsoleViews* views = startViews.load()) views->StartBegan();
      registeredServices = 0;
      startFrame = host.FrameCount();
    });
    app.OnServiceRegistered.Subscribe(
        [&](const std::shared_ptr<core::IService>&) { ++registeredServices; });
    app.OnInitialized.Subscribe([&] {
      output.Status("started in " + std::to_string(host.FrameCount() - startFrame.load()) +
                    " frames, " + std::to_string(registeredServices.load()) + " services");
    });
    app.OnUninitialized.Subscribe([&] { output.Status("stopped"); });
  };

  output.Status("version " + options.appVersion + " (" +
                std::to_string(core::ClientVersion::ToInt(options.appVersion)) + "), data " +
                dataDir.string() + ", 30 fps, " + (options.fixedStep ? "fixed step" : "real time"));
  if (localServer) output.Status("local server at " + authUrl);
  if (settings) output.Status("client settings from " + settingsPath.string());
  DownloadProgressLines downloadLines(output);
  auto bundleDownloadEvents = platform::engine::BundleDownloadRequest::Events.SubscribeScoped(
      [&downloadLines](const platform::engine::DownloadEvent& event) { downloadLines.On(event); });
  auto fileDownloadEvents = platform::engine::FileDownload::Events.SubscribeScoped(
      [&downloadLines](const platform::engine::DownloadEvent& event) { downloadLines.On(event); });
  ConsoleViews::Settings viewSettings;
  viewSettings.mode = options.dialog;
  viewSettings.rules = options.answers;
  viewSettings.videoFrames = options.videoFrames;
  viewSettings.processStart = processStart;
  ConsoleViews views(output, std::move(viewSettings), host);
  startViews = &views;
  auto backend = object->AddComponent<game::EngineBackend>(std::move(refs));

  bool untilReached = false;
  // Each start's answers to what its loading road opened, once its first scene is there.
  std::optional<ScriptedPlayer> start;
  bool startDone = false;
  std::string startProblem;
  // Once the scene is there and the start is answered, for model-synced and economy.
  std::optional<ScriptedPlayer> scenario;
  std::string untilMissed;  // why the target cannot be reached any more
  size_t urlsShown = 0;
  double pausedSeconds = 0.0;
  std::optional<float> nextDelta;  // the first fixed-step frame after a pause
  const auto wallStart = std::chrono::steady_clock::now();

  auto pause = [&](std::optional<double> seconds) {
    output.Status("paused at frame " + std::to_string(host.FrameCount()));
    host.Pause();
    const auto begin = std::chrono::steady_clock::now();
    if (!options.fixedStep) {
      // Polls every 50 ms: a quit or resume signal ends the pause.
      while (!SignalFlags::quit.load() && !SignalFlags::resume.exchange(false)) {
        const auto waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin);
        if (seconds && waited.count() >= *seconds) break;
        host.Clock().SleepUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
      }
    }
    const double length =
        options.fixedStep && seconds
            ? *seconds
            : std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    host.Resume();
    pausedSeconds += length;
    if (options.fixedStep) nextDelta = static_cast<float>(length);
    output.Status("resumed after " + Seconds(length) + " s");
  };

  while (!host.Finished()) {
    const uint64_t frame = host.FrameCount();
    frameNumber = frame;
    if (SignalFlags::quit.exchange(false)) host.RequestQuit();
    if (SignalFlags::restart.exchange(false)) {
      output.Status("restart requested at frame " + std::to_string(frame));
      backend->RequestRestart();
    }
    if (SignalFlags::pause.exchange(false) && !host.QuitRequested()) pause(std::nullopt);
    for (const auto& action : options.actions) {
      if (action.frame != frame || host.QuitRequested()) continue;
      switch (action.kind) {
        case ScriptedAction::Kind::Restart:
          output.Status("restart requested at frame " + std::to_string(frame));
          backend->RequestRestart();
          break;
        case ScriptedAction::Kind::Pause:
          pause(action.pauseSeconds);
          break;
        case ScriptedAction::Kind::Quit:
          host.RequestQuit();
          break;
      }
    }
    const bool looping = backend->App() && backend->App()->State() == core::AppUpdateState::Loop;
    // Addresses the game opened (the update page, a policy): the engine records them.
    const std::vector<std::string> urls = platform::engine::Application::OpenedUrls();
    for (; urlsShown < urls.size(); ++urlsShown) output.Status("opened " + urls[urlsShown]);
    if (!views.Problem().empty() && untilMissed.empty()) {
      // A dialog the policy cannot answer: the road cannot go on.
      untilMissed = views.Problem();
      host.RequestQuit();
    }
    if (!views.FirstSceneOpened()) {
      start.reset();
      startDone = false;
    } else if (!startDone && !host.QuitRequested()) {
      // The hud scenario chooses the hero in the selection itself.
      if (!start) start.emplace(MakeStartPlayer(output, options.until != UntilTarget::Hud));
      switch (start->Turn()) {
        case ScriptedPlayer::Outcome::Running:
          break;
        case ScriptedPlayer::Outcome::Reached:
          startDone = true;
          break;
        case ScriptedPlayer::Outcome::Failed:
          startProblem = start->Problem();
          if (untilMissed.empty()) untilMissed = startProblem;
          host.RequestQuit();
          break;
      }
    }
    if (!untilReached && !host.QuitRequested() && looping) {
      // The loading screen drives the road from each start: its sign-in, then its first scene.
      switch (options.until) {
        case UntilTarget::SignedIn:
          if (HoldsSignedInPlayer()) {
            untilReached = true;
            host.RequestQuit();
          }
          break;
        case UntilTarget::Loaded:
          if (views.Loaded()) {
            untilReached = true;
            host.RequestQuit();
          }
          break;
        case UntilTarget::SceneLoaded:
        case UntilTarget::ModelSynced:
        case UntilTarget::Economy:
        case UntilTarget::Social:
        case UntilTarget::Quests:
        case UntilTarget::Inventory:
        case UntilTarget::Crafting:
        case UntilTarget::Map:
        case UntilTarget::Admin:
        case UntilTarget::Hud:
        case UntilTarget::Settings:
        case UntilTarget::QuestScreens:
        case UntilTarget::SocialScreens:
        case UntilTarget::Bank:
        case UntilTarget::Raid:
          if (!scenario && startDone) {
            if (std::optional<LoadedScene> scene = CurrentScene(views.OpenedScene())) {
              output.Status(scene->status);
              HeadlessClientLog().Info("Scene objects: " + scene->objects);
              if (options.until == UntilTarget::SceneLoaded) {
                untilReached = true;
                host.RequestQuit();
              } else if (options.until == UntilTarget::Economy) {
                scenario.emplace(MakeEconomyScenario(output));
              } else if (options.until == UntilTarget::Social) {
                scenario.emplace(MakeSocialScenario(output));
              } else if (options.until == UntilTarget::Quests) {
                scenario.emplace(MakeQuestsScenario(output));
              } else if (options.until == UntilTarget::Inventory) {
                scenario.emplace(MakeInventoryScenario(output));
              } else if (options.until == UntilTarget::Crafting) {
                scenario.emplace(MakeCraftingScenario(output));
              } else if (options.until == UntilTarget::Map) {
                scenario.emplace(MakeMapScenario(output));
#ifdef GAMECLIENT_DEVELOPER_BUILD
              } else if (options.until == UntilTarget::Admin) {
                // The force-login form's account: the local server's second one.
                scenario.emplace(
                    MakeAdminScenario(output, [&localWorld]() -> std::optional<AdminAccount> {
                      if (!localWorld) return std::nullopt;
                      return localWorld->Change([](local_server::World& world) {
                        const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::system_clock::now().time_since_epoch())
                                                .count();
                        const local_server::Account& second = world.SecondAccount(now);
                        return AdminAccount{second.Id, second.AuthKey, world.ClusterOf(second).Id};
                      });
                    }));
#endif
              } else if (options.until == UntilTarget::Hud) {
                scenario.emplace(MakeHudScenario(output));
              } else if (options.until == UntilTarget::Settings) {
                scenario.emplace(MakeSettingsScenario(output, options.localSocialLogins));
              } else if (options.until == UntilTarget::QuestScreens) {
                scenario.emplace(MakeQuestScreensScenario(output));
              } else if (options.until == UntilTarget::SocialScreens) {
                scenario.emplace(MakeSocialScreensScenario(output));
              } else if (options.until == UntilTarget::Bank) {
                scenario.emplace(MakeBankScenario(output));
              } else if (options.until == UntilTarget::Raid) {
                scenario.emplace(MakeRaidScenario(output));
              } else {
                scenario.emplace(MakeModelScenario(output));
              }
            }
          }
          break;
        case UntilTarget::Loop:
          untilReached = true;
          host.RequestQuit();
          break;
        case UntilTarget::None:
          break;
      }
    }
    // After a restart the scenario waits until the start's steps are done again.
    if (scenario && startDone && !untilReached && !host.QuitRequested()) {
      switch (scenario->Turn()) {
        case ScriptedPlayer::Outcome::Running:
          break;
        case ScriptedPlayer::Outcome::Reached:
          untilReached = true;
          host.RequestQuit();
          break;
        case ScriptedPlayer::Outcome::Failed:
          untilMissed = scenario->Problem();
          host.RequestQuit();
          break;
      }
    }
    if (options.frames && frame + 1 >= *options.frames) host.RequestQuit();
    if (options.runTime) {
      const double elapsed =
          options.fixedStep
              ? host.TimeSinceStart()
              : std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
      if (elapsed >= *options.runTime) host.RequestQuit();
    }
    // Simulated frames take no time, but a start or stop chain and the loading road wait for
    // work on the pool's threads and the servers: while one runs, a fixed-step frame gives them a
    // millisecond first.
    // So does the scene-loaded target while the model is brought forward on the user's thread.
    // So does the start while it answers what the loading road opened.
    const bool awaitingModel =
        (views.FirstSceneOpened() && !startDone) ||
        (!untilReached && !scenario && views.FirstSceneOpened() &&
         (options.until == UntilTarget::SceneLoaded || options.until == UntilTarget::ModelSynced ||
          options.until == UntilTarget::Economy || options.until == UntilTarget::Social ||
          options.until == UntilTarget::Quests || options.until == UntilTarget::Inventory ||
          options.until == UntilTarget::Crafting || options.until == UntilTarget::Map ||
          options.until == UntilTarget::Admin || options.until == UntilTarget::Hud ||
          options.until == UntilTarget::Settings || options.until == UntilTarget::QuestScreens ||
          options.until == UntilTarget::SocialScreens || options.until == UntilTarget::Bank ||
          options.until == UntilTarget::Raid));
    if (options.fixedStep && backend->App() &&
        (backend->App()->State() != core::AppUpdateState::Loop || !views.FirstSceneOpened() ||
         awaitingModel)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (nextDelta) {
      host.RunFrame(*std::exchange(nextDelta, std::nullopt));
    } else {
      host.RunFrame();
    }
  }
  frameNumber = host.FrameCount();

  int code = kExitOk;
  if (backend->StartFailed()) {
    code = kExitStartFailed;
  } else if (options.until == UntilTarget::None && !startProblem.empty()) {
    code = kExitUntilMissed;
    std::cerr << "headless-client: the start: " + startProblem + "\n";
  } else if (options.until == UntilTarget::None && !views.Problem().empty()) {
    code = kExitUntilMissed;
    // One write per line: the services' threads may still be logging to the same stream.
    std::cerr << "headless-client: --dialog fail: " + views.Problem() + "\n";
  } else if (options.until != UntilTarget::None && !untilReached) {
    code = kExitUntilMissed;
    // A run that ends mid-scenario names the step under way.
    if (untilMissed.empty() && scenario) untilMissed = scenario->Problem();
    std::cerr << UntilMissedLine(options.until, untilMissed);
  }
  const double runSeconds =
      options.fixedStep
          ? host.TimeSinceStart()
          : std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  output.Status("quit after " + std::to_string(host.FrameCount()) + " frames, " +
                Seconds(runSeconds) + " s, exit " + std::to_string(code));
  // Requests still under way at the stop (the authentication server's are never aborted) end
  // here, and their completions run on the pool's workers while what they reach is alive:
  // never racing the process's exit. A bounded wait: this is real I/O.
  const auto ioDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (platform::http::HttpClient::Shared().ActiveTransfers() > 0 &&
         std::chrono::steady_clock::now() < ioDeadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  base::ThreadPool::Shared().Shutdown();
  // The writes queued for the stored records and the stand-in's world, on the disk before the
  // data folder is let go.
  base::FileWriter::Shared()->Flush();
  localCdnWriter->Flush();
  if (localWorld) {
    try {
      localWorld->Flush();
    } catch (...) {
      std::cerr << "headless-client: the local server's world was not kept: " +
                       base::DescribeException(std::current_exception()) + "\n";
    }
  }
  return code;
}

}  // namespace apps
