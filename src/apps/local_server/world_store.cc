#include "apps/local_server/world_store.h"

#include "base/files.h"

namespace local_server {

WorldStore::WorldStore(std::filesystem::path path) : _path(std::move(path)) {
  // The temporary files of writes cut short hold account keys: they go when the world opens.
  base::RemoveLeftoverTemporaryFiles(_path->parent_path(), [this](std::string_view name) {
    return name == _path->filename().string();
  });
  std::optional<World> kept = LoadWorld(*_path);
  _world = kept ? *std::move(kept) : NewWorld();
}

World WorldStore::Snapshot() const {
  std::lock_guard lock(_mutex);
  return _world;
}

void WorldStore::KeepLocked() {
  if (_path) SaveWorld(_world, *_path);
}

}  // namespace local_server
