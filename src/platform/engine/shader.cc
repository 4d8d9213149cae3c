#include "platform/engine/shader.h"

#include <functional>
#include <mutex>
#include <set>

#include "base/immortal.h"

namespace platform::engine {
namespace {

struct ShaderKeywords {
  std::mutex lock;
  std::set<std::string, std::less<>> enabled;
};

ShaderKeywords& GlobalShaderKeywords() {
  static base::NoDestructor<ShaderKeywords> keywords;
  return keywords.Get();
}

}  // namespace

void Shader::EnableKeyword(std::string_view keyword) {
  auto& keywords = GlobalShaderKeywords();
  std::lock_guard lock(keywords.lock);
  keywords.enabled.emplace(keyword);
}

void Shader::DisableKeyword(std::string_view keyword) {
  auto& keywords = GlobalShaderKeywords();
  std::lock_guard lock(keywords.lock);
  if (auto it = keywords.enabled.find(keyword); it != keywords.enabled.end()) {
    keywords.enabled.erase(it);
  }
}

bool Shader::IsKeywordEnabled(std::string_view keyword) {
  auto& keywords = GlobalShaderKeywords();
  std::lock_guard lock(keywords.lock);
  return keywords.enabled.find(keyword) != keywords.enabled.end();
}

std::vector<std::string> Shader::EnabledGlobalKeywords() {
  auto& keywords = GlobalShaderKeywords();
  std::lock_guard lock(keywords.lock);
  return {keywords.enabled.begin(), keywords.enabled.end()};
}

void Shader::ResetForTesting() {
  auto& keywords = GlobalShaderKeywords();
  std::lock_guard lock(keywords.lock);
  keywords.enabled.clear();
}

}  // namespace platform::engine
