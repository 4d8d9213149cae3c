#pragma once

// Materials as property bags: a shader name and float, vector, colour and texture properties by
// interned property id. A headless engine draws nothing, so they are recorded state; the live count
// lets tests see copies made and destroyed. Main thread, as every engine object.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/vector.h"

namespace platform::engine {

class Texture;

class Material final : public Object {
 public:
  explicit Material(std::string shaderName);
  // A copy of every property, named "<name> (Instance)".
  static std::shared_ptr<Material> CopyOf(const Material& original);
  ~Material() override;

  const std::string& ShaderName() const { return _shaderName; }
  // Another shader; the properties stay.
  void SetShaderName(std::string shaderName) { _shaderName = std::move(shaderName); }
  bool HasProperty(int nameId) const;
  // 0 for a property that is not set.
  float GetFloat(int nameId) const;
  void SetFloat(int nameId, float value);
  Color GetColor(int nameId) const;
  void SetColor(int nameId, Color value);
  // (0, 0, 0, 0) for a property that is not set.
  Vector4 GetVector(int nameId) const;
  void SetVector(int nameId, Vector4 value);
  // The main colour, "_Color".
  Color GetMainColor() const;
  void SetMainColor(Color value);
  // None for a texture property that is not set or holds none.
  std::shared_ptr<Texture> GetTexture(int nameId) const;
  // Adds the texture property `name` (`texture` may be none) or replaces its texture.
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
  // Replaces `names` with the names of the texture properties, in property id order.
  void GetTexturePropertyNames(std::vector<std::string>& names) const;

  // The materials alive in the process.
  static int LiveCount() { return _liveCount.load(std::memory_order_relaxed); }

 private:
  struct CopyTag {};
  Material(CopyTag, const Material& original);

  static constinit inline std::atomic<int> _liveCount{0};

  std::string _shaderName;
  std::map<int, float> _floats;
  std::map<int, Color> _colors;
  std::map<int, Vector4> _vectors;
  struct TextureProperty {
    std::string name;
    std::shared_ptr<Texture> texture;
  };
  std::map<int, TextureProperty> _textures;
};

}  // namespace platform::engine
