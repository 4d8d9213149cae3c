#pragma once

// UI graphics as plain state: the base graphic (colour, raycast target), images of sprites, raw
// images of textures, and the assets they show.

#include <algorithm>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/screen_text.h"
#include "platform/engine/vector.h"
#include "platform/engine/vertex_helper.h"

namespace platform::engine {

// A texture asset: a name and a size in pixels.
class Texture : public Object {
 public:
  Texture(std::string name, int width, int height)
      : Object(std::move(name)), _width(width), _height(height) {}
  int Width() const { return _width; }
  int Height() const { return _height; }

 private:
  int _width;
  int _height;
};

// A sprite asset: a named rectangle of a texture (none for a plain one).
class Sprite : public Object {
 public:
  Sprite(std::string name, Rect rect, std::shared_ptr<Texture> texture = nullptr)
      : Object(std::move(name)), _rect(rect), _texture(std::move(texture)) {}
  Rect GetRect() const { return _rect; }
  const std::shared_ptr<Texture>& GetTexture() const { return _texture; }

 private:
  Rect _rect;
  std::shared_ptr<Texture> _texture;
};

class Material;

class Graphic : public Component {
 public:
  Color GraphicColor;
  bool RaycastTarget = true;
  // The graphic's own material; none draws with the UI default.
  std::shared_ptr<Material> GraphicMaterial;

  // Marks the mesh for the next rebuild phase.
  void SetVerticesDirty();
  bool VerticesDirty() const { return _verticesDirty; }
  // Fills the mesh, then lets every mesh modifier on the object change it.
  void Rebuild();
  // The mesh of the last rebuild, and how many rebuilds there were.
  const VertexHelper& BuiltMesh() const { return _builtMesh; }
  int RebuildCount() const { return _rebuildCount; }

  // Rebuilds each graphic marked dirty once; the host runs it after the late update.
  static void RebuildDirtyGraphics();

  ENGINE_COMPONENT(Graphic, Component, EFN("Color", GraphicColor), EF(RaycastTarget));

 protected:
  // The layout rectangle's quad (lower left, upper left, upper right, lower right) in the
  // graphic's colour, uv0 spanning (0, 0) to (1, 1).
  virtual void OnPopulateMesh(VertexHelper& vertexHelper);

 private:
  VertexHelper _builtMesh;
  bool _verticesDirty = false;
  int _rebuildCount = 0;
};

enum class ImageType : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : int32_t {
  Horizontal = 0,
  Vertical = 1,
  Radial90 = 2,
  Radial180 = 3,
  Radial360 = 4
};

class Image : public Graphic, public IScreenText {
 public:
  ObjectRef<Sprite> SpriteRef;
  ImageType Type = ImageType::Simple;
  FillMethod Method = FillMethod::Radial360;
  int FillOrigin = 0;
  bool PreserveAspect = false;

  float FillAmount() const { return _fillAmount; }
  // Clamped to [0, 1].
  void SetFillAmount(float amount) { _fillAmount = std::clamp(amount, 0.0f, 1.0f); }
  // The layout rectangle takes the sprite's size (nothing without a sprite or a rectangle).
  void SetNativeSize();

  // "image Icon sprite coin", with " fill 0.5" for a filled image.
  std::string ScreenTextLine() const override;

  float _fillAmount = 1.0f;

 protected:
  // The quad with uv0 spanning the sprite's rectangle inside its texture (the whole of it
  // without a sprite or a texture).
  void OnPopulateMesh(VertexHelper& vertexHelper) override;

 public:
  ENGINE_COMPONENT(Image, Graphic, EFN("Sprite", SpriteRef), EF(Type), EFN("FillMethod", Method),
                   EF(FillOrigin), EF(PreserveAspect), EFN("FillAmount", _fillAmount));
};

class RawImage final : public Graphic, public IScreenText {
 public:
  ObjectRef<Texture> TextureRef;

  // "raw-image Photo texture avatar".
  std::string ScreenTextLine() const override;

  ENGINE_COMPONENT(RawImage, Graphic, EFN("Texture", TextureRef));
};

}  // namespace platform::engine
