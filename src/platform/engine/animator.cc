/*
 * Stores parameters and their current values in two vectors matched by index, and reads or writes
 * a value by name hash and type. Methods that touch values first run SyncValues, directly or
 * through Find, so that each parameter has a value at its own index.
 */
#include "platform/engine/animator.h"

#include "platform/engine/console.h"
#include "platform/engine/game_object.h"

namespace platform::engine {

// This is 32-bit FNV-1a over the bytes of the name, so "a" gives -468965076. The arithmetic is
// unsigned because it relies on wrapping, and bytes are read as unsigned char so that those above
// 127 are not sign-extended.
int32_t Animator::StringToHash(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

void Animator::AddParameter(AnimatorControllerParameter parameter) {
  // Needed before the push_back calls below: with two parameters and no values yet, the new value
  // would land at index 0 and its parameter at index 2.
  SyncValues();
  parameter.nameHash = StringToHash(parameter.name);
  const Value value{parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool};
  for (std::size_t i = 0; i < _parameters.size(); ++i) {
    // A parameter with the same hash is replaced in place, type included, and its current value
    // goes back to the new default.
    if (_parameters[i].nameHash == parameter.nameHash) {
      _parameters[i] = std::move(parameter);
      _values[i] = value;
      return;
    }
  }
  _parameters.push_back(std::move(parameter));
  _values.push_back(value);
}

void Animator::SyncValues() const {
  // Only the missing tail is filled with defaults; values already present are left alone.
  for (std::size_t i = _values.size(); i < _parameters.size(); ++i) {
    _values.push_back(
        {_parameters[i].defaultFloat, _parameters[i].defaultInt, _parameters[i].defaultBool});
  }
}

// Hash and type must both match, so asking for a Float by the hash of an Int warns and gives null.
// The pointer leads into _values and must not be kept across AddParameter, which can reallocate
// it.
const Animator::Value* Animator::Find(int32_t hash, AnimatorControllerParameterType type) const {
  SyncValues();
  for (std::size_t i = 0; i < _parameters.size(); ++i) {
    if (_parameters[i].nameHash == hash && _parameters[i].type == type) return &_values[i];
  }
  Console::Warning("Animator (" + (HasOwner() ? ObjectPath(Owner()) : std::string()) +
                   "): no parameter of hash " + std::to_string(hash) + " and type " +
                   std::to_string(static_cast<int32_t>(type)));
  return nullptr;
}

Animator::Value* Animator::Find(int32_t hash, AnimatorControllerParameterType type) {
  // The cast to const selects the other overload; without it this method would call itself.
  return const_cast<Value*>(static_cast<const Animator&>(*this).Find(hash, type));
}

float Animator::GetFloat(int32_t hash) const {
  const auto* value = Find(hash, AnimatorControllerParameterType::Float);
  return value ? value->f : 0.0f;
}

void Animator::SetFloat(int32_t hash, float value) {
  if (auto* found = Find(hash, AnimatorControllerParameterType::Float)) found->f = value;
}

int32_t Animator::GetInteger(int32_t hash) const {
  const auto* value = Find(hash, AnimatorControllerParameterType::Int);
  return value ? value->i : 0;
}

void Animator::SetInteger(int32_t hash, int32_t value) {
  if (auto* found = Find(hash, AnimatorControllerParameterType::Int)) found->i = value;
}

bool Animator::GetBool(int32_t hash) const {
  SyncValues();
  // Searches by itself because a trigger is readable here too, while Find accepts one type and
  // would warn.
  for (std::size_t i = 0; i < _parameters.size(); ++i) {
    const auto type = _parameters[i].type;
    if (_parameters[i].nameHash == hash && (type == AnimatorControllerParameterType::Bool ||
                                            type == AnimatorControllerParameterType::Trigger)) {
      return _values[i].b;
    }
  }
  return Find(hash, AnimatorControllerParameterType::Bool) != nullptr;  // warns; none found
}

void Animator::SetBool(int32_t hash, bool value) {
  // Unlike GetBool, this does not reach triggers: their hash gives a warning and changes nothing.
  if (auto* found = Find(hash, AnimatorControllerParameterType::Bool)) found->b = value;
}

void Animator::SetTrigger(int32_t hash) {
  // Reading the trigger through GetBool does not clear it; ResetTrigger does, and Rebind restores
  // its default.
  if (auto* found = Find(hash, AnimatorControllerParameterType::Trigger)) found->b = true;
}

void Animator::ResetTrigger(int32_t hash) {
  if (auto* found = Find(hash, AnimatorControllerParameterType::Trigger)) found->b = false;
}

void Animator::Rebind() {
  SyncValues();
  for (std::size_t i = 0; i < _parameters.size(); ++i) {
    _values[i] = {_parameters[i].defaultFloat, _parameters[i].defaultInt,
                  _parameters[i].defaultBool};
  }
}

}  // namespace platform::engine
