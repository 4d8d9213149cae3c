#pragma once

// Layout groups as state: they hold how their children are to be arranged (padding, spacing,
// cells) and move nothing.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/vector.h"

namespace platform::engine {

// Space inside a rectangle's edges, in layout units.
struct RectOffset {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
  friend bool operator==(RectOffset, RectOffset) = default;

  ENGINE_RECORD(RectOffset, EF(left), EF(right), EF(top), EF(bottom));
};

class LayoutGroup : public Component {
 public:
  RectOffset Padding;

  ENGINE_COMPONENT(LayoutGroup, Component, EFN("padding", Padding));
};

// Children in one row or column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing = 0.0f;

  ENGINE_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup, EFN("spacing", Spacing));
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  ENGINE_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup);
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  ENGINE_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup);
};

// Children in cells of CellSize, Spacing apart; the constraint fixes the columns or rows.
class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Vector2 CellSize{100.0f, 100.0f};
  Vector2 Spacing;
  Constraint ConstraintKind = Constraint::Flexible;
  int32_t ConstraintCount = 2;

  ENGINE_COMPONENT(GridLayoutGroup, LayoutGroup, EFN("cellSize", CellSize), EFN("spacing", Spacing),
                   EFN("constraint", ConstraintKind), EFN("constraintCount", ConstraintCount));
};

}  // namespace platform::engine
