/*
 * Insets a rectangle once, equally on both sides so that it stays centred: indents of 44 and 0
 * give offsets of 44 and -44.
 */
#include "game/views/common/add_intend_from_safe_area.h"

#include <algorithm>

#include "platform/engine/transform.h"

namespace game {

void AddIntendFromSafeArea::OnStart() {
  _indents = plugins::ScreenSafeAreas::GetIndents();
  if (!_indents || (_indents->left < 1 && _indents->right < 1)) return;
  auto* rect = dynamic_cast<platform::engine::RectTransform*>(&GetTransform());
  if (!rect) return;
  const auto inset = static_cast<float>(std::max(_indents->left, _indents->right));
  // The vertical offsets become 0.
  rect->SetOffsetMin({inset, 0.0f});
  rect->SetOffsetMax({-inset, 0.0f});
}

}  // namespace game
