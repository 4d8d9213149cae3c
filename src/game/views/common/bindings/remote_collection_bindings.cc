/*
 * Passes the bundle name picked by MultiValueBinding::OnChange to the loader, prefab or sprite,
 * which takes it from there.
 */
#include "game/views/common/bindings/remote_collection_bindings.h"

namespace game {

void RemotePrefabCollectionBinding::SetNewValue(const std::string& value) {
  if (auto loader = Loader.Get()) loader->SetPrefabUrl(value);
}

void RemoteSpriteCollectionBinding::SetNewValue(const std::string& value) {
  if (auto loader = Loader.Get()) loader->SetSpriteUrl(value);
}

}  // namespace game
