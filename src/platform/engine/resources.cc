#include "platform/engine/resources.h"

#include "base/immortal.h"
#include "platform/engine/game_object.h"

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
  std::map<std::string, TemplateBuilder, std::less<>> builders;
  std::vector<Provider> providers;
  std::lock_guard lock(registry.mutex);
  entries.swap(registry.entries);
  builders.swap(registry.builders);
  providers.swap(registry.providers);
}

void Resources::AddTemplateBuilder(std::string path, TemplateBuilder builder) {
  auto& registry = Instance();
  std::lock_guard lock(registry.mutex);
  std::swap(registry.builders[std::move(path)], builder);
}

void Resources::AddProvider(Provider provider) {
  auto& registry = Instance();
  std::lock_guard lock(registry.mutex);
  registry.providers.push_back(std::move(provider));
}

Resources::Entry Resources::Provide(std::string_view path, std::type_index type) {
  auto& registry = Instance();
  TemplateBuilder builder;
  std::vector<Provider> providers;
  {
    std::lock_guard lock(registry.mutex);
    if (type == typeid(GameObject)) {
      auto found = registry.builders.find(path);
      if (found != registry.builders.end()) builder = found->second;
    }
    providers = registry.providers;
  }
  Entry entry;
  if (builder) {
    if (auto built = builder()) entry = Entry{typeid(GameObject), std::move(built), nullptr};
  }
  for (std::size_t i = 0; !entry.asset && i < providers.size(); ++i) {
    if (auto provided = providers[i](path, type)) entry = Entry{type, std::move(provided), nullptr};
  }
  if (entry.asset) Put(std::string(path), entry);
  return entry;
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
