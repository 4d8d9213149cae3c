#pragma once

// Bindings that pick one entry of a list set on the component by an index a view-model member
// gives (a flag picks entry 0 for false, 1 for true) and apply it to a target: which object is
// shown, which colour, mesh, sprite or localized text. Main thread only.

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/property.h"
#include "core/views/binding.h"
#include "core/views/single_binding.h"
#include "game/views/common/bindings/activity_bindings.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/object.h"
#include "platform/engine/renderer.h"
#include "platform/engine/text.h"
#include "platform/engine/vector.h"

namespace game {

// Applies Values[index] at every change of the member at Path; an index outside Values takes
// OutOfRangeCaseIndex, and when that is outside too the change is IndexOutOfRangeException
// "IndexProperty is out of range! [value={0}] [count={1}]" with the fallback index and nothing is
// applied. No member or an empty list: nothing.
template <class TValue, class TProp = int32_t>
class MultiValueBinding : public PropertyChangeBinding<TProp> {
 public:
  std::vector<TValue> Values;
  int32_t OutOfRangeCaseIndex = 0;

  ENGINE_COMPONENT(MultiValueBinding, core::SingleBinding, EF(Values), EF(OutOfRangeCaseIndex));

 protected:
  // The integer member's value; a flag gives 0 for false and 1 for true.
  virtual int32_t GetIndex(const core::ViewProperty<TProp>& property) {
    if constexpr (std::is_same_v<TProp, bool>) {
      return property.Value() ? 1 : 0;
    } else {
      return property.Value();
    }
  }
  virtual void SetNewValue(const TValue& value) = 0;

  void OnChange() override {
    if (!Property || Values.empty()) return;
    const auto count = static_cast<int64_t>(Values.size());
    int64_t index = GetIndex(*Property);
    if (index < 0 || index >= count) index = OutOfRangeCaseIndex;
    if (index < 0 || index >= count) {
      throw base::IndexOutOfRangeException(
          base::Format("IndexProperty is out of range! [value={0}] [count={1}]", index, count));
    }
    SetNewValue(Values[static_cast<std::size_t>(index)]);
  }

  using PropertyChangeBinding<TProp>::Property;
};

// Only the picked object of Values is active.
class MultiActivityBinding final
    : public MultiValueBinding<platform::engine::ObjectRef<platform::engine::GameObject>> {
 public:
  ENGINE_COMPONENT(MultiActivityBinding, MultiValueBinding);

 protected:
  void SetNewValue(const platform::engine::ObjectRef<platform::engine::GameObject>& value) override;
};

// The graphic's colour, remembered as CurrentColor. Enabling without a graphic set takes the
// object's own; with none there it is NullReferenceException "GraphicsReceiver == null".
class MultiColorBinding final : public MultiValueBinding<platform::engine::Color> {
 public:
  platform::engine::ObjectRef<platform::engine::Graphic> GraphicsReceiver;
  platform::engine::Color CurrentColor;

  ENGINE_COMPONENT(MultiColorBinding, MultiValueBinding, EF(GraphicsReceiver), EF(CurrentColor));

 protected:
  void OnEnabled() override;
  void SetNewValue(const platform::engine::Color& value) override;
};

class MultiMeshBinding final
    : public MultiValueBinding<platform::engine::ObjectRef<platform::engine::Mesh>> {
 public:
  platform::engine::ObjectRef<platform::engine::MeshFilter> MeshReceiver;

  ENGINE_COMPONENT(MultiMeshBinding, MultiValueBinding, EF(MeshReceiver));

 protected:
  void SetNewValue(const platform::engine::ObjectRef<platform::engine::Mesh>& value) override;
};

// The image's sprite, resized to the sprite's native size with KeepOriginalSize.
class MultiSpriteImageBinding final
    : public MultiValueBinding<platform::engine::ObjectRef<platform::engine::Sprite>> {
 public:
  platform::engine::ObjectRef<platform::engine::Image> ImageReceiver;
  bool KeepOriginalSize = false;

  ENGINE_COMPONENT(MultiSpriteImageBinding, MultiValueBinding, EF(ImageReceiver),
                   EF(KeepOriginalSize));

 protected:
  void SetNewValue(const platform::engine::ObjectRef<platform::engine::Sprite>& value) override;
};

class MultiSpriteRendererBinding final
    : public MultiValueBinding<platform::engine::ObjectRef<platform::engine::Sprite>> {
 public:
  platform::engine::ObjectRef<platform::engine::SpriteRenderer> ImageReceiver;

  ENGINE_COMPONENT(MultiSpriteRendererBinding, MultiValueBinding, EF(ImageReceiver));

 protected:
  void SetNewValue(const platform::engine::ObjectRef<platform::engine::Sprite>& value) override;
};

// The text := Format with the localized text of the picked key as its argument. Format comes from
// the template; the localized text is only an argument.
class MultiTextLocalizerBinding final : public MultiValueBinding<std::string> {
 public:
  platform::engine::ObjectRef<platform::engine::Text> Text;
  std::string Format = "{0}";

  ENGINE_COMPONENT(MultiTextLocalizerBinding, MultiValueBinding, EF(Text), EF(Format));

 protected:
  void GetServices(core::Services& services) override;
  void SetNewValue(const std::string& value) override;

 private:
  core::Dep<core::ILocalization> _localization;
};

// Values[0] for false, Values[1] for true, on the graphic (the object's own unless set; with none
// enabling is NullReferenceException "GraphicsReceiver == null").
class BoolColorBinding final : public MultiValueBinding<platform::engine::Color, bool> {
 public:
  platform::engine::ObjectRef<platform::engine::Graphic> GraphicsReceiver;

  ENGINE_COMPONENT(BoolColorBinding, MultiValueBinding, EF(GraphicsReceiver));

 protected:
  void OnEnabled() override;
  void SetNewValue(const platform::engine::Color& value) override;
};

class BoolSpriteBinding final
    : public MultiValueBinding<platform::engine::ObjectRef<platform::engine::Sprite>, bool> {
 public:
  platform::engine::ObjectRef<platform::engine::Image> ImageReceiver;
  bool KeepOriginalSize = false;

  ENGINE_COMPONENT(BoolSpriteBinding, MultiValueBinding, EF(ImageReceiver), EF(KeepOriginalSize));

 protected:
  void SetNewValue(const platform::engine::ObjectRef<platform::engine::Sprite>& value) override;
};

}  // namespace game
