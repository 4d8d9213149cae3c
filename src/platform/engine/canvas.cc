/*
 * Finds the canvas enclosing another one and keeps the process-wide table of sorting layer names.
 * Each access to the names holds the table's lock, and readers get a copy or an index, so no
 * reference into the table escapes.
 */
#include "platform/engine/canvas.h"

#include <algorithm>
#include <mutex>

#include "base/immortal.h"
#include "platform/engine/game_object.h"

namespace platform::engine {

std::shared_ptr<Canvas> Canvas::ParentCanvas() const {
  if (!HasOwner()) return nullptr;
  // The walk starts at the parent, so a canvas never finds itself; a disabled canvas is passed
  // over and the search goes on upwards.
  for (auto parent = Owner().Parent(); parent; parent = parent->Parent()) {
    auto canvas = parent->GetComponent<Canvas>();
    if (canvas && canvas->Enabled()) return canvas;
  }
  return nullptr;
}

namespace {

struct SortingLayerTable {
  std::mutex mutex;
  std::vector<std::string> names{"Default"};
};

SortingLayerTable& TheSortingLayers() {
  static base::NoDestructor<SortingLayerTable> table;
  return table.Get();
}

}  // namespace

std::vector<std::string> SortingLayers::Names() {
  auto& table = TheSortingLayers();
  std::lock_guard lock(table.mutex);
  return table.names;
}

void SortingLayers::SetNames(std::vector<std::string> names) {
  auto& table = TheSortingLayers();
  std::lock_guard lock(table.mutex);
  // The old names move into the parameter and are freed after the lock is released.
  std::swap(table.names, names);
}

int SortingLayers::IndexOf(std::string_view name) {
  auto& table = TheSortingLayers();
  std::lock_guard lock(table.mutex);
  auto found = std::find(table.names.begin(), table.names.end(), name);
  // With Back, Default, Front, the name Front gives 2 and an unknown name gives 1.
  if (found == table.names.end())
    found = std::find(table.names.begin(), table.names.end(), "Default");
  if (found == table.names.end()) return 0;
  return static_cast<int>(found - table.names.begin());
}

void SortingLayers::ResetForTesting() { SetNames({"Default"}); }

}  // namespace platform::engine
