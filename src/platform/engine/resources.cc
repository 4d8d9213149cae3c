#include "platform/engine/resources.h"

#include "base/immortal.h"

namespace platform::engine {

Resources::Registry& Resources::Instance() {
  static base::NoDestructor<Registry> registry;
  return registry.Get();
}

void Resources::Put(std::string path, Entry entry) {
  auto& registry = Instance();
  std::lock_guard lock(registry.mutex);
  std::swap(registry.entries[std::move(path)], entry);  // `entry` releases the old one unlocked
}

Resources::Entry Resources::Find(std::string_view path) {
  auto& registry = Instance();
  std::lock_guard lock(registry.mutex);
  auto found = registry.entries.find(path);
  return found == registry.entries.end() ? Entry{} : found->second;
}

bool Resources::Remove(std::string_view path) {
  auto& registry = Instance();
  Entry removed;  // released outside the lock
  std::lock_guard lock(registry.mutex);
  auto found = registry.entries.find(path);
  if (found == registry.entries.end()) return false;
  removed = std::move(found->second);
  registry.entries.erase(found);
  return true;
}

void Resources::Clear() {
  auto& registry = Instance();
  std::map<std::string, Entry, std::less<>> entries;  // released outside the lock
  std::lock_guard lock(registry.mutex);
  entries.swap(registry.entries);
}

void Resources::Forget(const DataAsset& asset) {
  auto& registry = Instance();
  std::map<std::string, Entry, std::less<>> removed;  // released outside the lock
  std::lock_guard lock(registry.mutex);
  for (auto it = registry.entries.begin(); it != registry.entries.end();) {
    auto next = std::next(it);
    if (it->second.dataAsset == &asset) removed.insert(registry.entries.extract(it));
    it = next;
  }
}

}  // namespace platform::engine
