/*
 * Keeps two process-wide stores, one for enabled keywords and global floats and one for property
 * ids, each behind its own mutex. Every Shader function fetches its store, locks it and does its
 * lookup or change under that one lock. Two calls in a row, such as a test and then a change, take
 * the lock twice and are not atomic together.
 */
#include "platform/engine/shader.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "base/immortal.h"

namespace platform::engine {
namespace {

struct ShaderKeywords {
  std::mutex lock;
  // The transparent comparator std::less<> lets find() take a string_view without building a
  // std::string.
  std::set<std::string, std::less<>> enabled;
  std::map<std::string, float, std::less<>> floats;
};

ShaderKeywords& GlobalShaderKeywords() {
  // Built on first use and not destroyed, so calls made during process shutdown still find a live
  // store.
  static base::NoDestructor<ShaderKeywords> keywords;
  return keywords.Get();
}

struct ShaderPropertyIds {
  std::mutex lock;
  std::map<std::string, int, std::less<>> ids;
};

ShaderPropertyIds& GlobalShaderPropertyIds() {
  static base::NoDestructor<ShaderPropertyIds> ids;
  return ids.Get();
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
  auto& properties = GlobalShaderPropertyIds();
  std::lock_guard lock(properties.lock);
  auto found = properties.ids.find(name);
  if (found != properties.ids.end()) return found->second;
  // Ids count up from 1 in order of first request: with two names stored, a third gets 3. They
  // stay distinct only as long as no entry is ever erased.
  const int id = static_cast<int>(properties.ids.size()) + 1;
  properties.ids.emplace(std::string(name), id);
  return id;
}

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
  // The copy is built before the lock is released, so the caller gets a snapshot.
  return {keywords.enabled.begin(), keywords.enabled.end()};
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
  auto& globals = GlobalShaderKeywords();
  std::lock_guard lock(globals.lock);
  if (auto it = globals.floats.find(name); it != globals.floats.end()) {
    it->second = value;
  } else {
    globals.floats.emplace(std::string(name), value);
  }
}

float Shader::GetGlobalFloat(std::string_view name) {
  auto& globals = GlobalShaderKeywords();
  std::lock_guard lock(globals.lock);
  auto found = globals.floats.find(name);
  return found == globals.floats.end() ? 0.0f : found->second;
}

// Leaves the property ids alone, so an id fetched before a reset still matches its name.
void Shader::ResetForTesting() {
  auto& keywords = GlobalShaderKeywords();
  std::lock_guard lock(keywords.lock);
  keywords.enabled.clear();
  keywords.floats.clear();
}

}  // namespace platform::engine
