#include "support/signed_in_assembly.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "apps/local_server/player_state.h"
#include "apps/local_server/time_rules.h"
#include "apps/local_server/world.h"
#include "base/date_time.h"
#include "core/app/app.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sign_in_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/commands/sign_in_dto.h"
#include "game/models/network/signature_seed_provider.h"
#include "game/views/common/configs.h"
#include "json/json_main.h"
#include "json/value.h"
#include "platform/engine/data_asset.h"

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

// A value as the difference names it: a leaf's text, a composite's size.
std::string AssemblyValueText(const json::Value* value) {
  if (!value) return "(none)";
  switch (value->GetKind()) {
    case json::Value::Kind::Null:
      return "null";
    case json::Value::Kind::Bool:
      return value->AsBool() ? "true" : "false";
    case json::Value::Kind::Text:
      return value->AsText();
    case json::Value::Kind::Array:
      return "[" + std::to_string(value->AsArray().size()) + " items]";
    case json::Value::Kind::Object:
      return "{" + std::to_string(value->AsObject().size()) + " members}";
  }
  return "?";
}

// A number's text with a fraction or an exponent, read whole; none for any other text.
std::optional<double> AssemblyReal(const std::string& text) {
  if (text.empty() || text.find_first_of(".eE") == std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return value;
}

bool AssemblyTextsAgree(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::optional<double> x = AssemblyReal(a);
  const std::optional<double> y = AssemblyReal(b);
  return x && y && std::fabs(*x - *y) <= 1e-6;
}

const json::Value* AssemblyMember(const json::Value& object, const std::string& key) {
  for (const auto& [name, member] : object.AsObject()) {
    if (name == key) return &member;
  }
  return nullptr;
}

// The first difference of `a` (the client's) and `b` (the stand-in's) below `path`.
std::string AssemblyDifference(const json::Value* a, const json::Value* b, const std::string& path,
                               const std::set<std::string>& skipped = {}) {
  if (skipped.count(path) > 0) return "";
  const auto differs = [&] {
    return path + ": client " + AssemblyValueText(a) + ", stand-in " + AssemblyValueText(b);
  };
  if (!a || !b || a->GetKind() != b->GetKind()) return differs();
  switch (a->GetKind()) {
    case json::Value::Kind::Null:
      return "";
    case json::Value::Kind::Bool:
      return a->AsBool() == b->AsBool() ? "" : differs();
    case json::Value::Kind::Text:
      return AssemblyTextsAgree(a->AsText(), b->AsText()) ? "" : differs();
    case json::Value::Kind::Array: {
      if (a->AsArray().size() != b->AsArray().size()) return differs();
      for (size_t i = 0; i < a->AsArray().size(); ++i) {
        std::string found = AssemblyDifference(&a->AsArray()[i], &b->AsArray()[i],
                                               path + "[" + std::to_string(i) + "]", skipped);
        if (!found.empty()) return found;
      }
      return "";
    }
    case json::Value::Kind::Object: {
      std::set<std::string> keys;
      for (const auto& member : a->AsObject()) keys.insert(member.first);
      for (const auto& member : b->AsObject()) keys.insert(member.first);
      for (const std::string& key : keys) {
        std::string found = AssemblyDifference(AssemblyMember(*a, key), AssemblyMember(*b, key),
                                               path + "." + key, skipped);
        if (!found.empty()) return found;
      }
      return "";
    }
  }
  return "";
}

}  // namespace

SignedInAssembly::SignedInAssembly() {
  auth.SetSegmentAddress(game.SegmentAddress());
  for (const char* method : kAssemblyRoutedMethods) game.Route(method);
  EngineBackend::Refs refs;
  refs.allowInsecureGameServers = true;
  refs.signatureSeeds = test_support::LoopbackGameServer::ClientSeedSettings();
  assembly = std::make_unique<AppAssembly>(nullptr, AssemblyConfigs(auth.Url()), std::move(refs));
}

SignedInAssembly::~SignedInAssembly() { assembly.reset(); }

bool SignedInAssembly::SignIn() {
  _signInError = nullptr;
  // A restart's stop chain waits on other threads: bounded by time, not by a count of frames.
  if (!RunFramesUntil([this] {
        return assembly->backend->App() && assembly->State() == core::AppUpdateState::Loop;
      })) {
    return false;
  }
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
  // One tick of the user thread brings the player forward to the sign-in's time and to the
  // clock's.
  clock.Advance(std::chrono::duration_cast<base::Ticks>(kAssemblyTick));
  return RunFramesUntil([&] {
    bool held = false;
    TryReadPlayer([&](const SpUserWrapper& user) {
      held = user.Normalization() &&
             user.Normalization()->Time().ToUnixTimeMilliseconds() >= std::max(signInMs, NowMs());
    });
    return held;
  });
}

bool SignedInAssembly::SignInAgain(std::chrono::milliseconds away) {
  assembly->backend->RequestRestart();
  if (!RunFramesUntil([this] { return assembly->State() != core::AppUpdateState::Loop; })) {
    return false;
  }
  clock.Advance(std::chrono::duration_cast<base::Ticks>(away));
  return SignIn();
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
  clock.Advance(std::chrono::duration_cast<base::Ticks>(span));
  const int64_t now = NowMs();
  RunFramesUntil([&] { return ClientTime() >= now; });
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

std::string SignedInAssembly::ClientScenes() {
  std::string text = "(no player)";
  ReadPlayer([&](const SpUserWrapper& user) {
    if (user.Data()->SceneData) text = json::ToJsonStr(*user.Data()->SceneData);
  });
  return text;
}

std::string SignedInAssembly::StandInScenes(int64_t ms) {
  const int64_t account = AccountId();
  std::optional<local_server::PlayerState> kept = StandInPlayer();
  if (!kept) return "(no kept player)";
  if (kept->NormalizationTime < ms) local_server::AdvanceTo(*kept, account, ms);
  return json::ToJsonStr(kept->Scenes);
}

std::string SignedInAssembly::SceneDifference() {
  // The scenes and the time of one read: the user thread may move both between two reads.
  std::string client = "(no player)";
  int64_t ms = 0;
  ReadPlayer([&](const SpUserWrapper& user) {
    ms = user.Data()->NormalizationTime.ToUnixTimeMilliseconds();
    if (user.Data()->SceneData) client = json::ToJsonStr(*user.Data()->SceneData);
  });
  const std::string standIn = StandInScenes(ms);
  if (client == standIn) return "";
  try {
    const json::Value clientTree = json::Parse(client);
    const json::Value standInTree = json::Parse(standIn);
    return AssemblyDifference(&clientTree, &standInTree, "scenes");
  } catch (const std::exception& e) {
    return std::string("unreadable scenes: ") + e.what();
  }
}

std::string SignedInAssembly::SectionDifference(const std::string& key,
                                                const std::set<std::string>& skipped) {
  std::string client;
  ReadPlayer([&](const SpUserWrapper& user) { client = json::ToJsonStr(*user.Data()); });
  const int64_t ms = ClientTime();
  const int64_t account = AccountId();
  std::optional<local_server::PlayerState> kept = StandInPlayer();
  if (client.empty() || !kept) return "(no player on a side)";
  if (kept->NormalizationTime < ms) local_server::AdvanceTo(*kept, account, ms);
  try {
    const json::Value clientTree = json::Parse(client);
    const json::Value standInTree = json::Parse(json::ToJsonStr(*kept));
    return AssemblyDifference(AssemblyMember(clientTree, key), AssemblyMember(standInTree, key),
                              key, skipped);
  } catch (const std::exception& e) {
    return std::string("unreadable section: ") + e.what();
  }
}

int32_t SignedInAssembly::ClientHash() {
  int32_t hash = 0;
  ReadPlayer([&](const SpUserWrapper& user) { hash = user.CalcHash(); });
  return hash;
}

std::string SignedInAssembly::ClientSectorObject(int32_t id) {
  std::string text;
  ReadPlayer([&](const SpUserWrapper& user) {
    const Scene& sector = *user.Data()->SceneData->SectorScene;
    if (sector.SceneObjects->ContainsKey(id)) text = json::ToJsonStr(*(*sector.SceneObjects)[id]);
  });
  return text;
}

const SceneObject* SignedInAssembly::HeldSectorObject(int32_t id) {
  const SceneObject* held = nullptr;
  ReadPlayer([&](const SpUserWrapper& user) {
    const Scene& sector = *user.Data()->SceneData->SectorScene;
    if (sector.SceneObjects->ContainsKey(id)) held = (*sector.SceneObjects)[id].get();
  });
  return held;
}

std::string SignedInAssembly::ClientData() {
  std::string text = "(no player)";
  ReadPlayer([&](const SpUserWrapper& user) { text = json::ToJsonStr(*user.Data()); });
  return text;
}

std::string SignedInAssembly::JsonDifference(const std::string& a, const std::string& b,
                                             const std::string& root,
                                             const std::set<std::string>& skipped) {
  if (a == b) return "";
  try {
    const json::Value aTree = json::Parse(a);
    const json::Value bTree = json::Parse(b);
    return AssemblyDifference(&aTree, &bTree, root, skipped);
  } catch (const std::exception& e) {
    return std::string("unreadable data: ") + e.what();
  }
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

std::optional<local_server::PlayerState> SignedInAssembly::StandInPlayer() {
  const int64_t account = AccountId();
  return auth.World().Read([account](const local_server::World& world) {
    for (const local_server::Account& each : world.Accounts) {
      if (each.Id == account) return each.Player;
    }
    return std::optional<local_server::PlayerState>();
  });
}

void SignedInAssembly::ChangeStandInPlayer(
    const std::function<void(local_server::PlayerState&)>& change) {
  const int64_t account = AccountId();
  auth.World().Change([&](local_server::World& world) {
    local_server::Account* found = world.Find(account);
    if (found && found->Player) change(*found->Player);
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
