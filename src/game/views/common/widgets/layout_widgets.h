#pragma once

// Small UI components that change how elements are laid out or styled: a text with capped
// preferred sizes, an invisible element that still catches pointer input, a fixed-column grid
// whose cells stretch to its width, and an applier of the game's text styles. Main thread only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/graphic.h"
#include "platform/engine/layout_group.h"
#include "platform/engine/object.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"

namespace game {

// A text whose preferred width and height stop at their caps (−1: no cap).
class TextExtended final : public platform::engine::Text {
 public:
  float _maxWidth = -1.0f;
  float _maxHeight = -1.0f;

  float PreferredWidth() const override;
  float PreferredHeight() const override;

  ENGINE_COMPONENT(TextExtended, Text, EF(_maxWidth), EF(_maxHeight));
};

// A graphic with no geometry: it draws nothing and stays a target for pointer raycasts.
class InteractableWidget final : public platform::engine::Graphic {
 public:
  ENGINE_COMPONENT(InteractableWidget, Graphic);
};

// Stretches the cells of a fixed-column grid on the same object to the rectangle's width, at
// wake and at every change of the rectangle's size. Spacing is subtracted once.
class GridElementsHorizontalExpand final : public platform::engine::Component {
 public:
  void UpdateCellSize();

  ENGINE_COMPONENT(GridElementsHorizontalExpand, Component);

 protected:
  void OnCreate() override;
  void OnRectTransformDimensionsChange() override { UpdateCellSize(); }

 private:
  platform::engine::ObjectRef<platform::engine::RectTransform> _rectTransform;
  platform::engine::ObjectRef<platform::engine::GridLayoutGroup> _grid;
};

enum class TextGlobalType : int32_t {
  MainWindow = 0,
  Header = 1,
  Pages = 2,
  Bank = 3,
  Popup = 4,
  Other = 5,
};

enum class TextType : int32_t {
  UserName = 0,
  UserLevel = 1,
  HeroParametrs = 2,
  EnemyName = 3,
  LabelNumbers = 4,
  ChatUserName = 5,
  ChatMessage = 6,
  Crystalls = 7,
  Techpoints = 8,
  PagesMainText = 9,
  PagesTitle = 10,
  PagesSmallText = 11,
  PagesPaperText = 12,
  Button = 13,
  SideMenu = 14,
  PackageTitle = 15,
  Sale = 16,
  PopupTitle = 17,
  PopupText = 18,
  ModifiedItems = 19,
  Facebook = 20,
  PagesPaperMainText = 21,
};

// "#RRGGBB" or "#RRGGBBAA"; anything else is none.
std::optional<platform::engine::Color> ParseHtmlColor(std::string_view text);

// Stamps one of the game's text styles (font, size, colour, shadow) onto a text, then removes
// itself. Run on demand.
class TextSettingsApplier final : public platform::engine::Component {
 public:
  struct TextParams {
    TextParams(std::string hexColor, int32_t fontSize, bool useShadow)
        : HexColor(std::move(hexColor)), FontSize(fontSize), UseShadow(useShadow) {}
    std::string HexColor;
    int32_t FontSize;
    bool UseShadow;
  };
  using ParamsMap = std::map<game::TextType, TextParams>;

  platform::engine::ObjectRef<platform::engine::Text> TextToApply;
  TextGlobalType WindowType = TextGlobalType::MainWindow;
  game::TextType TextType = game::TextType::UserName;
  bool UseShadow = false;

  // The style tables, by window type.
  static const std::map<TextGlobalType, const ParamsMap*>& WindowSettings();

  // A combination without an entry: InvalidOperationException "Could not find params for
  // {0}" (the window type's name), before anything changes.
  void Apply();

  ENGINE_COMPONENT(TextSettingsApplier, Component, EF(TextToApply), EF(WindowType), EF(TextType),
                   EF(UseShadow));

 protected:
  void OnCreate() override;
};

}  // namespace game
