/*
 * Exercises a setter that swaps the materials of all affected renderers under an object for copies
 * of a preview material and can put the old ones back. In the calls here the second-to-last flag
 * asks for the originals to be recorded for a revert, and the last one gives each renderer its own
 * copy instead of one shared copy. The fixture offers a textured wall and an untextured roof below
 * it. Tests compare material identity to see who holds which copy, and the count of live materials
 * to see that copies are released.
 */
#include "game/views/common/widgets/material_setter.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/material.h"
#include "platform/engine/renderer.h"
#include "platform/engine/shader.h"
#include "support/engine/engine_fixture.h"
#include "support/log_capture.h"

namespace game {
namespace {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Material;
using platform::engine::Renderer;
using platform::engine::Shader;
using platform::engine::Texture;

class MaterialSetterTest : public platform::engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    building = host->CreateObject("Building");
    wall = building->AddComponent<Renderer>();
    auto wallMaterial = std::make_shared<Material>("Wall");
    wallMaterial->SetTexture("_MainTex", wallTexture);
    wall->SetSharedMaterial(wallMaterial);
    auto roofObject = GameObject::Create("Roof", *building);
    roof = roofObject->AddComponent<Renderer>();
    roof->SetSharedMaterial(std::make_shared<Material>("Roof"));
    preview = std::make_shared<Material>("Preview");
    // Gives the preview the texture property with no texture in it, so bricks found on a swapped
    // copy can only have come from the wall.
    preview->SetTexture("_MainTex", nullptr);
    setter.SetMaterial(preview);
  }

  std::shared_ptr<Texture> wallTexture = std::make_shared<Texture>("Bricks", 4, 4);
  std::shared_ptr<GameObject> building;
  std::shared_ptr<Renderer> wall;
  std::shared_ptr<Renderer> roof;
  std::shared_ptr<Material> preview;
  MaterialSetter setter;
};

TEST_F(MaterialSetterTest, SharedSwapKeepsTexturesTintsAndRevertsToTheOwnMaterials) {
  // The originals are read before the swap, because afterwards both renderers hold the shared
  // copy.
  const auto wallOrigin = wall->GetMaterial();
  const auto roofOrigin = roof->GetMaterial();
  const int texId = Shader::PropertyToID("_MainTex");

  setter.SetMaterial(*building, Color{0, 1, 0, 0.5f}, true, false);

  const auto shared = setter.MaterialInstance();
  EXPECT_EQ(wall->GetMaterial(), shared);
  // A material without textures still gets the preview.
  EXPECT_EQ(roof->GetMaterial(), shared);
  // The renderers get a copy, never the preview itself, so the texture and tint written for this
  // building do not leak into the preview. The missing _Color property below confirms it.
  EXPECT_NE(shared, preview);
  EXPECT_EQ(shared->GetTexture(texId), wallTexture);
  EXPECT_EQ(shared->GetMainColor(), (Color{0, 1, 0, 0.5f}));
  EXPECT_FALSE(preview->HasProperty(Shader::PropertyToID("_Color")));
  ASSERT_TRUE(setter.CanRevert());

  setter.RevertOriginMaterials();
  RunFrame();

  EXPECT_FALSE(setter.CanRevert());
  EXPECT_EQ(wall->GetMaterial(), wallOrigin);
  EXPECT_EQ(roof->GetMaterial(), roofOrigin);
  // The shared copy lives as long as the setter.
  EXPECT_EQ(setter.MaterialInstance(), shared);
}

TEST_F(MaterialSetterTest, SecondPreviewRevertsTheFirstSwapAndLeavesNoCopiesBehind) {
  const auto wallOrigin = wall->GetMaterial();
  const auto roofOrigin = roof->GetMaterial();
  // Asking for the shared copy here makes it exist before the count is taken, so the numbers below
  // measure only the later swaps.
  ASSERT_EQ(setter.MaterialInstance()->ShaderName(), "Preview");
  const int before = Material::LiveCount();

  setter.SetMaterial(*building, true, true);
  EXPECT_NE(wall->GetMaterial(), roof->GetMaterial());
  // One copy for the wall and one for the roof; the shared copy was already counted.
  EXPECT_EQ(Material::LiveCount(), before + 2);

  auto second = std::make_shared<Material>("Ghost");
  // Changing the preview while a swap is in force reverts that swap by itself, without a call to
  // RevertOriginMaterials.
  setter.SetMaterial(second);
  RunFrame();
  EXPECT_FALSE(setter.CanRevert());
  EXPECT_EQ(wall->GetMaterial(), wallOrigin);
  // The copy of the old preview is not handed out for the new one.
  EXPECT_EQ(setter.MaterialInstance()->ShaderName(), "Ghost");
  setter.SetMaterial(*building, true, true);
  EXPECT_EQ(wall->GetMaterial()->ShaderName(), "Ghost");
  EXPECT_EQ(roof->GetMaterial()->ShaderName(), "Ghost");

  // A swap over a swap replaces the copies; the revert still restores the very first materials.
  setter.SetMaterial(*building, true, true);
  // The second swap found copies on the renderers, not originals. Had it recorded those, this
  // revert would bring back a Ghost copy.
  setter.RevertOriginMaterials();
  RunFrame();
  EXPECT_EQ(wall->GetMaterial(), wallOrigin);
  EXPECT_EQ(roof->GetMaterial(), roofOrigin);
  // Three swaps with a copy per renderer made six copies in all, and none of them may still be
  // alive here.
  EXPECT_EQ(Material::LiveCount(),
            before + 1);  // `second` and its copy, in place of the old preview's copy
}

TEST_F(MaterialSetterTest, SwapWithoutRevertRecordsNothingAndRevertLogsAnError) {
  test_support::LogCapture logs;
  setter.SetMaterial(*building, false, false);

  EXPECT_FALSE(setter.CanRevert());
  EXPECT_EQ(wall->GetMaterial(), setter.MaterialInstance());
  // With nothing recorded the revert only logs an error and leaves the preview copy on the wall.
  setter.RevertOriginMaterials();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Can't revert materials"));
  EXPECT_EQ(wall->GetMaterial(), setter.MaterialInstance());
}

TEST_F(MaterialSetterTest, LayersParticlesAndInactiveObjectsAreLeftAlone) {
  auto smoke = GameObject::Create("Smoke", *building)
                   ->AddComponent<platform::engine::ParticleSystemRenderer>();
  smoke->SetSharedMaterial(std::make_shared<Material>("Smoke"));
  auto hidden = GameObject::Create("Hidden", *building);
  hidden->SetActive(false);
  auto hiddenRenderer = hidden->AddComponent<Renderer>();
  hiddenRenderer->SetSharedMaterial(std::make_shared<Material>("Hidden"));
  roof->Owner().SetLayer(3);
  // Clears bit 3 and keeps all the others, so the roof on layer 3 is the one renderer the mask
  // excludes.
  setter.AffectedLayers = ~(1U << 3U);
  setter.SkipParticleSystems = true;

  setter.SetMaterial(*building, true, false);
  // The colour goes through the same filter as the swap: the wall's copy turns red, while the
  // roof's own material does not even gain a _Color property.
  setter.SetColor(*building, Color{1, 0, 0, 1});

  EXPECT_EQ(wall->GetMaterial(), setter.MaterialInstance());
  EXPECT_EQ(wall->GetMaterial()->GetMainColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(roof->SharedMaterial()->ShaderName(), "Roof");
  EXPECT_EQ(smoke->SharedMaterial()->ShaderName(), "Smoke");
  EXPECT_EQ(hiddenRenderer->SharedMaterial()->ShaderName(), "Hidden");
  EXPECT_FALSE(roof->GetMaterial()->HasProperty(Shader::PropertyToID("_Color")));

  // The two filters are independent: lifting the particle rule lets the smoke in, but the roof
  // stays out because of its layer.
  setter.SkipParticleSystems = false;
  EXPECT_TRUE(setter.IsAffected(*smoke));
  EXPECT_FALSE(setter.IsAffected(*roof));
}

TEST_F(MaterialSetterTest, RevertSkipsRenderersDestroyedMeanwhile) {
  const auto wallOrigin = wall->GetMaterial();
  setter.SetMaterial(*building, true, false);
  // The roof was recorded by the swap and is gone by the time of the revert. The revert must pass
  // over it, still restore the wall and end with an empty record.
  platform::engine::DestroyImmediate(roof->Owner());

  setter.RevertOriginMaterials();

  EXPECT_EQ(wall->GetMaterial(), wallOrigin);
  EXPECT_FALSE(setter.CanRevert());
}

}  // namespace
}  // namespace game
