#include "game/views/common/bindings/text_bindings.h"

#include "base/exceptions.h"
#include "platform/engine/game_object.h"

namespace game {

template <class T>
void TransparencyBinding<T>::ThrowMissingTransparencyGroup(
    const platform::engine::Component& self) {
  throw base::NullReferenceException("IntTransparencyBinding: CanvasGroup is empty! " +
                                     (self.HasOwner() ? self.Owner().Name() : std::string()));
}

template class TransparencyBinding<bool>;
template class TransparencyBinding<int32_t>;
template class TransparencyBinding<std::optional<int32_t>>;

void IntTransparencyBinding::OnChange() {
  const CompareSettings settings{CompareTypes, Reference, 0, nullptr};
  SetValue(
      EvaluateCompareTypes(settings, Property->Value(), game::CompareTypes::LessThanReference));
}

}  // namespace game
