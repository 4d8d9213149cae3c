#pragma once

// A model wrapper bound to one view of the composite model (ISharedModel, IGameplayModel, ...),
// with the static data and time services (both optional: a missing one leaves its field empty).
// The model outlives its wrappers; Dispose lets go of it, and Model() then throws.

#include <typeinfo>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "core/app/services.h"
#include "game/models/common/wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"

namespace game {

template <class TModel>
class GameplayWrapper : public Wrapper {
 public:
  // ObjectDisposedException (the wrapper's type name) once released.
  TModel& Model() const {
    if (!_model) throw base::ObjectDisposedException(base::TypeName(typeid(*this), false));
    return *_model;
  }

 protected:
  explicit GameplayWrapper(TModel& model) : _model(&model) {}

  // Subclasses call the base.
  void ReleaseManaged() override { _model = nullptr; }

  core::Dep<IStaticDataService> Static{ServiceHandle(), /*required=*/false};
  core::Dep<ITimeService> Time{ServiceHandle(), /*required=*/false};

 private:
  TModel* _model;
};

}  // namespace game
