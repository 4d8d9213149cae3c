#pragma once

#include "core/models/guards/hash.h"

namespace core {

// Marker of the model's interfaces; ModelRef takes guards of it.
class IModel {
 public:
  virtual ~IModel() = default;
};

// The one guarded model object, driven by its guard service's lifecycle.
class ICompositeModel : public IHashable {
 public:
  virtual void Initialize() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Uninitialize() = 0;
};

}  // namespace core
