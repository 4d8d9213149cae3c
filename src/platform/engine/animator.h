#pragma once

// The animator's parameters: floats, integers, flags and triggers, by a fixed hash of their
// names, each with a default to which Rebind() returns. States and playback are not modelled.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"

namespace platform::engine {

enum class AnimatorControllerParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  int32_t nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int32_t defaultInt = 0;
  bool defaultBool = false;

  ENGINE_RECORD(AnimatorControllerParameter, EF(name), EF(nameHash), EF(type), EF(defaultFloat),
                EF(defaultInt), EF(defaultBool));
};

class Animator final : public Component {
 public:
  // 32-bit FNV-1a of the UTF-8 name, as a signed value.
  static int32_t StringToHash(std::string_view name);

  // Declares a parameter with its default; a name declared again is replaced.
  void AddParameter(AnimatorControllerParameter parameter);
  const std::vector<AnimatorControllerParameter>& Parameters() const { return _parameters; }

  // Setting or reading a parameter that does not exist, or of another type, writes a warning to
  // the console; a read then answers the type's zero.
  float GetFloat(int32_t hash) const;
  void SetFloat(int32_t hash, float value);
  int32_t GetInteger(int32_t hash) const;
  void SetInteger(int32_t hash, int32_t value);
  bool GetBool(int32_t hash) const;
  void SetBool(int32_t hash, bool value);
  void SetTrigger(int32_t hash);
  void ResetTrigger(int32_t hash);
  // Every parameter back to its default.
  void Rebind();

  ENGINE_COMPONENT(Animator, Component, EFN("parameters", _parameters));

 private:
  struct Value {
    float f = 0.0f;
    int32_t i = 0;
    bool b = false;
  };
  void SyncValues() const;
  Value* Find(int32_t hash, AnimatorControllerParameterType type);
  const Value* Find(int32_t hash, AnimatorControllerParameterType type) const;

  std::vector<AnimatorControllerParameter> _parameters;
  // By the parameters' positions; a copy (its values are run-time state) starts at the defaults.
  mutable std::vector<Value> _values;
};

}  // namespace platform::engine
