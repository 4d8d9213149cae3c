/*
 * Registers the component types and gives the graphics, text and input controls their behaviour.
 * Changed graphics queue themselves in a shared list, which RebuildDirtyGraphics drains, building
 * each mesh from OnPopulateMesh and then the object's mesh modifiers. Text sizes come from one
 * shared measurer. Clicks and focus first pass TakesInput, which searches up the hierarchy, while
 * sliders and input fields store a new value before raising their event. The ScreenTextLine
 * methods describe a component's current state in one line of text.
 */
#include "platform/engine/ui_components.h"

#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <vector>

#include "base/immortal.h"
#include "base/type_name.h"
#include "base/utf16.h"
#include "platform/engine/animator.h"
#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/layout_group.h"
#include "platform/engine/legacy_animation.h"
#include "platform/engine/mesh_effects.h"
#include "platform/engine/nav_mesh_obstacle.h"
#include "platform/engine/physics.h"
#include "platform/engine/rect_mask.h"
#include "platform/engine/renderer.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/selectable.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"

namespace platform::engine {

void RegisterUiComponents(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<Animator>();
  registry.Register<Animation>();
  registry.Register<NavMeshObstacle>();
  registry.Register<Canvas>();
  registry.Register<CanvasScaler>();
  registry.Register<CanvasGroup>();
  registry.Register<UiInputReceiver>();
  registry.Register<Image>();
  registry.Register<RawImage>();
  registry.Register<Text>();
  registry.Register<Button>();
  registry.Register<Slider>();
  registry.Register<InputField>();
  registry.Register<AspectRatioFitter>();
  registry.Register<HorizontalLayoutGroup>();
  registry.Register<VerticalLayoutGroup>();
  registry.Register<GridLayoutGroup>();
  registry.Register<Shadow>();
  registry.Register<Outline>();
  registry.Register<RectMask2D>();
  registry.Register<ScrollRect>();
  registry.Register<Renderer>();
  registry.Register<CanvasRenderer>();
  registry.Register<ParticleSystemRenderer>();
  registry.Register<MeshFilter>();
  registry.Register<SpriteRenderer>();
  registry.Register<Collider>();
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<BoxCollider2D>();
  registry.Register<CircleCollider2D>();
}

namespace {

// Holds weak pointers, so a graphic destroyed between its mark and the rebuild just drops out.
// With constinit the slot is ready before any dynamic initialization runs.
constinit base::NoDestructor<std::vector<std::weak_ptr<Component>>> dirtyGraphicsSlot;

}  // namespace

void Graphic::SetVerticesDirty() {
  // The flag keeps a graphic from being queued again while its mark is pending. The graphic must
  // already be held by a shared_ptr, since otherwise weak_from_this gives an empty pointer and the
  // entry is passed over.
  if (_verticesDirty) return;
  _verticesDirty = true;
  dirtyGraphicsSlot.Get().push_back(weak_from_this());
}

void Graphic::Rebuild() {
  // Cleared before the build, so a mark made while the mesh is being filled queues the graphic
  // again and is not lost.
  _verticesDirty = false;
  _builtMesh.Clear();
  OnPopulateMesh(_builtMesh);
  if (HasOwner()) {
    // Modifiers run in the order of this list, each on the mesh the one before it left. The shared
    // pointers keep the components alive even if a modifier removes one.
    std::vector<std::shared_ptr<Component>> components;
    Owner().GetComponents(components);
    for (const auto& component : components) {
      if (!component->IsActiveAndEnabled()) continue;
      if (auto* modifier = dynamic_cast<IMeshModifier*>(component.get())) {
        modifier->ModifyMesh(_builtMesh);
      }
    }
  }
  // Counts finished builds only; an exception above skips it.
  ++_rebuildCount;
}

void Graphic::RebuildDirtyGraphics() {
  // The list is taken out before the loop, so marks made during a rebuild go into a fresh list and
  // wait for the next call instead of disturbing this iteration. The clear() is there because a
  // moved-from vector has no specified content.
  auto dirty = std::move(dirtyGraphicsSlot.Get());
  dirtyGraphicsSlot.Get().clear();
  for (const auto& entry : dirty) {
    // The static cast holds because only SetVerticesDirty adds entries, and it adds graphics.
    auto graphic = std::static_pointer_cast<Graphic>(entry.lock());
    // The flag is already clear if Rebuild was called directly after the mark.
    if (!graphic || !graphic->_verticesDirty) continue;
    if (!graphic->HasOwner() || !graphic->Owner().ActiveInHierarchy()) {
      // Rebuilt when it is marked again while active.
      graphic->_verticesDirty = false;
      continue;
    }
    // Caught per graphic, so one failure does not stop the rest. The flag is already clear by
    // then, so a failed graphic is tried again only after a new mark.
    try {
      graphic->Rebuild();
    } catch (...) {
      Console::Error("Graphic rebuild: " + base::DescribeException(std::current_exception()),
                     *graphic);
    }
  }
}

void Graphic::OnPopulateMesh(VertexHelper& vertexHelper) {
  // Without a RectTransform this stays zero and the four corners fall together at the origin.
  Rect rect;
  if (HasOwner()) {
    if (auto* layout = dynamic_cast<RectTransform*>(&GetTransform())) rect = layout->GetRect();
  }
  UIVertex corner;
  corner.color = Color32::From(GraphicColor);
  std::array<UIVertex, 4> quad{corner, corner, corner, corner};
  // The corners run lower left, upper left, upper right, lower right, the order GetWorldCorners
  // uses; the texture coordinates below follow the same order.
  quad[0].position = {rect.x, rect.y, 0.0f};
  quad[1].position = {rect.x, rect.y + rect.height, 0.0f};
  quad[2].position = {rect.x + rect.width, rect.y + rect.height, 0.0f};
  quad[3].position = {rect.x + rect.width, rect.y, 0.0f};
  quad[1].uv0 = {0.0f, 1.0f};
  quad[2].uv0 = {1.0f, 1.0f};
  quad[3].uv0 = {1.0f, 0.0f};
  vertexHelper.AddUIVertexQuad(quad);
}

void Image::OnPopulateMesh(VertexHelper& vertexHelper) {
  // Vertices already in the helper are left alone; only those the base call adds are remapped.
  const int first = vertexHelper.currentVertCount();
  Graphic::OnPopulateMesh(vertexHelper);
  const auto sprite = SpriteRef.Get();
  const auto& texture = sprite ? sprite->GetTexture() : nullptr;
  // With no usable texture the quad keeps the base's 0 to 1 coordinates. The size checks also keep
  // the divisions below from dividing by zero.
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return;
  const Rect area = sprite->GetRect();
  const auto width = static_cast<float>(texture->Width());
  const auto height = static_cast<float>(texture->Height());
  for (int i = first; i < vertexHelper.currentVertCount(); ++i) {
    UIVertex vertex;
    vertexHelper.PopulateUIVertex(vertex, i);
    // Maps 0 to 1 onto the sprite's part of the texture. An area at x = 64, 32 wide, in a texture
    // 256 wide gives 64/256 = 0.25 on the left and 96/256 = 0.375 on the right.
    vertex.uv0 = {(area.x + vertex.uv0.x * area.width) / width,
                  (area.y + vertex.uv0.y * area.height) / height};
    vertexHelper.SetUIVertex(vertex, i);
  }
}

void Image::SetNativeSize() {
  const auto sprite = SpriteRef.Get();
  if (!sprite || !HasOwner()) return;
  if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform())) {
    rect->SetSizeDelta(sprite->GetRect().Size());
  }
}

std::string Image::ScreenTextLine() const {
  const auto sprite = SpriteRef.Get();
  std::string line = "image " + Name() + " sprite " + (sprite ? sprite->Name() : "none");
  if (Type == ImageType::Filled) line += " fill " + ScreenText::Number(_fillAmount);
  return line;
}

std::string RawImage::ScreenTextLine() const {
  const auto texture = TextureRef.Get();
  return "raw-image " + Name() + " texture " + (texture ? texture->Name() : "none");
}

namespace {

constinit base::NoDestructor<std::shared_ptr<ITextMeasurer>> textMeasurerSlot;

}  // namespace

float FixedAdvanceTextMeasurer::LineWidth(std::string_view utf8, std::string_view /*font*/,
                                          int fontSize) {
  // Counts UTF-16 units, not bytes. Three units with an advance of 0.5 at size 20 make 30.
  return static_cast<float>(base::Utf16Length(utf8)) * _advance * static_cast<float>(fontSize);
}

float FixedAdvanceTextMeasurer::LineHeight(std::string_view /*font*/, int fontSize) {
  return static_cast<float>(fontSize);
}

void Text::SetMeasurer(std::shared_ptr<ITextMeasurer> measurer) {
  textMeasurerSlot.Get() = std::move(measurer);
}

std::shared_ptr<ITextMeasurer> Text::Measurer() {
  auto& measurer = textMeasurerSlot.Get();
  // Made on first use, and again after SetMeasurer was given null.
  if (!measurer) measurer = std::make_shared<FixedAdvanceTextMeasurer>();
  return measurer;
}

float Text::PreferredWidth() const {
  const auto measurer = Measurer();
  float widest = 0.0f;
  std::string_view rest = _text;
  // Measures line by line and keeps the widest. Empty text still measures one empty line; on the
  // last line `end` is npos and substr takes all that is left.
  while (true) {
    const auto end = rest.find('\n');
    widest = std::max(widest, measurer->LineWidth(rest.substr(0, end), Font, FontSize));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return widest;
}

float Text::PreferredHeight() const {
  // One more line than there are breaks: empty text counts as 1, and a trailing break adds an
  // empty line.
  const auto lines = 1 + std::count(_text.begin(), _text.end(), '\n');
  return static_cast<float>(lines) * Measurer()->LineHeight(Font, FontSize);
}

std::string Text::ScreenTextLine() const {
  return "text " + Name() + " " + ScreenText::Quoted(_text);
}

bool Selectable::TakesInput() const {
  if (!Interactable || !IsActiveAndEnabled()) return false;
  bool groupsDone = false;
  // Climbs from the control's own object to the root, asking groups and the receiver on the way.
  // Running out of parents without a receiver means no input.
  for (const GameObject* object = &Owner(); object; object = object->Parent().get()) {
    if (!groupsDone) {
      if (const auto group = object->GetComponent<CanvasGroup>(); group && group->Enabled()) {
        if (!group->Interactable) return false;
        // A group that ignores its parents ends the group checks, but the climb goes on because
        // the receiver may sit higher up.
        groupsDone = group->IgnoreParentGroups;
      }
    }
    // The nearest receiver decides: a disabled one refuses input even if another above it is
    // enabled. Groups above that receiver are not asked.
    if (const auto receiver = object->GetComponent<UiInputReceiver>()) return receiver->Enabled();
  }
  return false;
}

bool Button::Click() {
  // True means that Clicked was raised, not that a handler did something with it.
  if (!TakesInput()) return false;
  Clicked.Raise();
  return true;
}

std::string Button::Label() const {
  const auto text = HasOwner() ? Owner().GetComponentInChildren<Text>() : nullptr;
  return text ? text->GetText() : std::string();
}

std::string Button::ScreenTextLine() const {
  return "button " + Name() + " " + ScreenText::Quoted(Label()) +
         (TakesInput() ? " input" : " no-input");
}

float Slider::Constrained(float value) const {
  float constrained = std::clamp(value, _minValue, _maxValue);
  if (_wholeNumbers) constrained = std::round(constrained);
  return constrained;
}

void Slider::Apply(float value, bool notify) {
  const float constrained = Constrained(value);
  // Compares after constraining, so setting 12 on a 0 to 10 slider already at 10 raises nothing.
  // This also ends the loop when a handler sets the same value back.
  if (constrained == _value) return;
  _value = constrained;
  if (notify) ValueChanged.Raise(_value);
}

void Slider::SetRange(float minValue, float maxValue) {
  _minValue = minValue;
  // A maximum below the minimum is raised to it, so (5, 3) becomes 5 to 5. std::clamp in
  // Constrained needs the bounds in order.
  _maxValue = std::max(minValue, maxValue);
  // Fits the current value to the new range, which can raise ValueChanged: 8 becomes 5 when the
  // range shrinks to 0 to 5.
  Apply(_value, true);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
  _wholeNumbers = wholeNumbers;
  Apply(_value, true);
}

void Slider::SetValue(float value) { Apply(value, true); }

void Slider::SetValueWithoutNotify(float value) { Apply(value, false); }

std::string Slider::ScreenTextLine() const {
  return "slider " + Name() + " " + ScreenText::Number(_value) + " [" +
         ScreenText::Number(_minValue) + ".." + ScreenText::Number(_maxValue) + "]";
}

void InputField::SetText(std::string text) {
  // Equal text raises no event, so a handler may write the same text back without recursing.
  if (text == _text) return;
  _text = std::move(text);
  ValueChanged.Raise(_text);
}

void InputField::ActivateInputField() {
  // A refused request leaves the focus as it was; it does not clear it.
  if (TakesInput()) _focused = true;
}

std::string InputField::ScreenTextLine() const {
  return "input " + Name() + " " + ScreenText::Quoted(_text) +
         (_focused ? " focused" : " unfocused");
}

}  // namespace platform::engine
