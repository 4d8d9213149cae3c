#include "support/signed_in_assembly.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/date_time.h"
#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "core/models/timers/timer_schedule.h"
#include "core/view_models/navigation/window_service.h"
#include "game/apps/local_social_logins.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/commands/sign_in_dto.h"
#include "game/models/network/signature_seed_provider.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/views/common/configs.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/host.h"
#include "platform/helpdesk/http_help_desk_sdk.h"
#include "platform/http/http_client.h"
#include "support/app_assembly.h"
#include "support/help_desk_push_relay.h"
#include "support/loopback_help_desk_server.h"

namespace game::test {
namespace {

// The methods the player's session sends that the local server answers by its rules: the scene,
// crafting, inventory, hero and transport commands, the map moves, and the user thread's own
// requests.
constexpr const char* kAssemblyRoutedMethods[] = {
    "Scene.NameChest",
    "Scene.OpenTreasure",
    "Scene.SeeProducts",
    "Scene.UseBed",
    "Scene.BuildFacadePart",
    "Scene.MoveFurniture",
    "Scene.RemoveObject",
    "Scene.UpgradeObject",
    "Scene.UpgradeObjectWithCrystals",
    "Scene.Admin.AddObject",
    "Scene.Admin.SwitchScene",
    "Scene.UsePortal",
    "Crafting.SelectRecipe",
    "Inventory.ApplyBlueprint",
    "Inventory.ApplyTreasureMap",
    "Inventory.PlaceItem",
    "Inventory.RemoveItem",
    "Hero.ChangeName",
    "Hero.ChangeAppearance",
    "Hero.Revive",
    "Skills.RepairItemWithResources",
    "Skills.RepairItemWithToolbox",
    "Transport.Charge",
    "Transport.Mount",
    "Transport.Dismount",
    "MapManager.MoveToScene",
    "MapManager.MoveFast",
    "MapManager.CancelMovement",
    "MapManager.MoveInScene",
    "MapManager.MoveOutScene",
    "Raids.RaidUser",
    "Raids.StartPvpChestOpen",
    "Raids.StopPvpChestOpen",
    "Raids.BoostPvpChestOpen",
    "Factions.GiveQuest",
    "AdventureQuests.ClaimTaskReward",
    "AdventureQuests.ClaimTotalReward",
    "GetMapBlocks",
    "GetMapSize",
    "AutoRefresh",
    "ConfirmActivity",
    "DailyUpdates.Process",
};

// One step of the stand-in's time grid: the user thread ticks at this period.
constexpr std::chrono::milliseconds kAssemblyTick{100};

std::shared_ptr<Configs> AssemblyConfigs(const std::string& authUrl) {
  auto configs = platform::engine::CreateInstance<Configs>();
  configs->BuildConfig.AppId = core::AppId::Velmora;
  configs->BuildConfig.ClientType = core::ClientType::Mobile;
  configs->LoginServers.AuthUrls[0] = authUrl;
  configs->LoginServers.CurrentIndex = 0;
  return configs;
}

}  // namespace

// The client's open long polls: counted from the building of their request to their reply or
// failure, on whichever thread raises the events.
struct SignedInAssembly::PollWatch {
  explicit PollWatch(std::shared_ptr<IAutoRefresh> service) : autoRefresh(std::move(service)) {
    started = autoRefresh->OnStarting.SubscribeScoped([open = open](auto&&...) { ++*open; });
    succeeded = autoRefresh->OnSucceed.SubscribeScoped([open = open](auto&&...) { --*open; });
    failed = autoRefresh->OnError.SubscribeScoped([open = open](auto&&...) { --*open; });
  }

  std::shared_ptr<IAutoRefresh> autoRefresh;  // first: outlives the subscriptions
  std::shared_ptr<std::atomic<int32_t>> open = std::make_shared<std::atomic<int32_t>>(0);
  decltype(autoRefresh->OnStarting)::Subscription started;
  decltype(autoRefresh->OnSucceed)::Subscription succeeded;
  decltype(autoRefresh->OnError)::Subscription failed;
};

SignedInAssembly::SignedInAssembly() : SignedInAssembly(Options{}) {}

SignedInAssembly::SignedInAssembly(const Options& options) {
  auth.SetSegmentAddress(game.SegmentAddress());
  for (const char* method : kAssemblyRoutedMethods) game.Route(method);
  EngineBackend::Refs refs;
  refs.allowInsecureGameServers = true;
  refs.signatureSeeds = test_support::LoopbackGameServer::ClientSeedSettings();
  if (options.helpDesk) {
    helpDesk = std::make_unique<test_support::LoopbackHelpDeskServer>(
        auth.Server(), auth.World(),
        options.push ? test_support::HelpDeskPushesTo(options.push, options.pushToken) : nullptr);
    platform::http::HttpClientOptions http;
    http.noProxy = true;
    _helpDeskHttp = std::make_unique<platform::http::HttpClient>(http);
    // Delivered through the engine host as the SDK does by itself, and counted.
    refs.helpDeskSdk = std::make_shared<platform::helpdesk::HttpHelpDeskSdk>(
        *_helpDeskHttp, dataFolder.Path(), helpDesk->Url(),
        [answers = _helpDeskAnswers](const std::string& receiver, const std::string& text) {
          if (auto* host = platform::engine::Host::Current()) {
            host->SendMessage(receiver, "OnZendeskCallback", text);
          }
          answers->fetch_add(1);
        });
  }
  if (options.localSocialLogins) UseLocalSocialLogins(dataFolder.Path(), refs);
  refs.pushNotificationManager = options.push;
  assembly = std::make_unique<AppAssembly>(nullptr, AssemblyConfigs(auth.Url()), std::move(refs),
                                           "1.89", std::filesystem::path{}, dataFolder.Path());
}

SignedInAssembly::~SignedInAssembly() {
  _polls.reset();
  assembly.reset();
  _helpDeskHttp.reset();
}

bool SignedInAssembly::SignIn(std::shared_ptr<const ExplicitLoginData> explicitLogin) {
  _signInError = nullptr;
  // A restart's stop chain waits on other threads: bounded by time, not by a count of frames.
  if (!RunFramesUntil([this] {
        return assembly->backend->App() && assembly->State() == core::AppUpdateState::Loop;
      })) {
    return false;
  }
  _driver = std::make_shared<test_support::SignInDriver>(std::move(explicitLogin));
  try {
    _driver->Start();
  } catch (...) {
    _signInError = std::current_exception();
    return false;
  }
  if (!RunFramesUntil([this] { return _driver->Done(); })) return false;
  if (!_driver->SignedIn()) {
    _signInError = _driver->Error();
    return false;
  }
  // A sign-in again without a restart keeps the count of the polls already open.
  auto autoRefresh = core::App::Get<IAutoRefresh>();
  if (autoRefresh && (!_polls || _polls->autoRefresh != autoRefresh)) {
    _polls = std::make_unique<PollWatch>(std::move(autoRefresh));
  }
  const std::shared_ptr<const SignInResultDto> reply = _driver->Reply();
  const int64_t signInMs = reply && reply->SignInResult
                               ? reply->SignInResult->ServerTime.ToUnixTimeMilliseconds()
                               : NowMs();
  // One tick of the user thread brings the player forward to the sign-in's time and to the
  // clock's.
  return AdvanceUntil(kAssemblyTick, [&] {
    bool held = false;
    TryReadPlayer([&](const SpUserWrapper& user) {
      held = user.Normalization() &&
             user.Normalization()->Time().ToUnixTimeMilliseconds() >= std::max(signInMs, NowMs());
    });
    return held;
  });
}

bool SignedInAssembly::SignInAgain(std::chrono::milliseconds away) {
  _polls.reset();
  assembly->backend->RequestRestart();
  if (!RunFramesUntil([this] { return assembly->State() != core::AppUpdateState::Loop; })) {
    return false;
  }
  clock.Advance(std::chrono::duration_cast<base::Ticks>(away));
  return SignIn();
}

std::shared_ptr<AlertPopupNavigation> SignedInAssembly::OpenAlert(
    const std::function<bool(const AlertPopupNavigation&)>& which) {
  std::shared_ptr<AlertPopupNavigation> found;
  RunFramesUntil([&] {
    auto popups = core::App::Get<core::IPopupService>();
    if (!popups) return false;
    for (const auto& request : popups->Chain()) {
      auto alert = std::dynamic_pointer_cast<AlertPopupNavigation>(request->Navigation());
      if (alert && !alert->IsClosed() && which(*alert)) found = alert;
    }
    return found != nullptr;
  });
  return found;
}

bool SignedInAssembly::RunFramesUntil(const std::function<bool()>& done,
                                      std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    assembly->RunFrame();
    if (done()) break;
    // The loopback replies come on the transport's threads and post to the executor.
    assembly->executor->RunUntil([&] { return done(); }, std::chrono::milliseconds(2));
  }
  return true;
}

std::shared_ptr<SceneObjectPlace> SignedInAssembly::PlaceAt(double x, double y, double angle) {
  return SceneObjectPlace::Create(x, y, angle);
}

void SignedInAssembly::Advance(std::chrono::milliseconds span) {
  const int64_t now = NowMs() + span.count();
  AdvanceUntil(span, [&] { return ClientTime() >= now; });
}

bool SignedInAssembly::Quiet() const {
  return core::TimerSchedule::Process().Settled() && (!_polls || _polls->open->load() == 0);
}

bool SignedInAssembly::AdvanceUntil(std::chrono::milliseconds span,
                                    const std::function<bool()>& done) {
  RunFramesUntil([this] { return Quiet(); });
  clock.Advance(std::chrono::duration_cast<base::Ticks>(span));
  return RunFramesUntil([&] { return Quiet() && done(); });
}

int64_t SignedInAssembly::NowMs() const {
  return base::DateTime::UtcNow().ToUnixTimeMilliseconds();
}

SignedInAssembly::PlayerRead SignedInAssembly::TryReadPlayer(
    const std::function<void(const SpUserWrapper&)>& read) const {
  auto models = core::App::Get<core::IGuardService<IGameplayModelReadonly>>();
  if (!models) return PlayerRead::kNoPlayer;
  auto guard = models->TryRead();
  if (!guard.Acquired()) return PlayerRead::kBusy;
  if (!guard.Model()->HasUser()) return PlayerRead::kNoPlayer;
  const auto* user = dynamic_cast<const SpUserWrapper*>(&guard.Model()->User());
  if (!user || !user->Data()) return PlayerRead::kNoPlayer;
  read(*user);
  return PlayerRead::kRead;
}

bool SignedInAssembly::ReadPlayer(const std::function<void(const SpUserWrapper&)>& read) {
  // A blocking read on the main thread could wait on a hand-over that only the next frame runs:
  // frames go on between tries instead.
  PlayerRead result = TryReadPlayer(read);
  if (result == PlayerRead::kBusy) {
    RunFramesUntil([&] {
      result = TryReadPlayer(read);
      return result != PlayerRead::kBusy;
    });
  }
  return result == PlayerRead::kRead;
}

int64_t SignedInAssembly::ClientTime() const {
  int64_t ms = 0;
  TryReadPlayer([&](const SpUserWrapper& user) {
    ms = user.Data()->NormalizationTime.ToUnixTimeMilliseconds();
  });
  return ms;
}

bool SignedInAssembly::FullRefresh() {
  auto autoRefresh = core::App::Get<IAutoRefresh>();
  if (!autoRefresh) return false;
  autoRefresh->SetForceRefreshRequired(true);
  // The poll is built on the user thread's tick, which the clock paces: one grid step.
  Advance(kAssemblyTick);
  // That tick builds no poll while the one before is still open, and with the clock held no
  // other tick comes: the long poll gets its turn here as well until a poll has carried the ask.
  auto models = core::App::Get<core::IGuardService<IGameplayModel>>();
  return RunFramesUntil([&] {
    if (!autoRefresh->ForceRefreshRequired()) return true;
    if (models) {
      auto guard = models->TryEdit();
      if (guard.Acquired()) autoRefresh->TryStart();
    }
    return false;
  });
}

void SignedInAssembly::Describe(const std::exception_ptr& e, Outcome& outcome) {
  if (!e) {
    outcome.code = -1;
    outcome.message = "an error without its exception";
    return;
  }
  try {
    std::rethrow_exception(e);
  } catch (const core::LogicException& logic) {
    outcome.code = logic.Code();
    outcome.message = logic.what();
  } catch (const std::exception& other) {
    outcome.code = -1;
    outcome.message = other.what();
  } catch (...) {
    outcome.code = -1;
  }
}

}  // namespace game::test
