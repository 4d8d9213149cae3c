/*
 * Applies an entry picked from a list to its target: object activity, colour, mesh, sprite or
 * localized text. A change of the bound member reaches MultiValueBinding::OnChange, which settles
 * the index and passes the entry to SetNewValue here, so the overrides need no range check. The
 * two colour bindings also settle their graphic in OnEnabled. A receiver that is absent when a
 * value arrives makes the setter do nothing.
 */
#include "game/views/common/bindings/multi_value_bindings.h"

#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "platform/engine/game_object.h"

namespace game {

namespace {

// The receiver set on the binding, else the graphic of its own object.
void TakeOwnGraphic(platform::engine::Component& binding,
                    platform::engine::ObjectRef<platform::engine::Graphic>& receiver) {
  // HasOwner is asked before Owner, and a receiver that is already set is kept. The component
  // found is stored in the binding's own field, so later SetNewValue calls use it without another
  // lookup.
  if (!receiver.Get() && binding.HasOwner()) {
    receiver = binding.Owner().GetComponent<platform::engine::Graphic>();
  }
  // Tested again because the object may have no graphic of its own.
  if (!receiver.Get()) throw base::NullReferenceException("GraphicsReceiver == null");
}

void ShowPickedSprite(const platform::engine::ObjectRef<platform::engine::Image>& receiver,
                      const platform::engine::ObjectRef<platform::engine::Sprite>& sprite,
                      bool keepOriginalSize) {
  auto image = receiver.Get();
  if (!image) return;
  image->SpriteRef = sprite;
  // Must follow the sprite assignment, since the native size is that of the sprite now held.
  if (keepOriginalSize) image->SetNativeSize();
}

}  // namespace

template class MultiValueBinding<platform::engine::ObjectRef<platform::engine::GameObject>>;
template class MultiValueBinding<platform::engine::Color>;
template class MultiValueBinding<platform::engine::ObjectRef<platform::engine::Mesh>>;
template class MultiValueBinding<platform::engine::ObjectRef<platform::engine::Sprite>>;
template class MultiValueBinding<std::string>;
template class MultiValueBinding<platform::engine::Color, bool>;
template class MultiValueBinding<platform::engine::ObjectRef<platform::engine::Sprite>, bool>;

void MultiActivityBinding::SetNewValue(
    const platform::engine::ObjectRef<platform::engine::GameObject>& value) {
  const auto picked = value.Get();
  // Compares objects, not positions, so an object listed twice stays active: with A, B, A and
  // index 2, both A entries are switched on and B off. An empty picked entry switches off every
  // object in the list.
  for (const auto& entry : Values) {
    if (auto object = entry.Get()) object->SetActive(object == picked);
  }
}

void MultiColorBinding::OnEnabled() {
  MultiValueBinding::OnEnabled();
  TakeOwnGraphic(*this, GraphicsReceiver);
}

void MultiColorBinding::SetNewValue(const platform::engine::Color& value) {
  auto graphic = GraphicsReceiver.Get();
  if (!graphic) return;
  graphic->GraphicColor = value;
  // Reached only after a graphic took the colour; without one, CurrentColor keeps its earlier
  // value.
  CurrentColor = value;
}

void MultiMeshBinding::SetNewValue(
    const platform::engine::ObjectRef<platform::engine::Mesh>& value) {
  if (auto filter = MeshReceiver.Get()) filter->SharedMesh = value;
}

void MultiSpriteImageBinding::SetNewValue(
    const platform::engine::ObjectRef<platform::engine::Sprite>& value) {
  ShowPickedSprite(ImageReceiver, value, KeepOriginalSize);
}

void MultiSpriteRendererBinding::SetNewValue(
    const platform::engine::ObjectRef<platform::engine::Sprite>& value) {
  if (auto renderer = ImageReceiver.Get()) renderer->SpriteRef = value;
}

void MultiTextLocalizerBinding::GetServices(core::Services& services) {
  MultiValueBinding::GetServices(services);
  services.PullRequired(_localization);
}

void MultiTextLocalizerBinding::SetNewValue(const std::string& value) {
  auto text = Text.Get();
  auto localization = _localization.Get();
  if (!text || !localization) return;
  // The picked entry is a localization key, not the text itself. With Format "- {0} -" and a key
  // localized as "Start", the text reads "- Start -".
  text->SetText(base::Format(base::RuntimeFormat(Format), localization->Localize(value)));
}

void BoolColorBinding::OnEnabled() {
  MultiValueBinding::OnEnabled();
  TakeOwnGraphic(*this, GraphicsReceiver);
}

void BoolColorBinding::SetNewValue(const platform::engine::Color& value) {
  if (auto graphic = GraphicsReceiver.Get()) graphic->GraphicColor = value;
}

void BoolSpriteBinding::SetNewValue(
    const platform::engine::ObjectRef<platform::engine::Sprite>& value) {
  ShowPickedSprite(ImageReceiver, value, KeepOriginalSize);
}

}  // namespace game
