/*
 * Presses, releases and clicks a tower whose two renderers share one material, to check that the
 * glow is applied to private copies and never to the shared material. The live material count
 * shows when copies are made and dropped. Clicks are counted separately through the Clicked()
 * subscription.
 */
#include "game/views/common/colors/button_renderer_highlight.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/renderer.h"
#include "platform/engine/shader.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::Material;
using platform::engine::PointerEventData;
using platform::engine::PointerEvents;
using platform::engine::Renderer;
using platform::engine::Shader;

class ButtonRendererHighlightTest : public platform::engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    tower = host->CreateObject("Tower");
    tower->SetActive(false);
    // One material for both parts makes leaks visible: writing the glow to it directly would alter
    // `original` as well.
    auto shared = std::make_shared<Material>("Building");
    shared->SetFloat(Shader::PropertyToID("_Glow"), 1.0f);
    for (auto* renderer : {&walls, &roof}) {
      *renderer = GameObject::Create("Part", *tower)->AddComponent<Renderer>();
      (*renderer)->SetSharedMaterial(shared);
    }
    highlight = tower->AddComponent<ButtonRendererHighlight>();
    // Property name and targets are set while the tower is inactive, so they are in place when the
    // component wakes.
    highlight->HighlightVarName = "_Glow";
    highlight->Targets = {walls, roof};
    highlight->Clicked().Subscribe([this] { ++clicks; });
    tower->SetActive(true);
    original = walls->SharedMaterial();
  }

  std::shared_ptr<GameObject> tower;
  std::shared_ptr<Renderer> walls;
  std::shared_ptr<Renderer> roof;
  std::shared_ptr<ButtonRendererHighlight> highlight;
  std::shared_ptr<Material> original;
  int clicks = 0;
};

TEST_F(ButtonRendererHighlightTest, APressGlowsOwnMaterialsAndTheReleaseGivesTheSharedOnesBack) {
  const int glow = Shader::PropertyToID("_Glow");
  const int before = Material::LiveCount();
  PointerEvents::Press(*tower, PointerEventData{});
  EXPECT_NE(walls->SharedMaterial(), original);
  EXPECT_FLOAT_EQ(walls->GetMaterial()->GetFloat(glow), 1.4f);
  EXPECT_FLOAT_EQ(roof->GetMaterial()->GetFloat(glow), 1.4f);
  EXPECT_FLOAT_EQ(original->GetFloat(glow), 1.0f);
  // Two renderers give two copies. The GetMaterial() calls above add none, since each renderer
  // already has its own.
  EXPECT_EQ(Material::LiveCount(), before + 2);

  PointerEvents::Release(*tower, PointerEventData{});
  EXPECT_EQ(walls->SharedMaterial(), original);
  EXPECT_EQ(roof->SharedMaterial(), original);
  EXPECT_EQ(Material::LiveCount(), before);

  // A normal value other than the material's own keeps the copies.
  highlight->NormalValue = 0.5f;
  // Here the normal value 0.5 differs from the shared material's 1.0. Going back to the shared
  // material would show the wrong glow, so the release writes 0.5 into the copies.
  PointerEvents::Press(*tower, PointerEventData{});
  PointerEvents::Release(*tower, PointerEventData{});
  EXPECT_FLOAT_EQ(walls->SharedMaterial()->GetFloat(glow), 0.5f);
  EXPECT_NE(walls->SharedMaterial(), original);

  PointerEvents::Click(*tower);
  // The two press and release pairs above raised nothing, so the count is exactly one.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonRendererHighlightTest, WhenDisabledPressesAndClicksDoNothingButClickStillRaises) {
  highlight->SetEnabled(false);
  EXPECT_FALSE(PointerEvents::Press(*tower, PointerEventData{}));
  // Calls the handlers directly, past the event dispatch that has just refused the press, to prove
  // that they check the enabled state themselves.
  highlight->OnPointerDown(PointerEventData{});
  highlight->OnPointerClick(PointerEventData{});
  EXPECT_EQ(walls->SharedMaterial(), original);
  EXPECT_EQ(clicks, 0);

  highlight->Click();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace game
