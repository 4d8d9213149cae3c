/*
 * Caps text sizes, fits grid cells to a rectangle and stamps table-driven styles onto texts. The
 * grid part caches its two components on creation and recomputes the cell width then and whenever
 * the rectangle changes size. The style part looks up a window type and a text type in static
 * tables, turns the entry's hex string into a colour, writes the result to the text and destroys
 * itself. The lookup and the check for a text come before the first write, so a failure there
 * leaves the object as it was.
 */
#include "game/views/common/widgets/layout_widgets.h"

#include <cctype>
#include <utility>

#include "base/exceptions.h"
#include "game/models/common/extensions/checked_conversion.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/mesh_effects.h"

namespace game {

using platform::engine::Color;

float TextExtended::PreferredWidth() const {
  const float width = Text::PreferredWidth();
  // Only exactly -1 switches the cap off; a cap of 0 gives a preferred width of 0. With a cap of
  // 100, a natural width of 120 becomes 100 and one of 80 stays 80.
  return _maxWidth != -1.0f && width >= _maxWidth ? _maxWidth : width;
}

float TextExtended::PreferredHeight() const {
  const float height = Text::PreferredHeight();
  return _maxHeight != -1.0f && height >= _maxHeight ? _maxHeight : height;
}

void GridElementsHorizontalExpand::OnCreate() {
  _rectTransform = Owner().GetComponent<platform::engine::RectTransform>();
  _grid = Owner().GetComponent<platform::engine::GridLayoutGroup>();
  UpdateCellSize();
}

void GridElementsHorizontalExpand::UpdateCellSize() {
  auto grid = _grid.Get();
  auto rect = _rectTransform.Get();
  // The size-change callback lands here as well as OnCreate, so both references are checked on
  // each call instead of being assumed filled.
  if (!grid || !rect) return;
  // The column count is the divisor below, so a grid without a fixed, positive count keeps its
  // cell size.
  if (grid->ConstraintKind != platform::engine::GridLayoutGroup::Constraint::FixedColumnCount ||
      grid->ConstraintCount <= 0) {
    return;
  }
  // Width 210 with paddings of 5 and 5, spacing 10 and 2 columns leaves 190, so each cell becomes
  // 95 wide. The cell height is not touched.
  const float width = rect->GetRect().width - static_cast<float>(grid->Padding.left) -
                      static_cast<float>(grid->Padding.right) - grid->Spacing.x;
  grid->CellSize.x = width / static_cast<float>(grid->ConstraintCount);
}

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // A negative result marks a character that is no hex digit; ParseHtmlColor tests for it before
  // combining two digits.
  return -1;
}

const char* TextGlobalTypeName(TextGlobalType type) {
  switch (type) {
    case TextGlobalType::MainWindow:
      return "MainWindow";
    case TextGlobalType::Header:
      return "Header";
    case TextGlobalType::Pages:
      return "Pages";
    case TextGlobalType::Bank:
      return "Bank";
    case TextGlobalType::Popup:
      return "Popup";
    case TextGlobalType::Other:
      return "Other";
  }
  // Reached when the enum holds a number outside its named values, for instance one cast from an
  // integer. Apply then prints the number instead of a name.
  return nullptr;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  // Alpha starts at 1 and keeps that value for the seven-character form, whose loop fills only the
  // first three channels.
  float channels[4] = {1, 1, 1, 1};
  // Each pass reads the digits at i + 1 and i + 2, and the two accepted lengths keep both inside
  // the text. For "#FEEFDDCC" the last pass has i = 6 and reads "CC": 12 * 16 + 12 = 204, so alpha
  // is 0.8.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    const int high = HexDigitValue(text[i + 1]);
    const int low = HexDigitValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// The same text type may have a different style in each window: UserName has size 30 in MainWindow
// and 32 in Header. A new window type needs its own table, an entry in the outer map and a case in
// TextGlobalTypeName.
const std::map<TextGlobalType, const TextSettingsApplier::ParamsMap*>&
TextSettingsApplier::WindowSettings() {
  using enum game::TextType;
  static const ParamsMap mainWindowParams{
      {UserName, {"#feefdd", 30, true}},       {HeroParametrs, {"#feefdd", 30, true}},
      {EnemyName, {"#feefdd", 24, true}},      {LabelNumbers, {"#feefdd", 32, true}},
      {ChatUserName, {"#FEEFDDCC", 28, true}}, {ChatMessage, {"#ffe799", 28, true}}};
  static const ParamsMap headerParams{{UserName, {"#feefdd", 32, true}},
                                      {UserLevel, {"#feefdd", 28, true}},
                                      {HeroParametrs, {"#feefdd", 32, true}},
                                      {Crystalls, {"#d2effe", 40, true}},
                                      {Techpoints, {"#ffe799", 40, true}}};
  static const ParamsMap pagesParams{
      {PagesMainText, {"#feefdd", 30, true}},       {PagesTitle, {"#ff00ff", 38, true}},
      {PagesSmallText, {"#ff00ff", 28, true}},      {PagesPaperText, {"#381500", 28, false}},
      {PagesPaperMainText, {"#381500", 30, false}}, {Button, {"#ffd8aa", 36, true}}};
  static const ParamsMap bankParams{{SideMenu, {"#feefdd", 34, true}},
                                    {PackageTitle, {"#ffe799", 38, true}},
                                    {Sale, {"#fadb0c", 32, true}}};
  static const ParamsMap popupParams{{PopupTitle, {"#ffe799", 40, true}},
                                     {PopupText, {"#feefdd", 30, false}}};
  static const ParamsMap otherParams{{ModifiedItems, {"#fc9700", 30, true}},
                                     {Facebook, {"#a3bcef", 30, true}}};
  // Holds pointers to the tables above, which are function statics too, so the pointers stay valid
  // after the return.
  static const std::map<TextGlobalType, const ParamsMap*> settings{
      {TextGlobalType::MainWindow, &mainWindowParams}, {TextGlobalType::Header, &headerParams},
      {TextGlobalType::Pages, &pagesParams},           {TextGlobalType::Bank, &bankParams},
      {TextGlobalType::Popup, &popupParams},           {TextGlobalType::Other, &otherParams}};
  return settings;
}

void TextSettingsApplier::OnCreate() {
  // Replaces whatever TextToApply referred to before with the text on this object.
  TextToApply = Owner().GetComponent<platform::engine::Text>();
}

void TextSettingsApplier::Apply() {
  const auto& settings = WindowSettings();
  const auto window = settings.find(WindowType);
  // Points into the static tables, so it stays valid for the whole call. Null covers both an
  // unknown window type and a text type missing from that window.
  const TextParams* params = nullptr;
  if (window != settings.end()) {
    const auto entry = window->second->find(TextType);
    if (entry != window->second->end()) params = &entry->second;
  }
  if (params == nullptr) {
    const char* name = TextGlobalTypeName(WindowType);
    throw base::InvalidOperationException(
        std::string("Could not find params for ") +
        (name != nullptr ? name : std::to_string(static_cast<int32_t>(WindowType))));
  }
  auto text = TextToApply.Get();
  if (!text) throw base::NullReferenceException("TextToApply");
  text->Font = "Serif Regular";  // the font resource "Fonts/Serif Regular"
  text->FontSize = params->FontSize;
  // A string that does not parse costs only the colour: the text keeps its current one, and the
  // font, size and shadow steps still run.
  if (const auto color = ParseHtmlColor(params->HexColor)) {
    text->GraphicColor = *color;
  } else {
    platform::engine::Console::Warning("Could not parse hex");
  }
  // Either flag is enough to ask for a shadow, so the component's own flag can add one but cannot
  // cancel the table's. A shadow already on the object keeps its settings.
  if ((params->UseShadow || UseShadow) && !Owner().GetComponent<platform::engine::Shadow>()) {
    auto shadow = Owner().AddComponent<platform::engine::Shadow>();
    shadow->EffectColor = Color{0, 0, 0, 178.0f / 255.0f};
    shadow->EffectDistance = {2, 2};
  }
  if (auto outline = Owner().GetComponent<platform::engine::Outline>()) {
    platform::engine::DestroyImmediate(*outline);
  }
  // Must stay the last statement, because no member may be used once the component has destroyed
  // itself.
  platform::engine::DestroyImmediate(*this);
}

}  // namespace game
