#pragma once

// Indicators a bundle-backed loader shows while its bundle still downloads, and the alpha helpers
// of UI graphics.

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"

namespace game {

struct GraphicExentesions {
  // The same colour with a new alpha.
  static void SetAlpha(platform::engine::Graphic& graphic, float alpha);
  static float GetAlpha(const platform::engine::Graphic& graphic);
};

class ProgressVisualizer : public platform::engine::Component {
 public:
  virtual void SetIsProcessing(bool isProcessing) = 0;

  ENGINE_COMPONENT(ProgressVisualizer, Component);
};

// Shows its first child exactly while processing.
class ActivityProgressVisualizer final : public ProgressVisualizer {
 public:
  void SetIsProcessing(bool isProcessing) override;

  ENGINE_COMPONENT(ActivityProgressVisualizer, ProgressVisualizer);

 protected:
  // No child: InvalidOperationException "Missing child GameObject!".
  void OnCreate() override;
  void OnEnable() override;

 private:
  bool _isProcessing = false;
  platform::engine::ObjectRef<platform::engine::GameObject> _child;
};

// Turns its object and fades its graphic in while processing, out otherwise (unscaled time).
class SpiningProgressVisualizer final : public ProgressVisualizer {
 public:
  float _degreesPerSecond = -720.0f;
  float _fadeDuration = 0.2f;

  void SetIsProcessing(bool isProcessing) override { _isProcessing = isProcessing; }

  ENGINE_COMPONENT(SpiningProgressVisualizer, ProgressVisualizer, EF(_degreesPerSecond),
                   EF(_fadeDuration));

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;

 private:
  platform::engine::ObjectRef<platform::engine::Graphic> _graphic;
  bool _isProcessing = false;
};

}  // namespace game
