/*
 * Keeps one source of the safe area for the whole process and answers queries for the area and the
 * indents through it. The source is made from the engine screen on the first query, unless
 * Exchange has put another in place. It is a plain shared pointer and relies on its callers
 * sharing one thread, while the configuration asset is kept in an atomic pointer.
 */
#include "plugins/screen/safe_area.h"

#include <utility>

#include "base/atomic_shared_ptr.h"
#include "base/immortal.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen.h"

namespace plugins {
namespace {

// Returns the slot itself, not a copy, so that CurrentSafeArea can fill it and Exchange can swap
// it.
std::shared_ptr<ISafeArea>& ScreenSafeAreasSource() {
  static base::NoDestructor<std::shared_ptr<ISafeArea>> source;  // used until exit
  return source.Get();
}

ISafeArea& CurrentSafeArea() {
  std::shared_ptr<ISafeArea>& source = ScreenSafeAreasSource();
  if (!source) source = std::make_shared<SafeAreaScreen>();
  return *source;
}

bool SafeAreaEditorEnabled() {
  const std::shared_ptr<ScreenSafeAreasConfig> config = ScreenSafeAreasConfig::Instance();
  return config && config->EnableInEditor;
}

}  // namespace

platform::engine::Rect SafeAreaScreen::GetRect() const {
  return platform::engine::Screen::SafeArea();
}

std::optional<ScreenIndents> SafeAreaScreen::GetIndents() const {
  const auto insets = platform::engine::Screen::SafeAreaInsetsOf();
  if (insets.IsEmpty()) return std::nullopt;
  // The values follow the field order left, right, top, bottom; all are int, so a swapped pair
  // would still compile.
  return ScreenIndents{insets.left, insets.right, insets.top, insets.bottom};
}

std::shared_ptr<ScreenSafeAreasConfig> ScreenSafeAreasConfig::Instance() {
  static base::NoDestructor<base::AtomicSharedPtr<ScreenSafeAreasConfig>> kept;
  auto& instance = kept.Get();
  if (auto loaded = instance.load()) return loaded;
  auto asset = platform::engine::Resources::Load<ScreenSafeAreasConfig>(kResourcePath);
  // A failed load is not remembered, so the next call tries again.
  if (!asset) return nullptr;
  std::shared_ptr<ScreenSafeAreasConfig> expected;
  // When two threads load at once, the first to store wins; the other gets the stored asset back
  // in `expected` and returns it, so both share one instance.
  if (instance.compare_exchange(expected, asset)) return asset;
  return expected;
}

platform::engine::Rect SafeAreaEditor::GetRect() const {
  if (!SafeAreaEditorEnabled()) return {};
  return {0.0f, 0.0f, 2172.0f, 1062.0f};
}

std::optional<ScreenIndents> SafeAreaEditor::GetIndents() const {
  if (!SafeAreaEditorEnabled()) return std::nullopt;
  return ScreenIndents{132, 132, 0, 63};
}

platform::engine::Rect ScreenSafeAreas::GetArea() { return CurrentSafeArea().GetRect(); }

std::optional<ScreenIndents> ScreenSafeAreas::GetIndents() {
  return CurrentSafeArea().GetIndents();
}

std::shared_ptr<ISafeArea> ScreenSafeAreas::Exchange(std::shared_ptr<ISafeArea> source) {
  // The result is null when no query has made a source yet; passing that null back later restores
  // the same state.
  return std::exchange(ScreenSafeAreasSource(), std::move(source));
}

}  // namespace plugins
