/*
 * Adds the activity, click, colour, dictionary and drag components to the registry passed in, one
 * call per concrete type. The lines do not depend on each other; they are kept in order of type
 * name, which makes a missing or doubled entry easy to spot.
 */
#include "game/views/common/view_components.h"

#include "game/views/common/bindings/activity_bindings.h"
#include "game/views/common/bindings/click_bindings.h"
#include "game/views/common/bindings/color_picker.h"
#include "game/views/common/bindings/dictionary_bindings.h"
#include "game/views/common/bindings/drag_drop_bindings.h"

namespace game {

void RegisterBindingViewComponents(platform::engine::ComponentRegistry& registry) {
  // Activity bindings are separate classes for each kind of value (bool, int, nullable int,
  // double, string), with further classes for what they switch. Support for another kind of value
  // means a new class and a new line, not a change to an existing entry.
  registry.Register<BoolActivityBinding>();
  registry.Register<BoolActivityCanvasGroupBinding>();
  registry.Register<BoolActivityComponentBinding>();
  registry.Register<BoolActivityOnConditionBinding>();
  registry.Register<ButtonActivityBinding>();
  registry.Register<ButtonImageActivityBinding>();
  registry.Register<CollectionElementViewBinding>();
  registry.Register<ColorPicker>();
  registry.Register<DictionarySpriteBinding>();
  registry.Register<DictionarySpriteRemoteBinding>();
  registry.Register<DoubleActivityBinding>();
  registry.Register<DragBinding>();
  registry.Register<DragHigligthBinding>();
  registry.Register<DropBinding>();
  registry.Register<IntActivityBinding>();
  registry.Register<IntActivityComponentBinding>();
  registry.Register<IntNullableActivityBinding>();
  registry.Register<IntPropertyCompareActivityBinding>();
  registry.Register<IntPropertyCompareColorBinding>();
  registry.Register<IntPropertyOnClickBinding>();
  registry.Register<IntToColorBinding>();
  registry.Register<NullableIntMultiActivityBinding>();
  registry.Register<OnClickBinding>();
  registry.Register<OnColorChangeCommandBinding>();
  registry.Register<OnDoubleClickBinding>();
  registry.Register<OnInputFocusBinding>();
  registry.Register<OnLongTouchBinding>();
  registry.Register<StringActivityBinding>();
  registry.Register<TriggerCommandBinding>();
}

}  // namespace game
