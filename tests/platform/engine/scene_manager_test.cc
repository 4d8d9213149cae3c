/*
 * Drives a scene manager one frame at a time through the fixture's host and judges it by a journal
 * of strings that probe components and a SceneLoaded handler append to. A scripted pacer decides
 * how many frames a load takes: an answer below 1 leaves the load pending, and 1 completes it.
 * Factories registered under a name build a scene's root objects, so the journal's order shows
 * updates, destruction, creation and the loaded event against each other. The later tests reach
 * the same loads through JSON descriptions and asset bundles instead of factories.
 */
#include "platform/engine/scene_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/asset_bundle_file.h"
#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/screen_text.h"
#include "platform/engine/text.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

using ::testing::ElementsAre;

// Answers the scripted progress of each frame, then 1.
class ScriptedScenePacer final : public ISceneLoadPacer {
 public:
  // Records the scene before answering, so a test can tell from asked which load was stepped in
  // which frame. The script is one queue for all loads: with {0.5} the first question gets 0.5 and
  // the second gets 1, whichever scene asks.
  float NextProgress(std::string_view scene, float) override {
    asked.emplace_back(scene);
    if (script.empty()) return 1.0f;
    const float next = script.front();
    // The value was copied out above because pop_front destroys the front element.
    script.pop_front();
    return next;
  }
  std::deque<float> script;
  std::vector<std::string> asked;
};

// Notes its creation, updates and destruction.
class SceneProbe final : public Component {
 public:
  // The journal is held by reference, so several probes write into one ordered list, and that list
  // must exist whenever a hook runs.
  SceneProbe(std::vector<std::string>& journal, std::string name)
      : _journal(journal), _name(std::move(name)) {}

 protected:
  void OnCreate() override { _journal.push_back(_name + ".create"); }
  void OnUpdate() override { _journal.push_back(_name + ".update"); }
  void OnDestroy() override { _journal.push_back(_name + ".destroy"); }

 private:
  std::vector<std::string>& _journal;
  std::string _name;
};

class SceneManagerTest : public test::EngineFixture {
 protected:
  // Registers three scenes that differ only in name: loading Town makes a root called TownRoot
  // whose probe journals as Town. Nothing is built here; a factory runs when its load completes.
  SceneManagerTest() {
    host->Scenes().SetPacer(pacer);
    for (const char* name : {"Town", "Map", "Shop"}) {
      // The name is captured as a pointer, which stays good after the loop because it points to a
      // string literal.
      host->Scenes().RegisterScene(name, [this, name](Scene& scene) {
        auto root = GameObject::Create(std::string(name) + "Root");
        root->AddComponent<SceneProbe>(journal, name);
        scene.AddRootObject(root);
      });
    }
    // The handler shares the probes' journal, which is what lets a test check that a scene's
    // objects are created before its loaded event.
    loaded = host->Scenes().SceneLoaded.Subscribe(
        [this](Scene& scene, LoadSceneMode) { journal.push_back("loaded " + scene.Name()); });
  }

  std::vector<std::string> journal;
  // Built by a member initializer, so it already exists when the constructor body hands it to the
  // scene manager.
  std::shared_ptr<ScriptedScenePacer> pacer = std::make_shared<ScriptedScenePacer>();
  base::HandlerId loaded{};
};

// The script covers two frames and the third finds it empty, so progress runs 0.25, 0.5, 1 and the
// scene appears in the third frame.
TEST_F(SceneManagerTest, ALoadReportsThePacersProgressEachFrameThenMakesTheScene) {
  pacer->script = {0.25f, 0.5f};
  auto operation = host->Scenes().LoadSceneAsync("Town", LoadSceneMode::Single);
  ASSERT_NE(operation, nullptr);
  std::vector<float> progress;
  // This callback supplies the third progress value; the test itself pushes just the first two. A
  // callback that ran early or twice would break the three-element match below.
  operation->SetCompleted([&](AsyncOperation& done) { progress.push_back(done.Progress()); });
  RunFrame();  // asked outside a frame: stepped in this one
  progress.push_back(operation->Progress());
  RunFrame();
  progress.push_back(operation->Progress());
  EXPECT_FALSE(operation->IsDone());
  // A pending load is not visible by name: the scene becomes valid once its factory has run.
  EXPECT_FALSE(host->Scenes().GetSceneByName("Town").isValid);
  RunFrame();
  EXPECT_TRUE(operation->IsDone());
  EXPECT_THAT(progress, ElementsAre(0.25f, 0.5f, 1.0f));
  EXPECT_THAT(journal, ElementsAre("Town.create", "loaded Town"));
  EXPECT_TRUE(host->Scenes().GetSceneByName("Town").isLoaded);
  // The frame that completes the load journals no update, so the new objects get their first one
  // in the following frame.
  RunFrame();
  EXPECT_EQ(journal.back(), "Town.update");
  EXPECT_EQ(host->WorldRoots().back()->GetScene()->Name(), "Town");
}

// The kept object is made through the host instead of by a scene's factory, and that is why a
// Single load leaves it alone.
TEST_F(SceneManagerTest, ASingleLoadUnloadsEveryScenesObjectsButNotTheLongLivedOnes) {
  auto kept = host->CreateObject("Kept");
  kept->AddComponent<SceneProbe>(journal, "kept");
  host->Scenes().LoadSceneAsync("Town", LoadSceneMode::Single);
  // Both loads are asked before a frame runs and the script is empty, so one frame completes them
  // in order: Town replaces what was loaded, then Map joins it, giving two scenes.
  host->Scenes().LoadSceneAsync("Map", LoadSceneMode::Additive);
  RunFrame();
  ASSERT_EQ(host->Scenes().LoadedScenes().size(), 2u);
  // Drops the creation and loaded notes, so the check below covers one frame only.
  journal.clear();
  host->Scenes().LoadSceneAsync("Shop", LoadSceneMode::Single);
  RunFrame();
  // The order within the frame is the point: components update first, then the old scenes are
  // destroyed in the order they were loaded, and only then is the new one created and announced.
  // The outgoing scenes therefore still get an update in the frame that removes them.
  EXPECT_THAT(journal, ElementsAre("kept.update", "Town.update", "Map.update", "Town.destroy",
                                   "Map.destroy", "Shop.create", "loaded Shop"));
  EXPECT_TRUE(kept->IsAlive());
  EXPECT_FALSE(host->Scenes().GetSceneByName("Town").isValid);
}

TEST_F(SceneManagerTest, AnUnloadDestroysTheScenesObjectsAtTheNextStep) {
  host->Scenes().LoadSceneAsync("Town", LoadSceneMode::Additive);
  RunFrame();
  // Holding the shared pointer keeps the object's memory after the unload, so IsAlive can still be
  // asked of it.
  auto root = host->Scenes().LoadedScenes().front()->RootObjects().front();
  auto unload = host->Scenes().UnloadSceneAsync("Town");
  ASSERT_NE(unload, nullptr);
  // The request alone destroys nothing; the work waits for the next frame's step.
  EXPECT_TRUE(root->IsAlive());
  RunFrame();
  EXPECT_TRUE(unload->IsDone());
  EXPECT_FALSE(root->IsAlive());
  EXPECT_THAT(host->WorldRoots(), ::testing::IsEmpty());
}

// The answer is a null operation, not an exception, both for a name nobody registered and for
// Town, which is registered by the fixture but not loaded.
TEST_F(SceneManagerTest, UnknownScenesGiveNoOperation) {
  EXPECT_EQ(host->Scenes().LoadSceneAsync("Nowhere", LoadSceneMode::Single), nullptr);
  EXPECT_EQ(host->Scenes().UnloadSceneAsync("Town"), nullptr);  // not loaded
  EXPECT_FALSE(host->Scenes().GetSceneByName("Nowhere").isValid);
}

// Start takes two frames, 0.5 and then 1, and its factory starts a routine that asks for Map in
// the middle of the second. Map is stepped and made in the third, after that frame's routines have
// had their turn, so the routine resumes in the fourth.
TEST_F(SceneManagerTest, ARoutineWaitsOnALoadAndALoadAskedInAFrameStepsFromTheNext) {
  auto runner = host->CreateObject("Runner")->AddComponent<SceneProbe>(journal, "runner");
  RunFrame();
  journal.clear();
  // A coroutine lambda keeps its captures in the closure object, not in the coroutine's own frame.
  // The closure must therefore outlive the routine, which is why it is a named local and not
  // written inside the StartRoutine call.
  auto waiting = [this]() -> Routine {
    auto operation = host->Scenes().LoadSceneAsync("Map", LoadSceneMode::Additive);
    // The load operation doubles as a wait step: the routine stays suspended here until the
    // operation is done.
    co_yield std::static_pointer_cast<IWaitStep>(operation);
    journal.push_back("waited");
  };
  pacer->script = {0.5f};
  // This factory adds no root object; it serves to run code inside a frame's scene step. It
  // captures the test's locals by reference, so the load has to complete before the test returns.
  host->Scenes().RegisterScene("Start", [&](Scene&) { runner->StartRoutine(waiting()); });
  host->Scenes().LoadSceneAsync("Start", LoadSceneMode::Additive);
  RunFrame();
  EXPECT_THAT(pacer->asked, ElementsAre("Start"));
  RunFrame();  // Start is made; its factory asks for Map, which steps from the next frame
  EXPECT_THAT(pacer->asked, ElementsAre("Start", "Start"));
  RunFrame();  // Map is made after this frame's routines' step
  EXPECT_THAT(pacer->asked, ElementsAre("Start", "Start", "Map"));
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("waited")));
  RunFrame();
  EXPECT_THAT(journal, ::testing::Contains("waited"));
}

TEST_F(SceneManagerTest, ScenesCanvasesAppearOnTheDump) {
  host->Scenes().RegisterScene("Hud", [](Scene& scene) {
    auto root = GameObject::Create("Hud");
    root->AddComponent<Canvas>();
    // The label is attached to the root as its child, so handing the root alone to the scene
    // brings both in.
    auto label = GameObject::Create("Gold", *root)->AddComponent<Text>();
    label->SetText("120");
    scene.AddRootObject(root);
  });
  host->Scenes().LoadSceneAsync("Hud", LoadSceneMode::Single);
  RunFrame();
  EXPECT_EQ(ScreenText::Dump(*host),
            "screen 1920x1080 safe-area 0,0,0,0\n"
            "canvas Default order 0 camera none\n"
            "    text Gold \"120\"\n");
}

}  // namespace
}  // namespace platform::engine

namespace platform::engine {
namespace {

// A description is parsed when it is registered, while its objects are made anew at each load. An
// inactive root is still counted among the scene's roots, hence two entries with the second
// inactive.
TEST_F(SceneManagerTest, ASceneDescriptionPlacesFreshCopiesOfItsRootsAtEachLoad) {
  host->Scenes().RegisterSceneDescription("Lobby", R"({ "roots": [
      { "name": "Hud", "components": [ { "type": "Canvas" } ],
        "children": [ { "name": "Gold", "components": [ { "type": "Text", "Text": "120" } ] } ] },
      { "name": "Hidden", "active": false } ] })",
                                          "Scenes/Lobby.json");
  host->Scenes().LoadSceneAsync("Lobby", LoadSceneMode::Single);
  RunFrame();
  // A copy of the list, so these handles outlast the scene and can be questioned after the second
  // load.
  const auto first = host->Scenes().LoadedScenes().front()->RootObjects();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_TRUE(first[0]->ActiveInHierarchy());
  EXPECT_FALSE(first[1]->ActiveInHierarchy());
  EXPECT_EQ(first[0]->GetChild(0)->GetComponent<Text>()->GetText(), "120");

  // A Single load of the scene already loaded is not skipped: the old roots die and new ones take
  // their place.
  host->Scenes().LoadSceneAsync("Lobby", LoadSceneMode::Single);
  RunFrame();
  EXPECT_FALSE(first[0]->IsAlive());
  EXPECT_TRUE(host->Scenes().LoadedScenes().front()->RootObjects()[0]->IsAlive());

  // A fault surfaces at registration, before any load, with the file and the JSON pointer in its
  // message, and the name stays unregistered.
  try {
    host->Scenes().RegisterSceneDescription("Bad", R"({ "roots": [ { "nam": "x" } ] })",
                                            "Scenes/Bad.json");
    ADD_FAILURE() << "no failure";
  } catch (const base::FormatException& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("Scenes/Bad.json: /roots/0/nam: unknown key nam"));
  }
  EXPECT_FALSE(host->Scenes().HasScene("Bad"));
}

// The path's file name is User_Sector with capitals, yet the load asks for user_sector and the
// loaded event reports that lower-case name. The first request, made before the bundle exists,
// shows that the name is otherwise unknown.
TEST_F(SceneManagerTest, AScenePathOfALoadedBundleLoadsByItsFileName) {
  EXPECT_EQ(host->Scenes().LoadSceneAsync("user_sector", LoadSceneMode::Single), nullptr);
  // Builds a bundle wholly in memory holding one scene entry. The bytes go through Write and then
  // Read, so the scene passes through the bundle file format as a stored one would.
  const auto bundleOf = [](const std::string& name, const std::string& path, std::string text) {
    BundleFileHeader header;
    header.Name = name;
    header.VersionKey = "1.89.0";
    header.BundleVersion = 1;
    const std::vector<uint8_t> bytes = AssetBundleFile::Write(
        header, {{path, BundleAssetType::Scene, std::vector<uint8_t>(text.begin(), text.end())}});
    std::string error;
    auto contents = AssetBundleFile::Read(bytes, &error);
    EXPECT_TRUE(contents) << error;
    return AssetBundle::LoadFromContents(std::move(*contents));
  };
  auto bundle = bundleOf("user_sector", "assets/bundles/user_sector/User_Sector.scene",
                         R"({ "roots": [ { "name": "Sector" } ] })");
  ASSERT_NE(host->Scenes().LoadSceneAsync("user_sector", LoadSceneMode::Single), nullptr);
  RunFrame();
  ASSERT_EQ(host->Scenes().LoadedScenes().size(), 1u);
  EXPECT_EQ(host->Scenes().LoadedScenes().front()->RootObjects().at(0)->Name(), "Sector");
  // No create note appears, because the described object carries no probe.
  EXPECT_THAT(journal, ElementsAre("loaded user_sector"));
  bundle->Unload(true);

  // A malformed scene of a bundle is reported and gives no operation.
  auto broken = bundleOf("other_sector", "assets/bundles/other_sector/other_sector.scene",
                         R"({ "roots": [ { "nam": "x" } ] })");
  EXPECT_EQ(host->Scenes().LoadSceneAsync("other_sector", LoadSceneMode::Single), nullptr);
  broken->Unload(true);
}

}  // namespace
}  // namespace platform::engine
