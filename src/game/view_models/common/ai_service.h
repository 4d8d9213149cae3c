#pragma once

namespace game {

// The actors' AI loop, as screens pause it (the scene switch). Implemented on the view side.
// Main thread.
class IAiService {
 public:
  virtual ~IAiService() = default;
  // While true the AI loop updates no brain.
  virtual bool IsPaused() const = 0;
  virtual void SetIsPaused(bool value) = 0;
  // The full AI: on when the server's battle settings enable auto battle or the stored AI
  // settings enable it; writing stores the switch in the stored AI settings.
  virtual bool UseV2() const = 0;
  virtual void SetUseV2(bool value) = 0;
};

// The player's activity (the hero's controller): stopped while the hero is moved by the model,
// as through a portal. Implemented on the view side. Main thread.
class IPlayerActivityService {
 public:
  virtual ~IPlayerActivityService() = default;
  // The activity state becomes Disable (1), and Enable (0).
  virtual void StopPlayerActivity() = 0;
  virtual void ResumePlayerActivity() = 0;
};

}  // namespace game
