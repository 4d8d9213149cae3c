/*
 * Checks how a Layer copies a template under its root, which templates it refuses, how GetLayer
 * finds a layer and what the default camera is. The fixture makes two root objects on engine
 * layers 5 and 7 and lists them in ListedLayers under the ids 5 and 1. GetLayer goes by id when
 * given a number and by the root's engine layer when given a LayerMask. Refusals and misses throw,
 * and the tests compare the exact messages.
 */
#include "core/views/layer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "support/engine/engine_fixture.h"

namespace core {
namespace {

using platform::engine::Camera;
using platform::engine::GameObject;
using platform::engine::LayerNames;
using platform::engine::ObjectRef;
using platform::engine::Transform;

// Layers over roots of the test's own making.
class ListedLayers final : public ILayerService {
 public:
  platform::engine::Vector2 ReferenceResolution() const override { return {1920, 1080}; }
  std::vector<Layer>& Layers() override { return layers; }
  std::optional<std::string> GetSortingLayerName(int32_t) override { return std::nullopt; }
  // Layers() hands this vector out by reference, so the fixture fills it directly.
  std::vector<Layer> layers;
};

class LayerTest : public platform::engine::test::EngineFixture {
 protected:
  LayerTest() {
    LayerNames::SetLayerName(7, "Map");
    popupsRoot = host->CreateObject("Popups");
    popupsRoot->SetLayer(5);
    mapRoot = host->CreateObject("Map");
    mapRoot->SetLayer(7);
    auto cameraObject = host->CreateObject("UICamera");
    camera = cameraObject->AddComponent<Camera>();
    service.layers.emplace_back(5, RootOf(popupsRoot), std::vector<ObjectRef<Camera>>{camera});
    // Id 1 and engine layer 7 differ on purpose of the lookup tests: mixing up the two numbers
    // would show here, while the popups layer has 5 for both. The empty camera list makes
    // DefaultCamera null.
    service.layers.emplace_back(1, RootOf(mapRoot), std::vector<ObjectRef<Camera>>{});
  }

  static ObjectRef<Transform> RootOf(const std::shared_ptr<GameObject>& object) {
    // shared_from_this returns the transform's existing ownership under a base type, hence the
    // cast. A new shared_ptr made from the reference would delete the transform a second time.
    return std::static_pointer_cast<Transform>(object->GetTransform().shared_from_this());
  }

  // An inactive template with a child, both on the default engine layer.
  static std::shared_ptr<GameObject> LayerTemplate() {
    auto root = GameObject::Create("AlertPopup");
    // Add accepts only an inactive template, so the refusal test has to switch this back on for
    // its first case.
    root->SetActive(false);
    auto body = GameObject::Create("Body", *root);
    body->SetActive(false);
    GameObject::Create("Icon", *body);
    return root;
  }

  std::shared_ptr<GameObject> popupsRoot;
  std::shared_ptr<GameObject> mapRoot;
  std::shared_ptr<Camera> camera;
  ListedLayers service;
};

TEST_F(LayerTest, AddCopiesAnInactiveUnscaledTemplateOntoTheRootsEngineLayer) {
  const Layer popups = GetLayer(&service, 5);
  auto copy = popups.Add(LayerTemplate());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->Parent(), popupsRoot);
  EXPECT_FALSE(copy->ActiveSelf());
  EXPECT_EQ(copy->Layer(), 5);
  EXPECT_EQ(copy->GetChild(0)->Layer(), 5);
  EXPECT_EQ(copy->GetChild(0)->GetChild(0)->Layer(), 5);  // below an inactive child too
  EXPECT_EQ(popups.DefaultCamera(), camera);
  EXPECT_EQ(GetLayer(&service, 1).DefaultCamera(), nullptr);
}

TEST_F(LayerTest, AddRefusesActiveScaledAndMissingTemplatesWithoutACopy) {
  const Layer popups = GetLayer(&service, 5);
  auto active = LayerTemplate();
  active->SetActive(true);
  auto scaled = LayerTemplate();
  // One axis away from 1 is enough to be refused, and the message prints all three with one
  // decimal.
  scaled->GetTransform().SetLocalScale({1, 1, 2});
  struct Case {
    std::shared_ptr<GameObject> obj;
    std::string message;
  };
  const Case cases[] = {
      {active, "Prefab(AlertPopup) should be inactive"},
      {scaled, "( ͡° ͜ʖ ͡°) Prefab \"AlertPopup\" should be without scale, but has (1.0, 1.0, 2.0)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      popups.Add(c.obj);
      // Reached only if Add returned; it records the failure and lets the next case run.
      ADD_FAILURE() << "accepted";
    } catch (const base::InvalidOperationException& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  EXPECT_THROW(popups.Add(nullptr), base::ArgumentNullException);
  // The first argument of this form must not be null either, even when the template is acceptable.
  EXPECT_THROW(popups.Add(nullptr, LayerTemplate()), base::ArgumentNullException);
  // None of the four refused calls above left a copy under the root.
  EXPECT_EQ(popupsRoot->ChildCount(), 0u);
}

TEST_F(LayerTest, GetLayerFindsByIdAndByEngineLayerOrNamesTheMiss) {
  EXPECT_EQ(GetLayer(&service, 1).RootGameObject.Get(), mapRoot);
  // Engine layer 7 belongs to the layer with id 1, so the number passed in and the Id found
  // differ.
  EXPECT_EQ(GetLayer(&service, LayerMask{7}).Id, 1);
  EXPECT_EQ(GetLayer(&service, LayerMask{5}).Id, 5);
  struct Case {
    std::function<void()> lookup;
    std::string message;
  };
  // A miss by id prints the number alone. A miss by engine layer prints the layer's name and then
  // its number: 0 is named Default, while 12 has no name, which leaves just "(12)".
  const Case cases[] = {
      {[&] { GetLayer(&service, 9); }, "Layer 9 not found"},
      {[&] { GetLayer(&service, LayerMask{0}); }, "Layer Default(0) not found"},
      {[&] { GetLayer(&service, LayerMask{12}); }, "Layer (12) not found"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    try {
      c.lookup();
      ADD_FAILURE() << "found";
    } catch (const base::InvalidOperationException& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  EXPECT_THROW(GetLayer(nullptr, 1), base::ArgumentNullException);
}

TEST_F(LayerTest, ADestroyedCameraIsNoDefaultCamera) {
  const Layer popups = GetLayer(&service, 5);
  // popups was fetched before this, and the fixture still holds a shared_ptr to the camera.
  // DefaultCamera must therefore look at the engine's destroyed state when it is called, not just
  // at whether the pointer is null.
  platform::engine::DestroyImmediate(camera->Owner());
  EXPECT_EQ(popups.DefaultCamera(), nullptr);
}

}  // namespace
}  // namespace core
