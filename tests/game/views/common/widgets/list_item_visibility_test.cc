/*
 * Checks that an item's visibility binding writes into its view model whether the item's pivot
 * lies inside the mask above it. The fixture builds the screen, masked viewport and item while the
 * screen is inactive, so the binding is fully set up before it wakes. A test then activates the
 * screen, lets frames run and reads the flag back through the data context.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "game/views/common/widgets/small_widgets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_mask.h"
#include "platform/engine/transform.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::RectTransform;

class VisibilityListViewModel final : public core::RootSimpleViewModel {
 public:
  core::BoolProperty Visible;
  VIEW_MODEL(VisibilityListViewModel, core::RootSimpleViewModel, VM_FIELD(Visible))
};

// A 100 × 100 viewport mask centred at the origin with one item below it.
class ListItemVisibilityTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("List", *uiRoot);
    screen->SetActive(false);
    screen->AddComponent<core::View<VisibilityListViewModel>>();
    viewport = GameObject::Create("Viewport", *screen);
    viewport->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    mask = viewport->AddComponent<platform::engine::RectMask2D>();
    item = GameObject::Create("Item", *viewport);
    itemRect = item->AddComponent<RectTransform>();
    binding = item->AddComponent<ListItemVisibilityBinding>();
    binding->IsVisible.SetPath("Visible");
    binding->ItemRectTransform = itemRect;
  }

  // The cast is to a reference, so a context holding another view model type throws instead of
  // giving null. Call it once the screen has been activated.
  VisibilityListViewModel& Model() const {
    return dynamic_cast<VisibilityListViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  std::shared_ptr<GameObject> screen;
  std::shared_ptr<GameObject> viewport;
  std::shared_ptr<platform::engine::RectMask2D> mask;
  std::shared_ptr<GameObject> item;
  std::shared_ptr<RectTransform> itemRect;
  std::shared_ptr<ListItemVisibilityBinding> binding;
};

TEST_F(ListItemVisibilityTest, ThePivotCrossingTheViewportEdgePushesTheFlag) {
  screen->SetActive(true);
  RunFrame();
  RunFrame();
  EXPECT_TRUE(Model().Visible.Value());
  struct Case {
    float y;
    bool visible;
  };
  // The mask spans -50 to 50 in height, and the range is half open: -50 still counts as inside,
  // while 50 is already outside.
  for (const Case& c : {Case{49.9f, true}, Case{50, false}, Case{120, false}, Case{-50, true},
                        Case{-50.1f, false}}) {
    itemRect->SetPosition({0, c.y, 0});
    RunFrame();
    RunFrame();
    EXPECT_EQ(Model().Visible.Value(), c.visible) << c.y;
  }
}

TEST_F(ListItemVisibilityTest, WithoutAMaskAboveTheItemIsNeverVisible) {
  // The mask goes before the activation, so the binding never wakes with one above it.
  platform::engine::DestroyImmediate(*mask);
  screen->SetActive(true);
  // Starts from true, so the final false must have been written by the binding and cannot be the
  // property's default.
  Model().Visible.Set(true);
  RunFrame();
  RunFrame();
  RunFrame();
  EXPECT_FALSE(Model().Visible.Value());
}

}  // namespace
}  // namespace game
