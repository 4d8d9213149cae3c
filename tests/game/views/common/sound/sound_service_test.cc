/*
 * Checks how the sound service turns settings, events, item uses, camera layers and package
 * loading into calls on the audio middleware. The fixture puts small doubles into the service
 * slots and creates the service without initializing it, so a test decides when Start runs.
 * Results are read from the host's recorded audio calls, which AudioOps flattens to strings that
 * keep their order. Posts made on another thread appear there only after the events are drained.
 */
#include "game/views/common/sound/sound_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/login/local_game_settings_wrapper.h"
#include "platform/engine/camera.h"
#include "platform/engine/main_thread_queue.h"
#include "support/bundle_fixture.h"
#include "support/fake_main_thread.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using core::test::ScopedService;
using logging::LoggingLevel;
using ::testing::ElementsAre;

// One flag answers both queries, so a test cannot separate closing from stopping. The load test
// leaves it false for one shutdown and sets it for the next.
class SoundServiceBackendState final : public core::IBackendStateService {
 public:
  bool Closing() const override { return closing; }
  bool Stopping() const override { return closing; }
  bool closing = false;
};

class SoundServiceLayers final : public core::ILayerService {
 public:
  platform::engine::Vector2 ReferenceResolution() const override { return {1920, 1080}; }
  std::vector<core::Layer>& Layers() override { return layers; }
  std::optional<std::string> GetSortingLayerName(int32_t) override { return std::nullopt; }
  std::vector<core::Layer> layers;
};

class SoundServiceSceneObjectView final : public ISceneObjectView {
 public:
  explicit SoundServiceSceneObjectView(std::shared_ptr<platform::engine::GameObject> object)
      : object(std::move(object)) {}
  // Null unless a test sets it; the scene object test expects such a post to land on the object
  // behind Transform instead.
  std::shared_ptr<platform::engine::GameObject> SoundEventTarget() const override { return target; }
  platform::engine::Transform& Transform() const override { return object->GetTransform(); }

  std::shared_ptr<platform::engine::GameObject> object;
  std::shared_ptr<platform::engine::GameObject> target;
};

class SoundServiceSceneViews final : public ISceneMapPosService {
 public:
  std::shared_ptr<ISceneObjectView> Get(int32_t id) override {
    auto found = views.find(id);
    return found == views.end() ? nullptr : found->second;
  }
  std::map<int32_t, std::shared_ptr<ISceneObjectView>> views;
};

class SoundServiceItemGraphics final : public InventoryItemsMapper {
 public:
  // Keeps two silent cases apart: no entry gives nullopt, while an entry may still hold
  // SoundEventId::None.
  std::optional<InventoryItemMap> GetInventoryItemMapByType(int32_t type) override {
    auto found = maps.find(type);
    if (found == maps.end()) return std::nullopt;
    return found->second;
  }
  std::map<int32_t, InventoryItemMap> maps;
};

class SoundServiceProgress final : public IAssetBundleLoadingProgressHandler {
 public:
  void OnStart() override { calls.push_back("start"); }
  void OnProgressChanged(int32_t progress, int32_t maxValue) override {
    calls.push_back("progress " + std::to_string(progress) + "/" + std::to_string(maxValue));
  }
  // Not recorded, so the expected sequence does not depend on how often fractional progress is
  // reported.
  void OnLoadingProgressChanged(float) override {}
  void OnOk() override { calls.push_back("ok"); }
  void OnError(const bundles::LoadingFailedError& error) override {
    calls.push_back("error " + error.Path);
  }
  std::vector<std::string> calls;
};

class SoundServiceTest : public bundles::test::BundleFixture {
 protected:
  SoundServiceTest() {
    models->Initialize();
    // Each id gets a root on engine layer id + 8, so 0, 1 and 5 use 8, 9 and 13, and a camera
    // beneath it. The cameras vector goes by position, not id: cameras[2] belongs to layer 5.
    for (int32_t id : {0, 1, 5}) {
      auto root = host->CreateObject("Layer" + std::to_string(id));
      root->SetLayer(id + 8);
      auto cameraObject =
          platform::engine::GameObject::Create("Camera" + std::to_string(id), *root);
      auto camera = cameraObject->AddComponent<platform::engine::Camera>();
      layers->layers.emplace_back(
          id,
          std::static_pointer_cast<platform::engine::Transform>(
              root->GetTransform().shared_from_this()),
          std::vector<platform::engine::ObjectRef<platform::engine::Camera>>{camera});
      cameras.push_back(cameraObject);
    }
    // Only created here. Start initializes it, which lets a test call the service before its
    // dependencies are injected.
    service = host->CreateObject("App")->AddComponent<SoundService>();
    // The path is the download URL's /sounds, the package name, the platform folder and
    // name_version.pck. Only 1.89 is served, although the load test lists 1.80 too.
    server.PutFile("/sounds/ambient/Linux/ambient_1.89.pck", std::vector<uint8_t>(3000, 5));
  }
  // The model's local settings hold the model's own service: only dropping the model frees both.
  ~SoundServiceTest() override { models->Uninitialize().Wait(); }

  void Start() { service->Initialize(); }

  // The middleware's calls as "op name value" (Init left out).
  std::vector<std::string> AudioOps() {
    std::vector<std::string> ops;
    for (const auto& call : host->Audio().Calls()) {
      if (call.op == "Init") continue;
      // Calls without a name keep the separator, hence expected texts such as "Suspend " with a
      // trailing space.
      std::string text = call.op + " " + call.name;
      if (call.op == "SetRtpcValue") text += " " + std::to_string(static_cast<int>(call.value));
      // Drops the suffix after '#', so "AudioListener#12" reads as " @AudioListener". Without a
      // '#', find gives npos and the whole target stays.
      if (!call.target.empty()) text += " @" + call.target.substr(0, call.target.find('#'));
      ops.push_back(text);
    }
    return ops;
  }

  std::shared_ptr<core::test::FakeMainThread> mainThread =
      std::make_shared<core::test::FakeMainThread>();
  std::shared_ptr<core::test::FakeMainThreadEvents> events =
      std::make_shared<core::test::FakeMainThreadEvents>(mainThread);
  std::shared_ptr<CompositeModelService> models = std::make_shared<CompositeModelService>();
  std::shared_ptr<SoundServiceLayers> layers = std::make_shared<SoundServiceLayers>();
  std::shared_ptr<SoundServiceBackendState> backend = std::make_shared<SoundServiceBackendState>();
  std::shared_ptr<ServerSettingsService> serverSettings = ServerSettingsService::Create();
  std::shared_ptr<SoundServiceSceneViews> sceneViews = std::make_shared<SoundServiceSceneViews>();
  std::shared_ptr<SoundServiceItemGraphics> itemGraphics =
      std::make_shared<SoundServiceItemGraphics>();
  // The slots stand after the doubles because members are built in declaration order and each slot
  // is initialized from one. Destruction runs backwards, so the slots go before the fixture's own
  // pointers.
  ScopedService<core::IMainThread> _mainThreadSlot{mainThread};
  ScopedService<core::IMainThreadEvents> _eventsSlot{events};
  ScopedService<core::IGuardService<ILoginModelReadonly>> _loginSlot{models};
  ScopedService<core::ILayerService> _layersSlot{layers};
  ScopedService<core::IBackendStateService> _backendSlot{backend};
  ScopedService<ServerSettingsService> _settingsSlot{serverSettings};
  ScopedService<ISceneMapPosService> _viewsSlot{sceneViews};
  ScopedService<InventoryItemsMapper> _itemsSlot{itemGraphics};
  test_support::LoopbackServer server{{}};
  test_support::LogCapture logs;
  std::vector<std::shared_ptr<platform::engine::GameObject>> cameras;
  std::shared_ptr<SoundService> service;
};

TEST_F(SoundServiceTest, ApplySoundSettingsSetsMusicThenEffects) {
  Start();
  struct Case {
    bool music;
    bool sound;
    std::vector<std::string> ops;
  };
  const Case cases[] = {
      {false, true, {"SetRtpcValue MusicVolume 0", "SetRtpcValue SoundEffectsVolume 100"}},
      {true, false, {"SetRtpcValue MusicVolume 100", "SetRtpcValue SoundEffectsVolume 0"}},
  };
  for (const auto& c : cases) {
    host->Audio().ClearCalls();
    {
      // The inner block ends the edit before the settings are applied; the guard is destroyed at
      // its closing brace.
      auto guard = static_cast<core::IGuardService<ILoginModel>&>(*models).Edit();
      guard.Model()->LocalGameSettings().SetMusicEnabled(c.music);
      guard.Model()->LocalGameSettings().SetSoundEnabled(c.sound);
    }
    service->ApplySoundSettings();
    EXPECT_EQ(AudioOps(), c.ops);
  }
  service->SetRTPCValue(SoundRTPC::GlobalVolume, 50);
  EXPECT_EQ(host->Audio().RtpcValue("GlobalVolume"), 50.0f);
}

TEST_F(SoundServiceTest, PostsBeforeInjectionAreDroppedAndWorkerPostsArriveOnTheMainThread) {
  // Nothing is injected yet, so both calls must vanish. They are not kept for later either: the
  // record is still empty after Start.
  service->PostEvent(SoundEventId::PauseAll, std::shared_ptr<platform::engine::GameObject>());
  service->SetRTPCValue("MusicVolume", 1);
  EXPECT_TRUE(AudioOps().empty());

  Start();
  std::thread worker([&] { service->PostEvent(SoundEventId::PauseAll, std::nullopt); });
  // Joining first proves the post was already made when the record is found empty; it is waiting
  // for the drain, not late.
  worker.join();
  EXPECT_TRUE(AudioOps().empty());
  events->Drain();
  ASSERT_EQ(host->Audio().Calls().back().op, "PostEvent");
  EXPECT_EQ(host->Audio().Calls().back().name,
            std::string(SoundEventIdExtensions::EventName(SoundEventId::PauseAll)));
  EXPECT_EQ(host->Audio().Calls().back().thread, std::this_thread::get_id());
}

TEST_F(SoundServiceTest, SceneObjectPostsGoToTheViewsTarget) {
  Start();
  auto body = host->CreateObject("Body");
  auto voice = host->CreateObject("Voice");
  auto withTarget = std::make_shared<SoundServiceSceneObjectView>(body);
  withTarget->target = voice;
  // View 1 has its own target and view 2 only a body, while id 3 has no view. Three posts
  // therefore give two calls and a warning.
  sceneViews->views[1] = withTarget;
  sceneViews->views[2] = std::make_shared<SoundServiceSceneObjectView>(body);
  const std::string name(SoundEventIdExtensions::EventName(SoundEventId::TakeDamageNpc));

  service->PostEvent(SoundEventId::TakeDamageNpc, std::optional<int32_t>(1));
  service->PostEvent(SoundEventId::TakeDamageNpc, std::optional<int32_t>(2));
  service->PostEvent(SoundEventId::TakeDamageNpc, std::optional<int32_t>(3));
  EXPECT_THAT(AudioOps(),
              ElementsAre("PostEvent " + name + " @Voice", "PostEvent " + name + " @Body"));
  EXPECT_TRUE(
      logs.Contains(LoggingLevel::Warn, "No sound event target for eventId: 3, sceneObjectId 3"));

  // A queued post whose target went is dropped.
  std::thread worker([&] { service->PostEvent("click", voice); });
  worker.join();
  // The target is alive when the post is queued and destroyed before the drain, so the drop has to
  // happen on delivery.
  platform::engine::DestroyImmediate(*voice);
  host->Audio().ClearCalls();
  events->Drain();
  EXPECT_TRUE(AudioOps().empty());
}

TEST_F(SoundServiceTest, ItemUseSoundsOnlyForConfiguredItems) {
  Start();
  itemGraphics->maps[7] = InventoryItemMap{SoundEventId::TakeDamageObj};
  itemGraphics->maps[8] = InventoryItemMap{SoundEventId::None};
  // Item 7 has a sound, 8 maps to None and 9 has no entry, so one call remains. It was recorded
  // without a target, as its text has no '@' part.
  for (int32_t item : {7, 8, 9}) service->PostEventInventoryItems(item);
  EXPECT_THAT(AudioOps(), ElementsAre("PostEvent " + std::string(SoundEventIdExtensions::EventName(
                                                         SoundEventId::TakeDamageObj))));
}

TEST_F(SoundServiceTest, TheListenerIsMadeOnceAndPlacedPerLayer) {
  Start();
  // The first move finds no listener and creates one, with a warning. Its parent is the layer's
  // camera rather than the layer's root.
  service->MoveListenerToLayer(0);
  auto listener = service->Listener();
  ASSERT_TRUE(listener);
  EXPECT_EQ(listener->Name(), "AudioListener");
  EXPECT_TRUE(listener->GetComponent<AudioListener>());
  EXPECT_EQ(host->Audio().DefaultListener().substr(0, 14), "AudioListener#");
  EXPECT_EQ(listener->GetTransform().Parent(), &cameras[0]->GetTransform());
  EXPECT_EQ(listener->GetTransform().LocalPosition(), (platform::engine::Vector3{0, -1.4f, 13}));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Warn,
                            "SetListenerParent: Layer = Layer0, NewParent = null Listener cannot "
                            "be null, try create one."));

  service->MoveListenerToLayer(5);
  // The same object is moved, and its local position is replaced: the offset used for layer 0 must
  // not carry over to layer 5.
  EXPECT_EQ(service->Listener(), listener);
  EXPECT_EQ(listener->GetTransform().Parent(), &cameras[2]->GetTransform());
  EXPECT_EQ(listener->GetTransform().LocalPosition(), (platform::engine::Vector3{0, 0, 0}));

  auto buildCamera = platform::engine::GameObject::Create("BuildCamera", *cameras[1]);
  buildCamera->SetLayer(9);  // the Map layer's
  service->SetListenerParent(buildCamera->GetTransform());
  EXPECT_EQ(listener->GetTransform().Parent(), &buildCamera->GetTransform());
  // Three placements but one warning, because only the first had to create the listener. The count
  // covers every warning in the log, so a new one anywhere in this test breaks it.
  EXPECT_EQ(logs.Count(LoggingLevel::Warn), 1u);

  // An untargeted post goes on the listener's object.
  service->PostEvent("click", std::shared_ptr<platform::engine::GameObject>());
  EXPECT_EQ(AudioOps().back(), "PostEvent click @AudioListener");
}

TEST_F(SoundServiceTest, MuteSuspendsThenRendersAndOnlyLogsWhenNotInitialized) {
  Start();
  host->Audio().ClearCalls();
  service->Mute();
  service->Unmute();
  EXPECT_THAT(AudioOps(),
              ElementsAre("Suspend ", "RenderAudio ", "WakeupFromSuspend ", "RenderAudio "));
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info, "ActivateAudio - initialized - True"));
  host->Audio().Term();
  // Removes the Term call itself, so an empty record means Mute left the stopped middleware alone.
  host->Audio().ClearCalls();
  service->Mute();
  EXPECT_TRUE(AudioOps().empty());
  EXPECT_TRUE(logs.Contains(LoggingLevel::Info, "ActivateAudio - initialized - False"));
}

TEST_F(SoundServiceTest, LoadBringsThePackagesThenTheBanksAndStopUnloadsThem) {
  SoundPackageSettings settings;
  settings.SoundPackageDownloadUrl = server.BaseUrl() + "/sounds";
  SoundPackageInfo info;
  info.Name = "ambient";
  info.Versions = std::vector<std::string>{"1.80", "1.89"};
  settings.SoundPackages = std::vector<SoundPackageInfo>{info};
  serverSettings->Put(std::make_shared<SoundPackageSettings>(settings));
  Start();
  auto progress = std::make_shared<SoundServiceProgress>();
  service->Load(progress);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Only "ok" ends the wait early. After an error the loop runs to the 60 second limit, and the
  // comparisons below then fail instead of the test hanging. The empty check protects back().
  while ((progress->calls.empty() || progress->calls.back() != "ok") &&
         std::chrono::steady_clock::now() < limit) {
    platform::engine::MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(20));
    RunFrame();
  }
  EXPECT_THAT(progress->calls, ElementsAre("start", "progress 0/1", "ok"));
  // The package is named without a folder, so its base path comes first, and the bank follows the
  // package. On shutdown the last two are undone in reverse.
  EXPECT_THAT(AudioOps(), ElementsAre("AddBasePath " + dataFolder.Path().string(),
                                      "LoadFilePackage ambient_1.89.pck", "LoadBank Common"));
  EXPECT_FALSE(host->Audio().Calls().back().value);  // not decoded

  host->Audio().ClearCalls();
  service->Uninitialize();
  EXPECT_THAT(AudioOps(), ElementsAre("UnloadBank Common", "UnloadFilePackage ambient_1.89.pck"));
  EXPECT_TRUE(host->Audio().IsInitialized());  // a restart keeps the middleware

  Start();
  // With the flag set, the same call also ends the middleware, and Term must come last.
  backend->closing = true;
  host->Audio().ClearCalls();
  service->Uninitialize();
  EXPECT_EQ(AudioOps().back(), "Term ");
  EXPECT_FALSE(host->Audio().IsInitialized());
}

}  // namespace
}  // namespace game
