#pragma once

// Bindings that map a view-model value to a picture or a view: a key list and a parallel value
// list set in the template (a sprite on an image, or a bundle sprite name handed to a loader), and
// the element at a fixed index of a collection shown in a view already placed in the template.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/view_models/collection.h"
#include "core/view_models/property.h"
#include "core/views/single_binding.h"
#include "core/views/view.h"
#include "game/views/common/bundles/sprite_bundle_loader.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/console.h"
#include "platform/engine/graphic.h"
#include "platform/engine/object.h"

namespace game {

// At each delivery: the entry of Values at the position of the value in Keys (the first equal
// key), else the one at OutOfRangeCaseIndex (−1 for none). A lookup that finds no entry logs an
// error to the console with the component as context and changes nothing.
template <class TKey, class TValue>
class DictionaryBinding : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  int32_t OutOfRangeCaseIndex = -1;
  std::vector<TKey> Keys;
  std::vector<TValue> Values;

  ENGINE_COMPONENT(DictionaryBinding, core::SingleBinding, EF(OutOfRangeCaseIndex), EF(Keys),
                   EF(Values));

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override {
    Property = pathwalker.FindProperty<TKey>(&Path);
    subscriber.Subscribe(Property, [this] { OnChange(); });
  }
  void UnbindMembers() override { Property = nullptr; }
  virtual void SetNewValue(const TValue& value) = 0;

  void OnChange() {
    if (!Property) return;
    const TKey& key = Property->Value();
    int32_t index = -1;
    for (std::size_t i = 0; i < Keys.size(); ++i) {
      if (Keys[i] == key) {
        index = static_cast<int32_t>(i);
        break;
      }
    }
    const auto count = static_cast<int32_t>(Values.size());
    if (index >= 0) {
      if (index < count) {
        SetNewValue(Values[static_cast<std::size_t>(index)]);
      } else {
        platform::engine::Console::Error(
            "Index out of range for elements count:" + std::to_string(index), *this);
      }
      return;
    }
    if (OutOfRangeCaseIndex < 0) {
      platform::engine::Console::Error(
          "Cant find Key value in dictionary: " + std::to_string(index), *this);
    } else if (OutOfRangeCaseIndex >= count) {
      platform::engine::Console::Error(
          "OutOfRangeCaseIndex greater than elements count: " + std::to_string(index), *this);
    } else {
      SetNewValue(Values[static_cast<std::size_t>(OutOfRangeCaseIndex)]);
    }
  }

  std::shared_ptr<core::ViewProperty<TKey>> Property;
};

// An integer key shows a sprite on Receiver (its own image when none is set).
class DictionarySpriteBinding final
    : public DictionaryBinding<int32_t, platform::engine::ObjectRef<platform::engine::Sprite>> {
 public:
  platform::engine::ObjectRef<platform::engine::Image> Receiver;

  ENGINE_COMPONENT(DictionarySpriteBinding, DictionaryBinding, EF(Receiver));

 protected:
  void OnAwake() override;
  void SetNewValue(const platform::engine::ObjectRef<platform::engine::Sprite>& value) override;
};

// An integer key hands a bundle sprite name to ImageLoader.
class DictionarySpriteRemoteBinding final : public DictionaryBinding<int32_t, std::string> {
 public:
  platform::engine::ObjectRef<SpriteBundleLoader> ImageLoader;

  ENGINE_COMPONENT(DictionarySpriteRemoteBinding, DictionaryBinding, EF(ImageLoader));

 protected:
  void SetNewValue(const std::string& value) override;
};

// Shows the collection's element at Index in Target, a view placed in the template below or beside
// the binding (never on its object or above it). The view is inactive while there is no element;
// the same element delivered again leaves it untouched.
class CollectionElementViewBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  int32_t Index = 0;
  platform::engine::ObjectRef<core::View<>> Target;

  ENGINE_COMPONENT(CollectionElementViewBinding, core::SingleBinding, EF(Index), EF(Target));

 protected:
  void OnAwake() override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnChange();
  void ResetTarget();

  std::shared_ptr<core::ViewCollection> _collection;
};

}  // namespace game
