/*
 * Opens the world from its file and queues a fresh copy of it after changes. KeepLocked makes the
 * JSON while the world's lock is held, so queue order follows change order, and the writer's
 * callback reports each outcome to AwaitKept and Flush. A store without a path has no writer, and
 * these steps then do nothing.
 */
#include "apps/local_server/world_store.h"

#include "base/files.h"
#include "json/json_main.h"

namespace local_server {

WorldStore::WorldStore(std::filesystem::path path, std::shared_ptr<base::IExecutor> executor)
    : _path(std::move(path)), _writer(base::FileWriter::Create(std::move(executor))) {
  // The temporary files of writes cut short hold account keys: they go when the world opens.
  base::RemoveLeftoverTemporaryFiles(_path->parent_path(), [this](std::string_view name) {
    return name == _path->filename().string();
  });
  std::optional<World> kept = LoadWorld(*_path);
  _world = kept ? *std::move(kept) : NewWorld();
}

WorldStore::~WorldStore() {
  if (_writer) _writer->Flush();
}

World WorldStore::Snapshot() const {
  std::lock_guard lock(_mutex);
  return _world;
}

void WorldStore::KeepLocked(const std::shared_ptr<std::exception_ptr>& failure) {
  if (!_path) return;
  _writer->Replace(*_path, json::ToJsonStr(_world), /*moveAside=*/false,
                   [this, failure](const base::FileWriter::Outcome& outcome) {
                     // ChangeLater passes no slot. A successful write stores a null error, which
                     // clears an earlier failure.
                     if (failure) *failure = outcome.error;
                     std::lock_guard lock(_failureMutex);
                     _lastFailure = outcome.error;
                   });
}

void WorldStore::AwaitKept(const std::exception_ptr& failure) {
  // `failure` refers to the slot the callback fills, so it is tested only after the flush.
  if (_writer) _writer->Flush();
  if (failure) std::rethrow_exception(failure);
}

void WorldStore::Flush() {
  if (_writer) _writer->Flush();
  std::lock_guard lock(_failureMutex);
  if (_lastFailure) std::rethrow_exception(_lastFailure);
}

}  // namespace local_server
