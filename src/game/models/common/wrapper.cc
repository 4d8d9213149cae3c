/*
 * Walks the wrapper tree for pause, resume and one-time disposal, and detaches single children by
 * address.
 */
#include "game/models/common/wrapper.h"

#include <algorithm>

namespace game {

void Wrapper::Pause() {
  OnPause();
  for (const auto& child : _children) child->Pause();
}

void Wrapper::Resume() {
  OnResume();
  for (const auto& child : _children) child->Resume();
}

void Wrapper::Dispose() {
  if (_disposed) return;
  // Set before any work, so a Dispose that comes back here during the teardown returns at once.
  _disposed = true;
  ReleaseManaged();
  // A child's Dispose may not change this list: take it first.
  auto children = std::move(_children);
  _children.clear();
  for (const auto& child : children) child->Dispose();
  // Last, since a subclass's ReleaseManaged still uses the pulled fields.
  _services.ResetFields();
}

void Wrapper::Remove(const IWrapper& child) {
  auto it = std::find_if(_children.begin(), _children.end(),
                         [&](const std::shared_ptr<IWrapper>& c) { return c.get() == &child; });
  if (it != _children.end()) _children.erase(it);
}

}  // namespace game
