#pragma once

// The engine's global shader keywords and floats and its shader property ids. A headless engine
// draws nothing, so the set is recorded state that views and tests read. Any thread.

#include <string>
#include <string_view>
#include <vector>

namespace platform::engine {

class Shader {
 public:
  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  static bool IsKeywordEnabled(std::string_view keyword);
  // The enabled keywords in ordinal order.
  static std::vector<std::string> EnabledGlobalKeywords();

  // Global float properties by name; 0 for one never set.
  static void SetGlobalFloat(std::string_view name, float value);
  static float GetGlobalFloat(std::string_view name);

  // The interned id of a shader property name: the same name gives the same id for the life of
  // the process, distinct names distinct ids.
  static int PropertyToID(std::string_view name);

  // No keyword enabled and no global float set, as in a fresh process (tests).
  static void ResetForTesting();
};

}  // namespace platform::engine
