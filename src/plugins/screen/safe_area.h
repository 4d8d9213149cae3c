#pragma once

// The screen's safe area: the part of the screen the device does not cover, as a rectangle and
// as indents (how far it lies inside each screen edge). ScreenSafeAreas makes the platform's
// source on first use: on Linux the engine screen's insets (the headless client's --safe-area);
// SafeAreaAndroid reports nothing, SafeAreaEditor a fixed simulation when the configuration
// enables it. Main thread only.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine/data_asset.h"
#include "platform/engine/vector.h"

namespace plugins {

// Pixels cut off each edge.
struct ScreenIndents {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  friend bool operator==(ScreenIndents, ScreenIndents) = default;
};

class ISafeArea {
 public:
  virtual ~ISafeArea() = default;
  virtual platform::engine::Rect GetRect() const = 0;
  virtual std::optional<ScreenIndents> GetIndents() const = 0;
};

// The phone's source: no rectangle and no indents, so no fitter changes a layout.
class SafeAreaAndroid final : public ISafeArea {
 public:
  platform::engine::Rect GetRect() const override { return {}; }
  std::optional<ScreenIndents> GetIndents() const override { return std::nullopt; }
};

// The engine screen's safe area and insets; no indents when every inset is 0.
class SafeAreaScreen final : public ISafeArea {
 public:
  platform::engine::Rect GetRect() const override;
  std::optional<ScreenIndents> GetIndents() const override;
};

// The configuration asset "Config/ScreenSafeAreasConfig".
class ScreenSafeAreasConfig final : public platform::engine::DataAsset {
 public:
  static constexpr std::string_view kResourcePath = "Config/ScreenSafeAreasConfig";

  bool EnableInEditor = false;

  // The asset, loaded from the resources on first use and kept; none while it is missing.
  static std::shared_ptr<ScreenSafeAreasConfig> Instance();
};

// The editor's simulation of a notched phone: with the configuration's EnableInEditor set, the
// rectangle (0, 0, 2172, 1062) and the indents left 132, right 132, top 0, bottom 63; else (the
// asset missing too) the zero rectangle and none.
class SafeAreaEditor final : public ISafeArea {
 public:
  platform::engine::Rect GetRect() const override;
  std::optional<ScreenIndents> GetIndents() const override;
};

class ScreenSafeAreas {
 public:
  static platform::engine::Rect GetArea();
  static std::optional<ScreenIndents> GetIndents();
  // Puts `source` in place of the platform's source (none: the platform's again, made on next
  // use) and returns the one it replaces; for tests and a platform's start.
  static std::shared_ptr<ISafeArea> Exchange(std::shared_ptr<ISafeArea> source);
};

}  // namespace plugins
