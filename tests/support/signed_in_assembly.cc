#include "support/signed_in_assembly.h"

#include <thread>
#include <utility>

#include "apps/local_server/player_state.h"
#include "apps/local_server/time_rules.h"
#include "apps/local_server/world.h"
#include "base/date_time.h"
#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/commands/sign_in_dto.h"
#include "game/models/network/signature_seed_provider.h"
#include "game/views/common/configs.h"
#include "json/json_main.h"
#include "platform/engine/data_asset.h"

namespace game::test {
namespace {

// The methods the player's session sends that the local server answers by its rules: the scene
// and crafting commands, the map moves, and the user thread's own requests.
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
    "MapManager.MoveToScene",
    "MapManager.MoveFast",
    "MapManager.CancelMovement",
    "MapManager.MoveInScene",
    "MapManager.MoveOutScene",
    "GetMapBlocks",
    "GetMapSize",
    "AutoRefresh",
    "ConfirmActivity",
    "DailyUpdates.Process",
};

// One frame of a 30 fps client.
constexpr base::Ticks kAssemblyFrameTicks{base::TicksPerMillisecond * 1000 / 30};

std::shared_ptr<Configs> AssemblyConfigs(const std::string& authUrl) {
  auto configs = platform::engine::CreateInstance<Configs>();
  configs->BuildConfig.AppId = core::AppId::Velmora;
  configs->BuildConfig.ClientType = core::ClientType::Mobile;
  configs->LoginServers.AuthUrls[0] = authUrl;
  configs->LoginServers.CurrentIndex = 0;
  return configs;
}

}  // namespace

SignedInAssembly::SignedInAssembly() {
  auth.SetSegmentAddress(game.SegmentAddress());
  for (const char* method : kAssemblyRoutedMethods) game.Route(method);
  EngineBackend::Refs refs;
  refs.allowInsecureGameServers = true;
  auto seeds = std::make_shared<SignatureSeedSettings>();
  seeds->RequestPreSeed = test_support::LoopbackGameServer::kRequestPreSeed;
  seeds->ResponsePreSeed = test_support::LoopbackGameServer::kResponsePreSeed;
  refs.signatureSeeds = std::move(seeds);
  assembly = std::make_unique<AppAssembly>(nullptr, AssemblyConfigs(auth.Url()), std::move(refs));
}

SignedInAssembly::~SignedInAssembly() { assembly.reset(); }

bool SignedInAssembly::SignIn() {
  _signInError = nullptr;
  if (!assembly->RunUntil(core::AppUpdateState::Loop)) return false;
  _driver = std::make_shared<test_support::SignInDriver>();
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
  const std::shared_ptr<const SignInResultDto> reply = _driver->Reply();
  const int64_t signInMs = reply && reply->SignInResult
                               ? reply->SignInResult->ServerTime.ToUnixTimeMilliseconds()
                               : NowMs();
  return RunFramesUntil([&] {
    bool held = false;
    ReadPlayer([&](const SpUserWrapper& user) {
      held = user.Normalization() && user.Normalization()->Time().ToUnixTimeMilliseconds() >=
                                         signInMs;
    });
    return held;
  });
}

int64_t SignedInAssembly::AccountId() {
  return auth.World().Read([](const local_server::World& world) {
    return world.Accounts.empty() ? int64_t{0} : world.Accounts.back().Id;
  });
}

bool SignedInAssembly::RunFramesUntil(const std::function<bool()>& done,
                                      std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // A frame's steady time passes, so the client's timers (the user thread's tick) come due;
    // the wall clock stays where the test put it.
    clock.Advance(kAssemblyFrameTicks);
    clock.SetUtcNow(_utcTicks);
    assembly->RunFrame();
    if (done()) break;
    // The loopback replies come on the transport's threads and post to the executor.
    assembly->executor->RunUntil([&] { return done(); }, std::chrono::milliseconds(2));
  }
  return true;
}

void SignedInAssembly::Advance(std::chrono::milliseconds span) {
  const auto ticks = std::chrono::duration_cast<base::Ticks>(span);
  clock.Advance(ticks);
  _utcTicks += ticks.count();
}

int64_t SignedInAssembly::NowMs() const {
  return base::DateTime::UtcNow().ToUnixTimeMilliseconds();
}

bool SignedInAssembly::ReadPlayer(const std::function<void(const SpUserWrapper&)>& read) const {
  auto models = core::App::Get<core::IGuardService<IGameplayModelReadonly>>();
  if (!models) return false;
  auto guard = models->TryRead();
  if (!guard.Acquired() || !guard.Model()->HasUser()) return false;
  const auto* user = dynamic_cast<const SpUserWrapper*>(&guard.Model()->User());
  if (!user || !user->Data()) return false;
  read(*user);
  return true;
}

int64_t SignedInAssembly::ClientTime() const {
  int64_t ms = 0;
  ReadPlayer([&](const SpUserWrapper& user) {
    ms = user.Data()->NormalizationTime.ToUnixTimeMilliseconds();
  });
  return ms;
}

std::string SignedInAssembly::ClientScenes() const {
  std::string text = "(no player)";
  ReadPlayer([&](const SpUserWrapper& user) {
    if (user.Data()->SceneData) text = json::ToJsonStr(*user.Data()->SceneData);
  });
  return text;
}

std::string SignedInAssembly::StandInScenes(int64_t ms) {
  const int64_t account = AccountId();
  std::optional<local_server::PlayerState> kept =
      auth.World().Read([account](const local_server::World& world) {
        for (const local_server::Account& each : world.Accounts) {
          if (each.Id == account) return each.Player;
        }
        return std::optional<local_server::PlayerState>();
      });
  if (!kept) return "(no kept player)";
  if (kept->NormalizationTime < ms) local_server::AdvanceTo(*kept, account, ms);
  return json::ToJsonStr(kept->Scenes);
}

void SignedInAssembly::ChangeStandInPlayer(
    const std::function<void(std::string& playerJson)>& change) {
  const int64_t account = AccountId();
  auth.World().Change([&](local_server::World& world) {
    local_server::Account* found = world.Find(account);
    if (!found || !found->Player) return;
    std::string text = json::ToJsonStr(*found->Player);
    change(text);
    found->Player = json::FromJsonStr<local_server::PlayerState>(text);
  });
}

void SignedInAssembly::Describe(const std::exception_ptr& e, Outcome& outcome) {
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
