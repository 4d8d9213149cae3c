/*
 * Drives the assembled client after its start has reached Loop and checks what the start scene set
 * up: the layer objects, the windows opened on them, the input blocker, a scene load and the sound
 * service. A navigation is opened, a few frames are run, and the result is read from the object
 * tree under the matching layer's root. Several tests then request a restart, run one frame and
 * wait for Loop again, to tell what is destroyed from what is kept. Services are reached through
 * the global App, and the recorded window calls are global too, so the fixture clears them.
 */
#include "game/apps/start_scene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/app/app.h"
#include "core/models/ui/block_ui_service.h"
#include "core/view_models/navigation/form_navigation.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "core/view_models/navigation/scene_navigation.h"
#include "core/view_models/navigation/window_service.h"
#include "core/views/layer.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/common/sound_event_id.h"
#include "game/views/common/sound/sound_service.h"
#include "platform/engine/audio_engine.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"
#include "support/app_assembly.h"
#include "support/engine/template_builder.h"
#include "support/views/recording_window.h"

namespace game {
namespace {

// The name passed to the base must match the last part of the path under which the fixture
// registers the template, "Prefabs/Popups/TestPopup".
class StartScenePopupNavigation final : public core::PopupNavigation<StartScenePopupNavigation> {
 public:
  StartScenePopupNavigation() : PopupNavigation("TestPopup") {}
};

// Its template is registered in the one test that opens it, not in the fixture.
class StartSceneFormNavigation final : public core::FormNavigation<StartSceneFormNavigation> {
 public:
  StartSceneFormNavigation() : FormNavigation("TestForm") {}
};

// The name is the one under which the test registers its scene with the host; a different name
// here would leave nothing to load.
class StartSceneTownNavigation final : public core::SceneNavigation<StartSceneTownNavigation> {
 public:
  StartSceneTownNavigation() : SceneNavigation("TestTown", true, true) {}
};

class StartSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // services of a finished start.
    ASSERT_TRUE(assembly.RunUntil(core::AppUpdateState::Loop));
    platform::engine::ComponentRegistry::Shared().Register<core::test::RecordingWindow>();
    platform::engine::test::TemplateBuilder("TestPopup")
        .With<core::test::RecordingWindow>()
        .Child(platform::engine::test::TemplateBuilder("Body")
                   .With<platform::engine::Canvas>()
                   .With<platform::engine::UiInputReceiver>())
        .RegisterAt("Prefabs/Popups/TestPopup");
    // The list of calls is shared by all recording windows of the process; without clearing, the
    // exact comparison after the restart could include calls from an earlier test.
    core::test::RecordedWindowCalls().clear();
  }

  std::shared_ptr<platform::engine::GameObject> PopupsRoot() {
    // The service is looked up again on each call, so the result after a restart is that of the
    // current start. The local shared pointer keeps it alive while its raw pointer is in use.
    auto layers = core::App::Get<core::ILayerService>();
    return core::GetLayer(layers.get(), static_cast<int32_t>(core::LayerId::Popups))
        .RootGameObject.Get();
  }

  test::AppAssembly assembly;
};

TEST_F(StartSceneTest, ThePopupsLayerIsARootOfTheKeptLayersObjectOnTheUiLayer) {
  const auto root = PopupsRoot();
  ASSERT_TRUE(root);
  EXPECT_EQ(platform::engine::ObjectPath(*root), "Layers/Popups");
  EXPECT_EQ(root->Layer(), StartScene::kUiLayer);
  EXPECT_EQ(core::App::Get<core::ILayerService>()->GetSortingLayerName(9), "BlockUI");
}

TEST_F(StartSceneTest, APopupNavigationOpensItsWindowOnThePopupsLayerAndARestartClosesIt) {
  auto navigation = std::make_shared<StartScenePopupNavigation>();
  navigation->Open();
  assembly.RunFrames(3);
  ASSERT_TRUE(navigation->IsOpened());
  const auto root = PopupsRoot();
  ASSERT_EQ(root->ChildCount(), 1u);
  // Held as a shared pointer across the restart, so that the object can still be asked whether it
  // was destroyed.
  const auto instance = root->GetChild(0);
  EXPECT_EQ(instance->Name(), "TestPopup");
  EXPECT_TRUE(instance->ActiveInHierarchy());
  EXPECT_EQ(core::App::Get<core::IPopupService>()->Current()->Name(), "TestPopup");

  assembly.backend->RequestRestart();
  // One frame for the request to take effect; the app is in Loop already, and the wait that
  // follows is meant for the new start.
  assembly.RunFrames(1);
  ASSERT_TRUE(assembly.RunUntil(core::AppUpdateState::Loop));
  EXPECT_TRUE(instance->IsDestroyed());
  EXPECT_EQ(PopupsRoot()->ChildCount(), 0u);
  // The full sequence shows that a restart closes an open window before destroying it, and that
  // the window was created and opened just once.
  EXPECT_EQ(core::test::RecordedWindowCalls(),
            (std::vector<std::string>{"TestPopup:Create", "TestPopup:Open ?", "TestPopup:Close",
                                      "TestPopup:Destroy"}));
}

TEST_F(StartSceneTest, AFormOpenedMeanwhileLeavesThePopupShown) {
  // Registering the template after the start is early enough, since it is needed only when the
  // form is opened.
  platform::engine::test::TemplateBuilder("TestForm")
      .With<core::test::RecordingWindow>()
      .RegisterAt("Prefabs/Forms/TestForm");
  auto popup = std::make_shared<StartScenePopupNavigation>();
  popup->Open();
  assembly.RunFrames(2);
  auto form = std::make_shared<StartSceneFormNavigation>();
  form->Open();
  assembly.RunFrames(2);
  ASSERT_TRUE(form->IsOpened());
  EXPECT_TRUE(popup->IsOpened());
  EXPECT_TRUE(PopupsRoot()->GetChild(0)->ActiveInHierarchy());
  const auto forms = core::GetLayer(core::App::Get<core::ILayerService>().get(),
                                    static_cast<int32_t>(core::LayerId::Forms))
                         .RootGameObject.Get();
  ASSERT_EQ(forms->ChildCount(), 1u);
  EXPECT_TRUE(forms->GetChild(0)->ActiveInHierarchy());
  popup->Close();
  assembly.RunFrames(2);
  // A closed popup stays under its layer as an inactive child, which is why GetChild(0) still
  // finds it. The form on the other layer must not be affected.
  EXPECT_FALSE(PopupsRoot()->GetChild(0)->ActiveSelf());
  EXPECT_TRUE(forms->GetChild(0)->ActiveInHierarchy());
}

TEST_F(StartSceneTest, ABlockFromAWorkerThreadShowsTheBlockerAndARestartDestroysIt) {
  // The thread is joined before any frame runs, so the request is surely made by then; the blocker
  // itself appears while the main thread runs its frames.
  std::thread([] { core::App::Get<core::IBlockUiService>()->BlockUi(); }).join();
  assembly.RunFrames(2);
  const auto root = core::GetLayer(core::App::Get<core::ILayerService>().get(),
                                   static_cast<int32_t>(core::LayerId::BlockUI))
                        .RootGameObject.Get();
  ASSERT_EQ(root->ChildCount(), 1u);
  const auto blocker = root->GetChild(0);
  EXPECT_TRUE(blocker->ActiveInHierarchy());
  EXPECT_EQ(blocker->GetComponent<platform::engine::Canvas>()->SortingLayerName, "BlockUI");

  assembly.backend->RequestRestart();
  assembly.RunFrames(1);
  ASSERT_TRUE(assembly.RunUntil(core::AppUpdateState::Loop));
  EXPECT_TRUE(blocker->IsDestroyed());
  // The root was fetched before the restart and is still used here: the layer object outlives the
  // restart and just loses its blocker.
  EXPECT_EQ(root->ChildCount(), 0u);
}

TEST_F(StartSceneTest, ASingleSceneNavigationReportsProgressToOneAndOpens) {
  // The scene is registered before the navigation opens and gets one root object, so the load has
  // something to bring in.
  assembly.Host().Scenes().RegisterScene("TestTown", [](platform::engine::Scene& scene) {
    scene.AddRootObject(platform::engine::GameObject::Create("Town"));
  });
  std::vector<double> progress;
  bool opened = false;
  auto navigation = std::make_shared<StartSceneTownNavigation>();
  // Both handlers are attached before Open so that no progress report is missed. They capture the
  // locals above by reference, and those are declared before the navigation and so outlive it
  // here.
  navigation->OnProgress([&](StartSceneTownNavigation& n) { progress.push_back(n.Progress()); })
      .IfOpen([&](StartSceneTownNavigation&) { opened = true; });
  navigation->Open();
  // Ends as soon as the scene is open, and after ten frames at the latest, so that a load that
  // never finishes fails at the assertion and does not hang.
  for (int i = 0; i < 10 && !opened; ++i) assembly.RunFrame();
  ASSERT_TRUE(opened);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0);
  EXPECT_TRUE(assembly.Host().Scenes().GetSceneByName("TestTown").isValid);
  // The layers are kept across the single load.
  EXPECT_EQ(platform::engine::ObjectPath(*PopupsRoot()), "Layers/Popups");
}

TEST_F(StartSceneTest, TheKeptSoundServicePlacesTheListenerAndPostsFromAnyThreadAfterARestart) {
  // The tests on the owner and the listener need the concrete class; the same cast after the
  // restart compares object identity.
  const auto sound = std::dynamic_pointer_cast<SoundService>(core::App::Get<ISoundService>());
  ASSERT_TRUE(sound);
  EXPECT_EQ(platform::engine::ObjectPath(sound->Owner()), "App");
  // The move is requested first because the listener's place in the tree, under the ground camera,
  // and its local position are results of it.
  core::App::Get<ISoundService>()->MoveListenerToLayer(static_cast<int32_t>(core::LayerId::Ground));
  const auto listener = sound->Listener();
  ASSERT_TRUE(listener);
  EXPECT_EQ(platform::engine::ObjectPath(*listener), "Layers/GroundCamera/AudioListener");
  EXPECT_EQ(listener->GetTransform().LocalPosition(),
            (platform::engine::Vector3{0.0f, -1.4f, 13.0f}));

  // A restart keeps the service and the middleware running; a post from a worker thread is
  // played on the main thread at the next frame.
  assembly.backend->RequestRestart();
  assembly.RunFrames(1);
  ASSERT_TRUE(assembly.RunUntil(core::AppUpdateState::Loop));
  EXPECT_EQ(std::dynamic_pointer_cast<SoundService>(core::App::Get<ISoundService>()), sound);
  auto& audio = assembly.Host().Audio();
  EXPECT_TRUE(audio.IsInitialized());
  // Joined at once, so the post is already waiting when the next frame runs, and the single call
  // found afterwards must be the worker's.
  std::thread([] {
    core::App::Get<ISoundService>()->PostEvent(SoundEventId::TakeDamageNpc, std::nullopt);
  }).join();
  assembly.RunFrame();
  std::vector<platform::engine::AudioCall> posts;
  // The engine's log also holds calls of other kinds, such as those from placing the listener, so
  // the posts are picked out before counting.
  for (const auto& call : audio.Calls()) {
    if (call.op == "PostEvent") posts.push_back(call);
  }
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].name, SoundEventIdExtensions::EventName(SoundEventId::TakeDamageNpc));
  // Searching backwards from position 0 can match only at the start, so this is a prefix check;
  // the part after "#" is left open.
  EXPECT_EQ(posts[0].target.rfind("AudioListener#", 0), 0u) << posts[0].target;
  // Compared with the test's own thread, which runs the frames: the worker only hands the event
  // over.
  EXPECT_EQ(posts[0].thread, std::this_thread::get_id());
}

}  // namespace
}  // namespace game
