#include "platform/engine/data_asset.h"

#include "platform/engine/resources.h"

namespace platform::engine {

void DataAsset::Enable() {
  if (_enabled || IsDestroyed()) return;
  _enabled = true;
  OnEnable();
}

void DataAsset::DestroyImmediate() { platform::engine::DestroyImmediate(*this); }

void DataAsset::OnDestroyObject() {
  if (_enabled) OnDisable();
  OnDestroy();
  Resources::Forget(*this);
}

}  // namespace platform::engine
