/*
 * Checks two components that work on a UI image: one appends a ring of vertices around the
 * element, the other hands the sprite's place in its atlas to a copy of the image's material. Both
 * do their work when the image's mesh is rebuilt, so the tests run a frame before they look at
 * vertices or shader values. The expected numbers all follow from the one element and sprite that
 * the fixture sets up.
 */
#include "game/views/common/widgets/mesh_widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/material.h"
#include "platform/engine/shader.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using platform::engine::Color32;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Material;
using platform::engine::Sprite;
using platform::engine::Texture;
using platform::engine::UIVertex;

class MeshWidgetsTest : public platform::engine::test::EngineFixture {
 protected:
  // A 100 × 40 element centred on its pivot, drawing the sprite at (32, 0, 32, 64) of a 128 × 64
  // atlas: uv0 from (0.25, 0) to (0.5, 1).
  MeshWidgetsTest() {
    element = host->CreateObject("Element");
    element->AddComponent<platform::engine::RectTransform>()->SetSizeDelta({100, 40});
    image = element->AddComponent<Image>();
    atlas = std::make_shared<Texture>("atlas", 128, 64);
    sprite = std::make_shared<Sprite>("gem", platform::engine::Rect{32, 0, 32, 64}, atlas);
    image->SpriteRef = sprite;
  }

  // Marks the image dirty and runs the frame that rebuilds it. The result refers to the image's
  // own mesh, so do not hold on to it across another rebuild.
  const std::vector<UIVertex>& Rebuilt() {
    image->SetVerticesDirty();
    RunFrame();
    return image->BuiltMesh().Vertices();
  }

  std::shared_ptr<GameObject> element;
  std::shared_ptr<Image> image;
  std::shared_ptr<Texture> atlas;
  std::shared_ptr<Sprite> sprite;
};

TEST_F(MeshWidgetsTest, AFrameAddsARingAroundTheElementAfterItsOwnVertices) {
  auto frame = element->AddComponent<Frame>();
  frame->EffectDistance = {4, 2};
  frame->EffectColor = {1, 0, 0, 1};
  const auto& vertices = Rebuilt();
  // Four vertices of the image's quad plus eight of the ring, an inner and an outer one for each
  // corner.
  ASSERT_EQ(vertices.size(), 12u);
  // The element's own quad stays first.
  EXPECT_FLOAT_EQ(vertices[0].position.x, -50);
  EXPECT_FLOAT_EQ(vertices[0].position.y, -20);
  struct Corner {
    float x;
    float y;
  };
  // Pairs of inner and outer corner, from bottom left through top left and top right to bottom
  // right. The outer one is pushed away from the centre by EffectDistance, so (-50, -20) becomes
  // (-54, -22).
  const Corner ring[8] = {{-50, -20}, {-54, -22}, {-50, 20}, {-54, 22},
                          {50, 20},   {54, 22},   {50, -20}, {54, -22}};
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const UIVertex& vertex = vertices[4 + i];
    EXPECT_FLOAT_EQ(vertex.position.x, ring[i].x);
    EXPECT_FLOAT_EQ(vertex.position.y, ring[i].y);
    EXPECT_EQ(vertex.color, (Color32{255, 0, 0, 255}));
    EXPECT_FLOAT_EQ(vertex.uv0.x, 0.5f);  // the default centre
    EXPECT_FLOAT_EQ(vertex.uv1.y, 0.5f);
    EXPECT_FLOAT_EQ(vertex.uv2.x, 0.0f);
  }
  // Each side of the ring takes two triangles between neighbouring pairs. The last side closes the
  // ring by going from vertices 10 and 11 back to 4 and 5.
  const std::vector<int> expected = {0, 1, 2,  2, 3,  0,  // the element's quad
                                     4, 5, 6,  5, 7,  6,  6,  7,  8, 7,  8, 9,
                                     8, 9, 10, 9, 10, 11, 10, 11, 4, 11, 5, 4};
  EXPECT_EQ(image->BuiltMesh().Indices(), expected);
}

TEST_F(MeshWidgetsTest, AFrameOnTheRealSpriteUvTakesTheSpritesCentreInItsAtlas) {
  auto frame = element->AddComponent<Frame>();
  frame->UseRealSpriteUVInAtlas = true;
  const auto& vertices = Rebuilt();
  ASSERT_EQ(vertices.size(), 12u);
  EXPECT_FLOAT_EQ(vertices[2].uv0.x, 0.5f);  // the image maps its sprite's rectangle
  // The sprite starts at 32 and is 32 wide in an atlas of 128, so its centre is at 48 / 128 =
  // 0.375; in height it is 32 / 64 = 0.5.
  EXPECT_FLOAT_EQ(vertices[4].uv0.x, 0.375f);
  EXPECT_FLOAT_EQ(vertices[4].uv0.y, 0.5f);
  EXPECT_FLOAT_EQ(vertices[11].uv1.x, 0.375f);
}

TEST_F(MeshWidgetsTest, RemapHandsTheSpritesUvRectToACopyOfTheMaterialWhileEnabled) {
  auto original = std::make_shared<Material>("UI/Atlas");
  const int tint = platform::engine::Shader::PropertyToID("_Tint");
  // A value set only on the original, to show that the copy takes over its properties.
  original->SetFloat(tint, 0.25f);
  image->GraphicMaterial = original;
  const int before = Material::LiveCount();

  auto remap = element->AddComponent<RemapUITexcoord>();
  // The component is already enabled and has swapped the material by now. The name still takes
  // effect because the rectangle is written during the rebuild in the next frame.
  remap->RemapUvName = "_UvRect";
  ASSERT_NE(image->GraphicMaterial, original);
  EXPECT_EQ(image->GraphicMaterial, remap->InstanceMaterial());
  EXPECT_EQ(Material::LiveCount(), before + 1);
  EXPECT_FLOAT_EQ(image->GraphicMaterial->GetFloat(tint), 0.25f);
  EXPECT_EQ(image->GraphicMaterial->ShaderName(), "UI/Atlas");

  RunFrame();  // enabling marked the image for the rebuild
  const auto rect =
      image->GraphicMaterial->GetVector(platform::engine::Shader::PropertyToID("_UvRect"));
  // The order is left, right, bottom, top, not position and size: 32 / 128, 64 / 128, 0 / 64, 64 /
  // 64.
  EXPECT_EQ(rect, (platform::engine::Vector4{0.25f, 0.5f, 0.0f, 1.0f}));
  EXPECT_FALSE(original->HasProperty(platform::engine::Shader::PropertyToID("_UvRect")));
  EXPECT_EQ(image->BuiltMesh().currentVertCount(), 4);  // the mesh itself is unchanged

  // Disabling puts the original back and releases the copy at once, with no frame in between.
  remap->SetEnabled(false);
  EXPECT_EQ(image->GraphicMaterial, original);
  EXPECT_EQ(Material::LiveCount(), before);
}

TEST_F(MeshWidgetsTest, RemapWithoutAnImageOrAMaterialDoesNothing) {
  auto bare = host->CreateObject("Bare");
  auto remap = bare->AddComponent<RemapUITexcoord>();
  EXPECT_FALSE(remap->InstanceMaterial());
  // Nothing was swapped at enable, so disabling has neither a material to restore nor a copy to
  // release.
  remap->SetEnabled(false);

  const int before = Material::LiveCount();
  // The second case has an image but no material on it; the component must not invent one, even
  // across a rebuild.
  auto plain = element->AddComponent<RemapUITexcoord>();
  EXPECT_FALSE(image->GraphicMaterial);
  Rebuilt();
  plain->SetEnabled(false);
  EXPECT_FALSE(image->GraphicMaterial);
  EXPECT_EQ(Material::LiveCount(), before);
}

}  // namespace
}  // namespace game
