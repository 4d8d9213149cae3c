/*
 * Checks the list of UI layers and the components that read or change it. The fixture builds a
 * test layer root and registers it as the layer service, and the tests then hang objects under the
 * layer roots and look at what the components did. A dynamic camera registers as soon as it is
 * added, while the canvas and layer setters apply their values when a frame runs. Fields set right
 * after AddComponent are therefore still in time for those setters. The last test loads scenes to
 * show that a layer root outlives the scene it came from.
 */
#include "core/views/services/layers_root.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_manager.h"
#include "support/scoped_service.h"
#include "support/views/test_layers.h"
#include "support/views/view_fixture.h"

namespace core {
namespace {

using platform::engine::Camera;
using platform::engine::Canvas;
using platform::engine::CanvasScaler;
using platform::engine::GameObject;

class LayersRootTest : public test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    layers = test::MakeTestLayers(*host);
    // The slot is optional because the root to register exists only once the base SetUp has run
    // and the layers are made. It is declared after the layers, so it is destroyed before them.
    slot.emplace(layers.root);
  }

  // A child of the root of `id`.
  std::shared_ptr<GameObject> Under(LayerId id, const std::string& name) {
    return GameObject::Create(name, *layers.roots.at(id));
  }

  test::TestLayers layers;
  std::optional<test::ScopedService<ILayerService>> slot;
};

TEST_F(LayersRootTest, TheTwelveLayersComeInTheirOrderWithTheirCamerasAndSortingNames) {
  struct Expected {
    LayerId id;
    std::shared_ptr<Camera> camera;
    std::optional<std::string> sortingLayer;
  };
  const std::vector<Expected> expected = {
      {LayerId::Ground, layers.groundCamera, "Ground"},
      {LayerId::Map, nullptr, std::nullopt},
      {LayerId::Minimap, layers.minimapCamera, "Minimap"},
      {LayerId::Forms, layers.uiCamera, "Forms"},
      {LayerId::Tooltips, layers.uiCamera, "Tooltips"},
      {LayerId::Popups, layers.uiCamera, "Popups"},
      {LayerId::HUD, layers.uiCamera, "HUD"},
      {LayerId::Adviser, layers.uiCamera, "Adviser"},
      {LayerId::LoadingScreen, layers.uiCamera, "LoadingScreen"},
      {LayerId::SupportForm, layers.uiCamera, "SupportForm"},
      {LayerId::AlertPopups, layers.uiCamera, "AlertPopups"},
      {LayerId::BlockUI, layers.uiCamera, "BlockUI"},
  };
  auto& built = layers.root->Layers();
  ASSERT_EQ(built.size(), expected.size());
  // The index gives the position in the list and the id is compared separately, so a layer in the
  // wrong place fails even if its camera is right.
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto id = static_cast<int32_t>(expected[i].id);
    EXPECT_EQ(built[i].Id, id) << i;
    EXPECT_EQ(built[i].DefaultCamera(), expected[i].camera) << id;
    EXPECT_EQ(built[i].RootGameObject.Get(), layers.roots.at(expected[i].id)) << id;
    EXPECT_EQ(layers.root->GetSortingLayerName(id), expected[i].sortingLayer) << id;
  }
  // The ground layer holds two cameras, of which DefaultCamera() gives the ground camera.
  EXPECT_EQ(built[0].Cameras.size(), 2u);
  EXPECT_TRUE(built[1].Cameras.empty());
  // Comparing addresses shows that repeated calls hand out the same list, not a fresh one.
  EXPECT_EQ(&layers.root->Layers(), &built);
  // An id without a layer yields an empty optional instead of an exception.
  EXPECT_EQ(layers.root->GetSortingLayerName(12), std::nullopt);
  EXPECT_EQ(layers.root->ReferenceResolution(), (platform::engine::Vector2{1920, 1080}));
}

TEST_F(LayersRootTest, ADynamicCameraTakesOverItsLayerAndASecondOneReplacesItWithAnError) {
  // Plain auto makes a copy here, so the cameras from before stay available for comparison after
  // the layer has changed.
  const auto before = layers.root->Layers();
  auto first = Under(LayerId::Map, "MapCamera");
  // The layer number and the Camera are in place before DynamicRootLayerCamera is added, because
  // the registration is checked straight away with no frame in between.
  first->SetLayer(test::TestLayers::kMapLayer);
  auto firstCamera = first->AddComponent<Camera>();
  first->AddComponent<DynamicRootLayerCamera>();
  EXPECT_TRUE(ConsoleWith("Layer camera").empty());
  EXPECT_EQ(GetLayer(layers.root.get(), static_cast<int32_t>(LayerId::Map)).DefaultCamera(),
            firstCamera);
  const auto& after = layers.root->Layers();
  // Only the map layer may change; the others must still have the cameras they had in the copy.
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i].Id == static_cast<int32_t>(LayerId::Map)) continue;
    EXPECT_EQ(after[i].DefaultCamera(), before[i].DefaultCamera()) << after[i].Id;
  }

  auto second = Under(LayerId::Map, "OtherMapCamera");
  second->SetLayer(test::TestLayers::kMapLayer);
  auto secondCamera = second->AddComponent<Camera>();
  second->AddComponent<DynamicRootLayerCamera>();
  // The second registration is reported as an error and still wins, so the newest camera becomes
  // the default.
  EXPECT_EQ(
      ConsoleWith("Layer camera"),
      std::vector<std::string>{"[Layers/Map/OtherMapCamera] Error! Layer camera already setted."});
  EXPECT_EQ(GetLayer(layers.root.get(), static_cast<int32_t>(LayerId::Map)).DefaultCamera(),
            secondCamera);
  // Unloaded with its scene, the camera does not linger.
  platform::engine::DestroyImmediate(*second);
  // The first camera is still alive, yet the layer does not fall back to it: after the second is
  // destroyed the default is null.
  EXPECT_EQ(GetLayer(layers.root.get(), static_cast<int32_t>(LayerId::Map)).DefaultCamera(),
            nullptr);
}

TEST_F(LayersRootTest, ACanvasTakesTheCameraSortingLayerAndResolutionOfItsParentsLayer) {
  auto forms = Under(LayerId::Forms, "Inventory");
  auto scaler = forms->AddComponent<CanvasScaler>();
  auto canvas = forms->AddComponent<Canvas>();
  forms->AddComponent<CanvasLayerSetup>();
  auto map = Under(LayerId::Map, "MapOverlay");
  auto mapCanvas = map->AddComponent<Canvas>();
  // The map layer has no sorting name to pass on, so a name chosen by the canvas itself must
  // survive the setup.
  mapCanvas->SortingLayerName = "HUD";
  map->AddComponent<CanvasLayerSetup>();
  auto kept = Under(LayerId::HUD, "Kept");
  auto keptScaler = kept->AddComponent<CanvasScaler>();
  // With this switched off the scaler keeps 800 by 600 instead of taking the root's 1920 by 1080.
  kept->AddComponent<CanvasLayerSetup>()->UseRootResolution = false;
  // Nothing has been applied yet; the values arrive with the frame below.
  EXPECT_EQ(canvas->SortingLayerName, "Default");
  RunFrame();
  EXPECT_EQ(scaler->ReferenceResolution, (platform::engine::Vector2{1920, 1080}));
  EXPECT_EQ(canvas->WorldCamera.Get(), layers.uiCamera);
  EXPECT_EQ(canvas->SortingLayerName, "Forms");
  EXPECT_EQ(mapCanvas->SortingLayerName, "HUD");
  EXPECT_EQ(mapCanvas->WorldCamera.Get(), nullptr);
  EXPECT_EQ(keptScaler->ReferenceResolution, (platform::engine::Vector2{800, 600}));
}

TEST_F(LayersRootTest, ACanvasUnderAnObjectOfNoLayerStaysAsItWas) {
  auto stray = host->CreateObject("Stray");
  // The number 3 on the parent is the one looked up, as the logged message shows, and it must not
  // belong to a layer root.
  stray->SetLayer(3);
  auto child = GameObject::Create("Panel", *stray);
  auto canvas = child->AddComponent<Canvas>();
  child->AddComponent<CanvasLayerSetup>();
  RunFrame();
  EXPECT_EQ(canvas->SortingLayerName, "Default");
  EXPECT_EQ(ConsoleWith("Layer (3) not found").size(), 1u);
}

TEST_F(LayersRootTest, ASortingLayerSetterForcesTheCanvasOntoTheChosenLayer) {
  auto object = Under(LayerId::Forms, "Badge");
  auto canvas = object->AddComponent<Canvas>();
  object->AddComponent<CanvasSortingLayerSetter>()->SortingLayer = LayerId::Tooltips;
  // This object has no Canvas, so its setter can only log an error, with the object's name
  // appended directly to the text.
  auto bare = Under(LayerId::Forms, "Bare");
  bare->AddComponent<CanvasSortingLayerSetter>();
  RunFrame();
  EXPECT_TRUE(canvas->OverrideSorting);
  EXPECT_EQ(canvas->SortingLayerName, "Tooltips");
  EXPECT_TRUE(Logged(logging::LoggingLevel::Error, "Canvas is nullBare"));
}

TEST_F(LayersRootTest, ACustomLayerSetterMovesItsObjectAlone) {
  auto object = Under(LayerId::Forms, "Model");
  auto child = GameObject::Create("Mesh", *object);
  // The 12 ends up as the object's layer number unchanged, so it is not read as a set of bits.
  object->AddComponent<CustomLayerSetter>()->CustomLayer = LayerMask{12};
  RunFrame();
  EXPECT_EQ(object->Layer(), 12);
  EXPECT_EQ(child->Layer(), 0);
}

TEST_F(LayersRootTest, ASceneLayersSetupSwitchesTheListedRoots) {
  // Each entry pairs a layer number with the active state its root should get: ground goes off and
  // map goes on.
  const std::vector<SceneLayersSetup::SetupData> setups = {
      {test::TestLayers::kGroundLayer, false}, {test::TestLayers::kMapLayer, true}, {30, false}};
  layers.roots.at(LayerId::Map)->SetActive(false);
  struct Case {
    SceneLayersSetup::SetupType type;
    float delay;
    int framesBefore;  // frames of 0.1 s in which the roots are still unchanged
  };
  for (const Case& c : {Case{SceneLayersSetup::SetupType::OnEnable, 0.0f, 0},
                        Case{SceneLayersSetup::SetupType::OnEnable, 0.5f, 4}}) {
    // Both roots start opposite to the wanted state in each case, so a switch left over from the
    // previous case cannot pass for a new one.
    layers.roots.at(LayerId::Ground)->SetActive(true);
    layers.roots.at(LayerId::Map)->SetActive(false);
    auto object = GameObject::Create("Setup", *host->CreateObject("Scene"));
    // The object is inactive while the component is added and filled in, so enabling it below runs
    // the setup with the final type, list and delay.
    object->SetActive(false);
    auto setup = object->AddComponent<SceneLayersSetup>();
    setup->SetupLayerType = c.type;
    setup->LayerSetups = setups;
    setup->DelaySeconds = c.delay;
    object->SetActive(true);
    // With a delay of 0.5 the checks fall at 0, 0.1, 0.2 and 0.3 seconds. The fourth frame reaches
    // 0.4, and the one after the loop reaches 0.5 and switches the roots. With no delay the loop
    // is skipped and a single frame is enough.
    for (int i = 0; i < c.framesBefore; ++i) {
      EXPECT_TRUE(layers.roots.at(LayerId::Ground)->ActiveSelf()) << c.delay << " " << i;
      RunFrame(0.1f);
    }
    RunFrame(0.1f);
    EXPECT_FALSE(layers.roots.at(LayerId::Ground)->ActiveSelf()) << c.delay;
    EXPECT_TRUE(layers.roots.at(LayerId::Map)->ActiveSelf()) << c.delay;
  }
  auto onDemand = host->CreateObject("OnDemand")->AddComponent<SceneLayersSetup>();
  layers.roots.at(LayerId::Ground)->SetActive(true);
  onDemand->SetupLayerType = SceneLayersSetup::SetupType::OnDemand;
  onDemand->LayerSetups = setups;
  // Turning the owner off and on would trigger an OnEnable setup; for OnDemand the ground root
  // must stay active until Setup() is called.
  onDemand->Owner().SetActive(false);
  onDemand->Owner().SetActive(true);
  EXPECT_TRUE(layers.roots.at(LayerId::Ground)->ActiveSelf());
  onDemand->Setup();
  EXPECT_FALSE(layers.roots.at(LayerId::Ground)->ActiveSelf());
}

TEST_F(LayersRootTest, ALayersRootInAScenesRootIsKeptAcrossSceneLoads) {
  std::shared_ptr<GameObject> kept;
  // The object is created by the scene's own loading callback, so kept stays null until the load
  // has run.
  host->Scenes().RegisterScene("Boot", [&kept](platform::engine::Scene& scene) {
    kept = GameObject::Create("SceneLayers");
    kept->AddComponent<LayersRoot>();
    scene.AddRootObject(kept);
  });
  host->Scenes().RegisterScene("Town", [](platform::engine::Scene&) {});
  host->Scenes().LoadSceneAsync("Boot", platform::engine::LoadSceneMode::Single);
  RunFrame();
  RunFrame();
  ASSERT_TRUE(kept);
  // Single mode replaces the loaded scene, which would normally take its root objects with it.
  host->Scenes().LoadSceneAsync("Town", platform::engine::LoadSceneMode::Single);
  RunFrame();
  RunFrame();
  EXPECT_TRUE(host->Scenes().GetSceneByName("Town").isValid);
  EXPECT_FALSE(kept->IsDestroyed());
  EXPECT_TRUE(kept->ActiveInHierarchy());
  // The surviving object belongs to no scene any more, which is why unloading Boot leaves it
  // alone.
  EXPECT_EQ(kept->GetScene(), nullptr);
}

}  // namespace
}  // namespace core
