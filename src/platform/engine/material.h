#pragma once

// Materials as property bags: a shader name and float, vector and colour properties by interned
// property id. A headless engine draws nothing, so they are recorded state; the live count lets
// tests see copies made and destroyed. Main thread, as every engine object.

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/object.h"
#include "platform/engine/vector.h"

namespace platform::engine {

class Material final : public Object {
 public:
  explicit Material(std::string shaderName);
  // A copy of every property, named "<name> (Instance)".
  static std::shared_ptr<Material> CopyOf(const Material& original);
  ~Material() override;

  const std::string& ShaderName() const { return _shaderName; }
  bool HasProperty(int nameId) const;
  // 0 for a property that is not set.
  float GetFloat(int nameId) const;
  void SetFloat(int nameId, float value);
  Color GetColor(int nameId) const;
  void SetColor(int nameId, Color value);

  // The materials alive in the process.
  static int LiveCount() { return _liveCount.load(std::memory_order_relaxed); }

 private:
  struct CopyTag {};
  Material(CopyTag, const Material& original);

  static constinit inline std::atomic<int> _liveCount{0};

  std::string _shaderName;
  std::map<int, float> _floats;
  std::map<int, Color> _colors;
};

}  // namespace platform::engine
