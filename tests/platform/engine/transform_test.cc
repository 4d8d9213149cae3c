#include "platform/engine/transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "base/exceptions.h"
#include "platform/engine/game_object.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Counts the size changes of its object's rectangle.
class SizeWatcher final : public Component {
 public:
  int changes = 0;

 protected:
  void OnRectTransformDimensionsChange() override { ++changes; }
};

class TransformTest : public test::EngineFixture {};

TEST_F(TransformTest, WorldValuesComposeThroughTheChain) {
  auto parent = host->CreateObject("Parent");
  auto& p = parent->GetTransform();
  p.SetLocalPosition({10, 0, 0});
  p.SetLocalRotation(Quaternion::AroundZ(90));
  p.SetLocalScale({2, 2, 1});
  auto child = GameObject::Create("Child", *parent);
  auto& c = child->GetTransform();
  c.SetLocalPosition({1, 0, 0});

  // (1, 0) scaled by 2, turned a quarter, moved by (10, 0): (10, 2).
  ExpectNear(c.Position(), {10, 2, 0});
  ExpectNear(c.LossyScale(), {2, 2, 1});
  c.SetPosition({10, 4, 0});
  ExpectNear(c.LocalPosition(), {2, 0, 0});
  ExpectNear(p.InverseTransformPoint(p.TransformPoint({3, -1, 5})), {3, -1, 5});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlaceOrTheLocalOne) {
  auto a = host->CreateObject("A");
  a->GetTransform().SetLocalPosition({5, 5, 0});
  auto b = host->CreateObject("B");
  b->GetTransform().SetLocalPosition({1, 2, 0});
  auto c = host->CreateObject("C");
  c->GetTransform().SetLocalPosition({1, 2, 0});

  b->GetTransform().SetParent(&a->GetTransform(), true);
  ExpectNear(b->GetTransform().Position(), {1, 2, 0});
  ExpectNear(b->GetTransform().LocalPosition(), {-4, -3, 0});
  c->GetTransform().SetParent(&a->GetTransform(), false);
  ExpectNear(c->GetTransform().Position(), {6, 7, 0});
  EXPECT_THAT(host->Objects(), ::testing::ElementsAre(a));  // no longer roots

  EXPECT_THROW(a->GetTransform().SetParent(&b->GetTransform()), base::InvalidOperationException);
}

TEST_F(TransformTest, SiblingOrderMoves) {
  auto root = host->CreateObject("Root");
  auto first = GameObject::Create("1", *root);
  auto second = GameObject::Create("2", *root);
  auto third = GameObject::Create("3", *root);
  third->GetTransform().SetAsFirstSibling();
  EXPECT_THAT(root->Children(), ::testing::ElementsAre(third, first, second));
  third->GetTransform().SetAsLastSibling();
  first->GetTransform().SetSiblingIndex(1);
  EXPECT_THAT(root->Children(), ::testing::ElementsAre(second, first, third));
  EXPECT_EQ(third->GetTransform().GetSiblingIndex(), 2u);
  EXPECT_EQ(&root->GetTransform().GetChild(0), &second->GetTransform());
  EXPECT_THROW(root->GetTransform().GetChild(3), base::ArgumentOutOfRangeException);
}

TEST_F(TransformTest, ALayoutRectangleFollowsItsAnchorsPivotAndTheParentsRectangle) {
  auto canvas = host->CreateObject("Canvas");
  auto canvasRect = canvas->AddComponent<RectTransform>();
  canvasRect->SetSizeDelta({1920, 1080});
  auto panel = GameObject::Create("Panel", *canvas);
  auto rect = panel->AddComponent<RectTransform>();
  auto watcher = panel->AddComponent<SizeWatcher>();

  rect->SetAnchorMin({0, 0});
  rect->SetAnchorMax({1, 0.5f});  // stretch: 1920 wide, 540 high, plus the size delta
  rect->SetSizeDelta({-20, 0});
  rect->SetPivot({0, 0});
  EXPECT_EQ(rect->GetRect(), (Rect{0, 0, 1900, 540}));
  rect->SetOffsetMin({10, 10});
  EXPECT_EQ(rect->OffsetMin(), (Vector2{10, 10}));
  EXPECT_EQ(rect->GetRect().Size(), (Vector2{1890, 530}));

  const int before = watcher->changes;
  canvasRect->SetSizeDelta({1000, 1080});  // the child's size follows its parent's
  EXPECT_EQ(watcher->changes, before + 1);
  rect->SetAnchoredPosition({5, 5});  // a move is no size change
  EXPECT_EQ(watcher->changes, before + 1);

  const auto corners = rect->GetWorldCorners();
  EXPECT_NEAR(corners[2].x - corners[0].x, rect->GetRect().width, 1e-3f);
}

TEST_F(TransformTest, TheVectorTextFormHasOneDecimalAtLeast) {
  EXPECT_EQ(VectorText(Vector3{1, 1, 2}), "(1.0, 1.0, 2.0)");
  EXPECT_EQ(VectorText(Vector3{0.25f, -3, 0}), "(0.25, -3.0, 0.0)");
  EXPECT_EQ(VectorText(Vector2{1.5f, 2}), "(1.5, 2.0)");
}

}  // namespace
}  // namespace platform::engine
