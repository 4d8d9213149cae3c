#pragma once

// Bindings that turn a view-model member into one truth value (directly, by a comparison kind, by
// a condition over several flags or by comparing two integers) and write it to a target: an
// object's active flag, components' enabled flags, a canvas group, a button, an image or a
// graphic's colour. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/view_models/property.h"
#include "core/views/binding.h"
#include "core/views/binding_path.h"
#include "core/views/single_binding.h"
#include "logging/log.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/object.h"
#include "platform/engine/physics.h"
#include "platform/engine/renderer.h"
#include "platform/engine/selectable.h"
#include "platform/engine/vector.h"

namespace game {

enum class CompareTypes : int32_t {
  Boolean = 0,
  EqualToReference = 1,
  GreaterThanReference = 2,
  LessThanReference = 3,
  BetweenTwoValues = 4,
  GreaterOrEquelReference = 5,
  ContainsInList = 6,
  IsEven = 7,
};

// The comparison settings of an integer member.
struct CompareSettings {
  CompareTypes kind = CompareTypes::Boolean;
  int32_t reference = 0;
  int32_t secondReference = 0;
  const std::vector<int32_t>* referencesList = nullptr;
};

// `kind` evaluated for `value`; a kind above `highest` is ArgumentOutOfRangeException.
// ContainsInList with no or an empty list is false.
bool EvaluateCompareTypes(const CompareSettings& settings, int32_t value, CompareTypes highest);
// Kinds 0 to 3 for a double against the reference widened to double; others are
// ArgumentOutOfRangeException.
bool EvaluateCompareTypes(CompareTypes kind, double value, int32_t reference);

// A single binding over the ViewProperty<T> at Path that calls OnChange at every change. Not a
// component itself: the bindings built on it name SingleBinding as their engine base.
template <class T>
class PropertyChangeBinding : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override {
    Property = pathwalker.FindProperty<T>(&Path);
    subscriber.Subscribe(Property, [this] { OnChange(); });
  }
  void UnbindMembers() override { Property = nullptr; }
  virtual void OnChange() = 0;

  std::shared_ptr<core::ViewProperty<T>> Property;
};

// Drives the active flag of ActivityTarget with the truth value XOR Invert.
template <class T>
class BooleanBinding : public PropertyChangeBinding<T> {
 public:
  platform::engine::ObjectRef<platform::engine::GameObject> ActivityTarget;
  bool Invert = false;

  ENGINE_COMPONENT(BooleanBinding, core::SingleBinding, EF(ActivityTarget), EF(Invert));

 protected:
  void SetValue(bool value) {
    if (auto target = ActivityTarget.Get()) target->SetActive(value != Invert);
  }

  using PropertyChangeBinding<T>::Property;
};

class BoolActivityBinding final : public BooleanBinding<bool> {
 public:
  ENGINE_COMPONENT(BoolActivityBinding, BooleanBinding);

 protected:
  void OnChange() override { SetValue(Property->Value()); }
};

class IntActivityBinding final : public BooleanBinding<int32_t> {
 public:
  game::CompareTypes CompareTypes = game::CompareTypes::Boolean;
  int32_t Reference = 0;
  int32_t SecondReference = 0;
  std::vector<int32_t> ReferencesList;

  ENGINE_COMPONENT(IntActivityBinding, BooleanBinding, EF(CompareTypes), EF(Reference),
                   EF(SecondReference), EF(ReferencesList));

 protected:
  void OnChange() override;
};

class DoubleActivityBinding final : public BooleanBinding<double> {
 public:
  game::CompareTypes CompareTypes = game::CompareTypes::Boolean;
  int32_t Reference = 0;

  ENGINE_COMPONENT(DoubleActivityBinding, BooleanBinding, EF(CompareTypes), EF(Reference));

 protected:
  void OnChange() override;
};

// Active while the text is neither absent nor empty.
class StringActivityBinding final : public BooleanBinding<std::optional<std::string>> {
 public:
  ENGINE_COMPONENT(StringActivityBinding, BooleanBinding);

 protected:
  void OnChange() override;
};

// Writes the truth value XOR Invert to the enabled flags of a behaviour, a collider and a
// renderer, in that order, skipping the empty ones.
template <class T>
class BoolActivityComponentBindingBase : public PropertyChangeBinding<T> {
 public:
  platform::engine::ObjectRef<platform::engine::Component> ActivityTarget;
  platform::engine::ObjectRef<platform::engine::Collider> ColliderActivityTarget;
  platform::engine::ObjectRef<platform::engine::Renderer> RendererActivityTarget;
  bool Invert = false;

  ENGINE_COMPONENT(BoolActivityComponentBindingBase, core::SingleBinding, EF(ActivityTarget),
                   EF(ColliderActivityTarget), EF(RendererActivityTarget), EF(Invert));

 protected:
  void SetValue(bool value) {
    const bool enabled = value != Invert;
    if (auto target = ActivityTarget.Get()) target->SetEnabled(enabled);
    if (auto collider = ColliderActivityTarget.Get()) collider->SetEnabled(enabled);
    if (auto renderer = RendererActivityTarget.Get()) renderer->RendererEnabled = enabled;
  }

  using PropertyChangeBinding<T>::Property;
};

class BoolActivityComponentBinding final : public BoolActivityComponentBindingBase<bool> {
 public:
  ENGINE_COMPONENT(BoolActivityComponentBinding, BoolActivityComponentBindingBase);

 protected:
  void OnChange() override { SetValue(Property->Value()); }
};

// The one binding that supports IsEven.
class IntActivityComponentBinding final : public BoolActivityComponentBindingBase<int32_t> {
 public:
  game::CompareTypes CompareTypes = game::CompareTypes::Boolean;
  int32_t Reference = 0;
  int32_t SecondReference = 0;
  std::vector<int32_t> ReferencesList;

  ENGINE_COMPONENT(IntActivityComponentBinding, BoolActivityComponentBindingBase, EF(CompareTypes),
                   EF(Reference), EF(SecondReference), EF(ReferencesList));

 protected:
  void OnChange() override;
};

// A flag binding with one target: finds a ViewProperty<bool> at Path and calls SetValue with it
// at every change.
class FlagTargetBinding : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _flagProperty = nullptr; }
  virtual void SetValue(bool value) = 0;

 private:
  std::shared_ptr<core::ViewProperty<bool>> _flagProperty;
};

// The canvas group's blocks-raycasts flag; its alpha and interactable flag are left alone.
class BoolActivityCanvasGroupBinding final : public FlagTargetBinding {
 public:
  platform::engine::ObjectRef<platform::engine::CanvasGroup> ActivityTarget;
  bool Invert = false;

  ENGINE_COMPONENT(BoolActivityCanvasGroupBinding, SingleBinding, EF(ActivityTarget), EF(Invert));

 protected:
  void SetValue(bool value) override;
};

// The button's interactable flag and, with CanChangeRaycastTarget, its target graphic's
// raycast-target flag.
class ButtonActivityBinding final : public FlagTargetBinding {
 public:
  platform::engine::ObjectRef<platform::engine::Button> ActivityTarget;
  bool Invert = false;
  bool CanChangeRaycastTarget = true;

  ENGINE_COMPONENT(ButtonActivityBinding, SingleBinding, EF(ActivityTarget), EF(Invert),
                   EF(CanChangeRaycastTarget));

 protected:
  void SetValue(bool value) override;
};

class ButtonImageActivityBinding final : public FlagTargetBinding {
 public:
  platform::engine::ObjectRef<platform::engine::Image> ActivityTarget;
  bool Invert = false;

  ENGINE_COMPONENT(ButtonImageActivityBinding, SingleBinding, EF(ActivityTarget), EF(Invert));

 protected:
  void SetValue(bool value) override;
};

// An optional integer: absent is false, else kinds 0 to 6.
class IntNullableActivityBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  game::CompareTypes CompareTypes = game::CompareTypes::EqualToReference;
  int32_t Reference = 0;
  platform::engine::ObjectRef<platform::engine::GameObject> ActivityTarget;
  bool Invert = false;
  int32_t SecondReference = 0;
  std::vector<int32_t> ReferencesList;

  ENGINE_COMPONENT(IntNullableActivityBinding, SingleBinding, EF(CompareTypes), EF(Reference),
                   EF(ActivityTarget), EF(Invert), EF(SecondReference), EF(ReferencesList));

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { _property = nullptr; }

 private:
  void OnChange();

  std::shared_ptr<core::ViewProperty<std::optional<int32_t>>> _property;
};

// Shows a count as that many of _items, and _zeroHolder for exactly 0.
class NullableIntMultiActivityBinding final : public core::SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  static logging::ILog& Log();

  std::vector<platform::engine::ObjectRef<platform::engine::GameObject>> _items;
  platform::engine::ObjectRef<platform::engine::GameObject> _zeroHolder;

  ENGINE_COMPONENT(NullableIntMultiActivityBinding, SingleBinding, EF(_items), EF(_zeroHolder));

 protected:
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override { Property = nullptr; }

 private:
  void OnChange();

  std::shared_ptr<core::ViewProperty<std::optional<int32_t>>> Property;
};

enum class BooleanOperator : int32_t { And = 0, Or = 1 };

// One target driven by And or Or over several flag members, each XOR its own Invert.
class BoolActivityOnConditionBinding final : public core::Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  struct PropertyData {
    core::BindingPath Path;
    bool Invert = false;
    std::shared_ptr<core::ViewProperty<bool>> Property;

    ENGINE_RECORD(PropertyData, EF(Path), EF(Invert));
  };

  std::vector<PropertyData> Properties;
  BooleanOperator Operator = BooleanOperator::And;
  platform::engine::ObjectRef<platform::engine::GameObject> ActivityTarget;

  ENGINE_COMPONENT(BoolActivityOnConditionBinding, Binding, EF(Properties), EF(Operator),
                   EF(ActivityTarget));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override;

 private:
  void OnChange();
};

enum class Comparison : int32_t { LessThan = -1, Equal = 0, GreaterThan = 1 };

// Compares two integer members and calls SetValue with (the comparison is Comparation) XOR
// Invert whenever either changes.
class IntPropertyCompareBoolBinding : public core::Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  core::BindingPath PathA;
  Comparison Comparation = Comparison::Equal;
  core::BindingPath PathB;
  bool Invert = false;

  ENGINE_COMPONENT(IntPropertyCompareBoolBinding, Binding, EF(PathA), EF(Comparation), EF(PathB),
                   EF(Invert));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override;
  virtual void SetValue(bool value) = 0;

  std::shared_ptr<core::ViewProperty<int32_t>> PropertyA;
  std::shared_ptr<core::ViewProperty<int32_t>> PropertyB;

 private:
  void OnChange();
};

class IntPropertyCompareActivityBinding final : public IntPropertyCompareBoolBinding {
 public:
  platform::engine::ObjectRef<platform::engine::GameObject> ActivityTarget;

  ENGINE_COMPONENT(IntPropertyCompareActivityBinding, IntPropertyCompareBoolBinding,
                   EF(ActivityTarget));

 protected:
  void SetValue(bool value) override;
};

// TrueColor or FalseColor on a graphic, by default the one on the binding's own object.
class IntPropertyCompareColorBinding final : public IntPropertyCompareBoolBinding {
 public:
  platform::engine::ObjectRef<platform::engine::Graphic> GraphicsReceiver;
  platform::engine::Color TrueColor{1.0f, 1.0f, 1.0f, 1.0f};
  platform::engine::Color FalseColor{1.0f, 1.0f, 1.0f, 1.0f};

  ENGINE_COMPONENT(IntPropertyCompareColorBinding, IntPropertyCompareBoolBinding,
                   EF(GraphicsReceiver), EF(TrueColor), EF(FalseColor));

 protected:
  void OnAwake() override;
  void SetValue(bool value) override;
};

}  // namespace game
