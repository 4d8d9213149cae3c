/*
 * Replaces the text of a UI element with its localized form each time the component is enabled.
 * Creation resolves the localization service and the text component, and enabling relies on both.
 */
#include "game/views/common/localization/text_localizer.h"

#include "base/format.h"
#include "logging/log_manager.h"
#include "platform/engine/game_object.h"

namespace game {
namespace {

logging::ILog& TextLocalizerLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("TextLocalizer");
  return log;
}

}  // namespace

void TextLocalizer::OnCreate() {
  _dependencyObject = std::make_unique<core::ViewDependencyObject>(
      [this](core::Services& services) { GetServices(services); }, false);
  _dependencyObject->Initialize();
  _text = Owner().GetComponent<platform::engine::Text>();
}

void TextLocalizer::GetServices(core::Services& services) { services.PullRequired(_localization); }

void TextLocalizer::OnEnable() {
  const auto text = _text.Get();
  if (!text) return;
  if (Key.empty()) {
    TextLocalizerLog().Warn("Key in Localize is null");
    // Stored in Key, so the next enabling looks up the same key instead of the localized text now
    // on display.
    Key = text->GetText();
  }
  // With Format "{0}:" and a key that localizes to "Gold", the text becomes "Gold:".
  text->SetText(base::Format(base::RuntimeFormat(Format), _localization->Localize(Key)));
}

}  // namespace game
