/*
 * Checks that a size binding leaves the panel as it was built when the first value arrives, and
 * that later changes play the size tween forward for true and backward for false.
 */
#include "game/views/common/tweens/tween_size_binding.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::RectTransform;
using platform::engine::Vector2;

class FoldingPanelViewModel final : public core::RootSimpleViewModel {
 public:
  core::BoolProperty Expanded;
  VIEW_MODEL(FoldingPanelViewModel, core::RootSimpleViewModel, VM_FIELD(Expanded))
};

class TweenSizeBindingTest : public core::test::ViewFixture {};

TEST_F(TweenSizeBindingTest, TheFirstValueKeepsTheBuiltStateAndLaterChangesPlayBothWays) {
  auto screen = GameObject::Create("Screen", *uiRoot);
  screen->SetActive(false);
  screen->AddComponent<core::View<FoldingPanelViewModel>>();
  auto panel = GameObject::Create("Panel", *screen);
  panel->AddComponent<RectTransform>();
  auto size = panel->AddComponent<TweenSizeDelta>();
  size->_from = {0, 10, 0};
  size->_to = {0, 80, 0};
  // A zero duration completes a run inside the play call, so the single frame is needed only to
  // deliver the property change.
  size->_duration = 0.0f;
  auto binding = panel->AddComponent<TweenSizeBinding>();
  binding->Tweener = size;
  binding->Path.SetPath("Expanded");
  auto& rect = dynamic_cast<RectTransform&>(panel->GetTransform());
  // 40 differs from both tween ends, 10 and 80, so a run started by the first value would be
  // visible.
  rect.SetSizeDelta({0, 40});
  screen->SetActive(true);
  auto& viewModel = dynamic_cast<FoldingPanelViewModel&>(
      *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  RunFrame();
  EXPECT_EQ(rect.SizeDelta(), (Vector2{0, 40}));  // as built

  viewModel.Expanded.Set(true);
  RunFrame();
  EXPECT_EQ(rect.SizeDelta(), (Vector2{0, 80}));
  // False leads to the tween's start height of 10. The built height of 40 does not come back.
  viewModel.Expanded.Set(false);
  RunFrame();
  EXPECT_EQ(rect.SizeDelta(), (Vector2{0, 10}));
}

}  // namespace
}  // namespace game
