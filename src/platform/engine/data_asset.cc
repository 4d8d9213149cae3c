#include "platform/engine/data_asset.h"

#include "platform/engine/resources.h"

namespace platform::engine {

void DataAsset::Enable() {
  if (_enabled || _destroyed) return;
  _enabled = true;
  OnEnable();
}

void DataAsset::DestroyImmediate() {
  if (_destroyed) return;
  _destroyed = true;
  if (_enabled) OnDisable();
  OnDestroy();
  Resources::Forget(*this);
}

}  // namespace platform::engine
