/*
 * Each binding here finds its view properties in Bind, and a change handler reads the current
 * value, reduces it to a bool and writes that to the target. Integer and double members go through
 * the two EvaluateCompareTypes overloads, while flags, texts and pairs of integers have their own
 * short tests. Handlers read the property members that UnbindMembers clears, so most of them may
 * run only between Bind and unbinding. An empty target reference is skipped without an error.
 */
#include "game/views/common/bindings/activity_bindings.h"

#include <algorithm>
#include <cstddef>

#include "base/exceptions.h"
#include "logging/log_manager.h"

namespace game {

namespace {

// Being noreturn, it can end a function that returns bool without a dummy result.
[[noreturn]] void ThrowUnsupportedCompareType(CompareTypes kind) {
  throw base::ArgumentOutOfRangeException(
      "CompareTypes", "Unsupported compare type " + std::to_string(static_cast<int32_t>(kind)));
}

}  // namespace

bool EvaluateCompareTypes(const CompareSettings& settings, int32_t value, CompareTypes highest) {
  const CompareTypes kind = settings.kind;
  // The kind is checked before the switch because `highest` differs by caller: IsEven (7) passes
  // for IntActivityComponentBinding but throws for IntActivityBinding, whose limit is
  // ContainsInList (6).
  if (static_cast<int32_t>(kind) < 0 ||
      static_cast<int32_t>(kind) > static_cast<int32_t>(highest)) {
    ThrowUnsupportedCompareType(kind);
  }
  switch (kind) {
    case CompareTypes::Boolean:
      return value != 0;
    case CompareTypes::EqualToReference:
      return value == settings.reference;
    case CompareTypes::GreaterThanReference:
      return value > settings.reference;
    case CompareTypes::LessThanReference:
      return value < settings.reference;
    // Both bounds are exclusive: references 2 and 5 accept only 3 and 4, and bounds given in
    // descending order accept nothing.
    case CompareTypes::BetweenTwoValues:
      return settings.reference < value && value < settings.secondReference;
    case CompareTypes::GreaterOrEquelReference:
      return value >= settings.reference;
    case CompareTypes::ContainsInList: {
      const std::vector<int32_t>* list = settings.referencesList;
      if (list == nullptr || list->empty()) return false;
      return std::find(list->begin(), list->end(), value) != list->end();
    }
    case CompareTypes::IsEven:
      // The lowest bit is tested on the unsigned form, which also works for negatives: -4 is even,
      // -3 is not.
      return (static_cast<uint32_t>(value) & 1U) == 0U;
  }
  ThrowUnsupportedCompareType(kind);
}

bool EvaluateCompareTypes(CompareTypes kind, double value, int32_t reference) {
  const double widened = reference;
  switch (kind) {
    case CompareTypes::Boolean:
      return value != 0.0;
    case CompareTypes::EqualToReference:
      return value == widened;
    case CompareTypes::GreaterThanReference:
      return value > widened;
    case CompareTypes::LessThanReference:
      return value < widened;
    default:
      ThrowUnsupportedCompareType(kind);
  }
}

void IntActivityBinding::OnChange() {
  // Inside the class, CompareTypes names the field, hence the qualified enum below. The settings
  // only point to ReferencesList, so they must not outlive this call.
  const CompareSettings settings{CompareTypes, Reference, SecondReference, &ReferencesList};
  SetValue(EvaluateCompareTypes(settings, Property->Value(), game::CompareTypes::ContainsInList));
}

void DoubleActivityBinding::OnChange() {
  SetValue(EvaluateCompareTypes(CompareTypes, Property->Value(), Reference));
}

// Only absence and zero length count as false; a text of spaces is true.
void StringActivityBinding::OnChange() {
  const std::optional<std::string>& text = Property->Value();
  SetValue(text.has_value() && !text->empty());
}

void IntActivityComponentBinding::OnChange() {
  const CompareSettings settings{CompareTypes, Reference, SecondReference, &ReferencesList};
  SetValue(EvaluateCompareTypes(settings, Property->Value(), game::CompareTypes::IsEven));
}

void FlagTargetBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _flagProperty = pathwalker.FindProperty<bool>(&Path);
  subscriber.Subscribe(_flagProperty, [this] { SetValue(_flagProperty->Value()); });
}

void BoolActivityCanvasGroupBinding::SetValue(bool value) {
  // For two bools, != is exclusive or: Invert false passes the value through, Invert true flips
  // it.
  if (auto group = ActivityTarget.Get()) group->BlocksRaycasts = value != Invert;
}

void ButtonActivityBinding::SetValue(bool value) {
  auto button = ActivityTarget.Get();
  if (!button) return;
  const bool interactable = value != Invert;
  button->Interactable = interactable;
  // With the option off, the graphic keeps whatever raycast flag it had, even when the button
  // becomes non-interactable.
  if (!CanChangeRaycastTarget) return;
  if (auto graphic = button->TargetGraphic.Get()) graphic->RaycastTarget = interactable;
}

void ButtonImageActivityBinding::SetValue(bool value) {
  if (auto image = ActivityTarget.Get()) image->RaycastTarget = value != Invert;
}

void IntNullableActivityBinding::Bind(core::IPathwalker& pathwalker,
                                      core::ISubscriber& subscriber) {
  _property = pathwalker.FindProperty<std::optional<int32_t>>(&Path);
  subscriber.Subscribe(_property, [this] { OnChange(); });
}

void IntNullableActivityBinding::OnChange() {
  const std::optional<int32_t>& value = _property->Value();
  // An absent value skips the comparison but not Invert, so with Invert set the target is active
  // while there is no value. An unsupported kind therefore throws only once a value is present.
  bool truth = false;
  if (value.has_value()) {
    const CompareSettings settings{CompareTypes, Reference, SecondReference, &ReferencesList};
    truth = EvaluateCompareTypes(settings, *value, game::CompareTypes::ContainsInList);
  }
  if (auto target = ActivityTarget.Get()) target->SetActive(truth != Invert);
}

logging::ILog& NullableIntMultiActivityBinding::Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("NullableIntMultiActivityBinding");
  return log;
}

void NullableIntMultiActivityBinding::Bind(core::IPathwalker& pathwalker,
                                           core::ISubscriber& subscriber) {
  Property = pathwalker.FindProperty<std::optional<int32_t>>(&Path);
  subscriber.Subscribe(Property, [this] { OnChange(); });
}

// With three items, 2 shows the first two, 5 shows all three, and 0 shows only the zero holder. An
// absent or negative value hides everything, and a negative one is also logged.
void NullableIntMultiActivityBinding::OnChange() {
  const std::optional<int32_t> value = Property->Value();
  if (value.has_value() && *value < 0)
    Log().WarnFormat("Property value {0}, it shud be >= 0", *value);
  if (auto holder = _zeroHolder.Get()) holder->SetActive(value.has_value() && *value == 0);
  for (std::size_t i = 0; i < _items.size(); ++i) {
    auto item = _items[i].Get();
    if (!item) continue;
    // The test for above zero must come before the cast, since a negative count would become a
    // huge std::size_t and show every item. An empty slot still uses up its index.
    item->SetActive(value.has_value() && *value > 0 && i < static_cast<std::size_t>(*value));
  }
}

void BoolActivityOnConditionBinding::RegisterPaths(core::IPathRegistrator& registrator) {
  for (PropertyData& entry : Properties) registrator.Register(&entry.Path);
}

void BoolActivityOnConditionBinding::Bind(core::IPathwalker& pathwalker,
                                          core::ISubscriber& subscriber) {
  for (PropertyData& entry : Properties) {
    entry.Property = pathwalker.FindProperty<bool>(&entry.Path);
    subscriber.Subscribe(entry.Property, [this] { OnChange(); });
  }
}

void BoolActivityOnConditionBinding::UnbindMembers() {
  for (PropertyData& entry : Properties) entry.Property = nullptr;
}

// Stops at the first entry that settles the answer: a false one for And, a true one for Or. With
// And over true, false, true it ends at the second entry with false. An empty list gives false for
// both operators, and an entry without a property counts as false whatever its Invert says.
void BoolActivityOnConditionBinding::OnChange() {
  bool result = false;
  for (const PropertyData& entry : Properties) {
    const bool value = entry.Property && (entry.Property->Value() != entry.Invert);
    result = value;
    if (Operator == BooleanOperator::And ? !value : value) break;
  }
  if (auto target = ActivityTarget.Get()) target->SetActive(result);
}

void IntPropertyCompareBoolBinding::RegisterPaths(core::IPathRegistrator& registrator) {
  registrator.Register(&PathA);
  registrator.Register(&PathB);
}

void IntPropertyCompareBoolBinding::Bind(core::IPathwalker& pathwalker,
                                         core::ISubscriber& subscriber) {
  // Both properties are stored before either subscription, because OnChange reads the two of them
  // whichever one changed.
  PropertyB = pathwalker.FindProperty<int32_t>(&PathB);
  PropertyA = pathwalker.FindProperty<int32_t>(&PathA);
  subscriber.Subscribe(PropertyA, [this] { OnChange(); });
  subscriber.Subscribe(PropertyB, [this] { OnChange(); });
}

void IntPropertyCompareBoolBinding::UnbindMembers() {
  PropertyA = nullptr;
  PropertyB = nullptr;
}

void IntPropertyCompareBoolBinding::OnChange() {
  const int32_t a = PropertyA->Value();
  const int32_t b = PropertyB->Value();
  // The sign matches the values of Comparison: 2 against 5 gives -1, which is LessThan. Comparing
  // rather than subtracting avoids overflow for distant values. With Invert, LessThan becomes
  // "greater or equal".
  const int32_t order = a < b ? -1 : (a == b ? 0 : 1);
  SetValue((order == static_cast<int32_t>(Comparation)) != Invert);
}

void IntPropertyCompareActivityBinding::SetValue(bool value) {
  if (auto target = ActivityTarget.Get()) target->SetActive(value);
}

// A receiver that is already assigned wins; otherwise the graphic on the same object is stored.
// Having neither is an error at awake, not a silent skip at the first change.
void IntPropertyCompareColorBinding::OnAwake() {
  IntPropertyCompareBoolBinding::OnAwake();
  if (GraphicsReceiver.Get()) return;
  auto own = Owner().GetComponent<platform::engine::Graphic>();
  if (!own) throw base::NullReferenceException("GraphicsReceiver == null");
  GraphicsReceiver = own;
}

void IntPropertyCompareColorBinding::SetValue(bool value) {
  if (auto graphic = GraphicsReceiver.Get()) graphic->GraphicColor = value ? TrueColor : FalseColor;
}

}  // namespace game
