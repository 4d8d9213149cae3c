/*
 * Checks how one integer property is spread over a list of material tweens, where bit i of the
 * value drives tween i. The first value after the bind is applied without animation. A later value
 * animates a bit that turned on, resets one that turned off and leaves an unchanged one alone.
 */
#include "game/views/common/tweens/material_tween_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/renderer.h"
#include "platform/engine/shader.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;

class RuneScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::IntProperty Flags;
  VIEW_MODEL(RuneScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Flags))
};

class MaterialTweenBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    screen->SetActive(false);
    screen->AddComponent<core::View<RuneScreenViewModel>>();
  }

  RuneScreenViewModel& ViewModel() {
    return dynamic_cast<RuneScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  template <class TBinding>
  std::shared_ptr<TBinding> AddBinding(const std::string& name, const std::string& path) {
    // The binding's object is a child of the inactive screen, so the path and the tween list are
    // in place before activation.
    auto binding = GameObject::Create(name, *screen)->AddComponent<TBinding>();
    binding->Path.SetPath(path);
    return binding;
  }

  std::shared_ptr<GameObject> screen;
};

TEST_F(MaterialTweenBindingsTest,
       BitFlagsSetTheirTweensAtOnceAfterABindAndAnimateChangedBitsLater) {
  // The tweens are given no parameter name in this test, so the value is read under the name they
  // use by default.
  const int id = platform::engine::Shader::PropertyToID("_Part0");
  std::vector<std::shared_ptr<TweenMaterialFloatParameter>> tweens;
  auto binding = AddBinding<BitFlagPropertyMaterialTweenBinding>("Runes", "Flags");
  for (int i = 0; i < 3; ++i) {
    auto rune = GameObject::Create("Rune" + std::to_string(i), binding->Owner());
    // A separate material for each rune keeps the three values independent of one another.
    rune->AddComponent<platform::engine::Renderer>()->SetSharedMaterial(
        std::make_shared<platform::engine::Material>("Rune"));
    auto tween = rune->AddComponent<TweenMaterialFloatParameter>();
    tween->_from = {0, 0, 0};
    tween->_to = {1, 1, 1};
    tween->_duration = 1.0f;
    tweens.push_back(tween);
    binding->_tweeners.emplace_back(tween);
  }
  const auto shown = [&](int i) {
    auto tween = tweens[static_cast<std::size_t>(i)];
    // The tweens run between 0 and 1, so -1 cannot be mistaken for a tween value when a tween has
    // no material yet.
    return tween->Material() ? tween->Material()->GetFloat(id) : -1.0f;
  };
  screen->SetActive(true);
  // 5 is binary 101, so tweens 0 and 2 end at 1 and tween 1 at 0. One frame is enough in spite of
  // the 1 s duration.
  ViewModel().Flags.Set(5);
  RunFrame();
  EXPECT_FLOAT_EQ(shown(0), 1.0f);
  EXPECT_FLOAT_EQ(shown(1), 0.0f);
  EXPECT_FLOAT_EQ(shown(2), 1.0f);
  EXPECT_FALSE(tweens[1]->Running());

  // 6 is binary 110. Compared with 101, bit 0 turns off, bit 1 turns on and bit 2 stays set, which
  // covers the three outcomes in one change.
  ViewModel().Flags.Set(6);
  RunFrame();
  EXPECT_FLOAT_EQ(shown(0), 0.0f);  // reset
  EXPECT_TRUE(tweens[1]->Running());
  EXPECT_FALSE(tweens[2]->Running());
  EXPECT_FLOAT_EQ(shown(2), 1.0f);
}

}  // namespace
}  // namespace game
