/*
 * Turns a bound text property into a loaded resource: a module template, a sprite or a texture.
 * Each binding finds its property at Path, subscribes to it, and on a change builds the resource
 * name and asks the resource manager for it. They differ in their fallbacks: the sprite and
 * texture loaders have a default for empty text, and the sprite loader also uses it when loading
 * fails.
 */
#include "game/views/common/modules/resource_bindings.h"

#include <exception>

#include "base/exceptions.h"
#include "base/format.h"
#include "logging/log_manager.h"
#include "platform/engine/game_object.h"

namespace game {
namespace {

logging::ILog& SpriteLoaderLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SpriteLoader");
  return log;
}

// The text alone, or ResourcesPath + "/" + the text.
std::string ResourceBindingName(const std::string& resourcesPath, const std::string& text) {
  // "Icons" and "gold" give "Icons/gold"; the separator is added here, so ResourcesPath is written
  // without a trailing slash.
  return resourcesPath.empty() ? text : resourcesPath + "/" + text;
}

}  // namespace

void ModuleLoaderBinding::GetServices(core::Services& services) {
  services.PullRequired(_resourceManager);
}

void ModuleLoaderBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _resourceName = pathwalker.FindProperty<std::optional<std::string>>(&Path);
  // The callback captures this object, so the subscription must not outlive it.
  subscriber.Subscribe(_resourceName, [this] { OnChanged(); });
}

void ModuleLoaderBinding::OnChanged() {
  if (!_resourceName) return;
  const std::string name = ResourceBindingName(ResourcesPath, _resourceName->Value().value_or(""));
  auto module = _resourceManager->GetResource<platform::engine::GameObject>(name, false);
  // The template is stored as well as loaded, so a later Load on the loader uses the same module.
  ModuleLoader->ModuleTemplate = module;
  ModuleLoader->AddModule(module);
}

void SpriteLoader::GetServices(core::Services& services) {
  services.PullRequired(_resourceManager);
}

void SpriteLoader::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _textureName = pathwalker.FindProperty<std::optional<std::string>>(&Path);
  subscriber.Subscribe(_textureName, [this] { OnChanged(); });
}

void SpriteLoader::OnChanged() {
  auto receiver = ImageReceiver.Get();
  if (!receiver) return;
  const logging::LogContext context{platform::engine::ObjectPath(Owner()) + " (SpriteLoader)"};
  // A property that was not found and one without a value both count as empty text and lead to the
  // default sprite.
  const std::string text = _textureName ? _textureName->Value().value_or("") : std::string();
  if (text.empty()) {
    SpriteLoaderLog().Error("Sprite name not set properly. Default sprite is set", nullptr,
                            &context);
    receiver->SpriteRef = DefaultSprite.Get();
    return;
  }
  std::shared_ptr<platform::engine::Sprite> sprite;
  try {
    // Only InvalidOperationException is turned into the default sprite; other exceptions pass to
    // the caller and leave the receiver's sprite unchanged.
    sprite = _resourceManager->GetResource<platform::engine::Sprite>(
        ResourceBindingName(ResourcesPath, text), false);
  } catch (const base::InvalidOperationException& e) {
    SpriteLoaderLog().Error(
        base::Format("Could not load sprite. Default sprite is set. Error = {0}", e.Message()),
        nullptr, &context);
    sprite = DefaultSprite.Get();
  }
  receiver->SpriteRef = sprite;
}

void TextureLoader::GetServices(core::Services& services) {
  services.PullRequired(_resourceManager);
}

void TextureLoader::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  _textueName = pathwalker.FindProperty<std::optional<std::string>>(&Path);
  subscriber.Subscribe(_textueName, [this] { OnChanged(); });
}

void TextureLoader::OnChanged() {
  auto receiver = ImageReceiver.Get();
  if (!receiver) return;
  const std::string text = _textueName ? _textueName->Value().value_or("") : std::string();
  if (text.empty()) {
    // Empty text selects the default without a log entry, unlike in SpriteLoader.
    receiver->TextureRef = DefaultTexture2D.Get();
    return;
  }
  // Nothing is caught here: if loading throws, the assignment does not happen and the receiver
  // keeps its previous texture.
  receiver->TextureRef = _resourceManager->GetResource<platform::engine::Texture>(
      ResourceBindingName(ResourcesPath, text), false);
}

}  // namespace game
