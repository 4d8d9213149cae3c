/*
 * Runs the popup as a state machine whose state is CurrentReviewStep. OnEnabled starts it at the
 * question, and the button commands pass through IsAt first, which drops a press meant for another
 * step. ShowStep moves to a step and relabels the two buttons, since they are shared by all three
 * steps. Answers go out through SendAnswer, and the commands that finish the popup close it
 * through the navigation.
 */
#include "game/view_models/modules/rate_us/rateus_popup_view_model.h"

#include <memory>

#include "base/format.h"
#include "game/models/gameplay/modules/app_rate/commands/rate_app_cmd.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& RateusPopupLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("RateusPopupViewModel");
  return log;
}

}  // namespace

void RateusPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  ShowStep(kQuestionStep);
}

// Sends nothing yet: the like becomes Yes in OnSure, or Later in NotNow or OnClose.
void RateusPopupViewModel::OnLike() {
  if (!IsAt(kQuestionStep, "OnLike")) return;
  ShowStep(kPositiveStep);
}

// No goes out here, before the step changes, so OnDiscord and OnClose have nothing left to send at
// the negative step.
void RateusPopupViewModel::OnDislike() {
  if (!IsAt(kQuestionStep, "OnDislike")) return;
  SendAnswer(AppRateId::No);
  ShowStep(kNegativeStep);
}

void RateusPopupViewModel::OnSure() {
  if (!IsAt(kPositiveStep, "OnSure")) return;
  // Sent before the rating service is looked up, so Yes goes out even when no store page can open.
  SendAnswer(AppRateId::Yes);
  // The navigation's own close: the window's OnClose would send a second answer.
  if (Navigation()) Navigation()->Close();
  if (auto virality = _viralityService.Get()) {
    virality->RateUs();
  } else {
    RateusPopupLog().Debug("IViralityService not registered: skipped");
  }
}

void RateusPopupViewModel::NotNow() {
  if (!IsAt(kPositiveStep, "NotNow")) return;
  SendAnswer(AppRateId::Later);
  if (Navigation()) Navigation()->Close();
}

void RateusPopupViewModel::OnDiscord() {
  if (!IsAt(kNegativeStep, "OnDiscord")) return;
  _urlService->OpenUrl(_localization->Localize(DiscordUrlKey));
  if (Navigation()) Navigation()->Close();
}

void RateusPopupViewModel::OnClose() {
  if (CurrentReviewStep.Value() != kNegativeStep) SendAnswer(AppRateId::Later);
}

void RateusPopupViewModel::ShowStep(Step step) {
  switch (step) {
    case kQuestionStep:
      Message.SetLocalizedValue(std::string(LikeOurGameKey));
      LeftButtonText.SetLocalizedValue(std::string(LikeKey));
      RightButtonText.SetLocalizedValue(std::string(DislikeKey));
      break;
    case kPositiveStep:
      Message.SetLocalizedValue(std::string(PositiveReviewDescription));
      LeftButtonText.SetLocalizedValue(std::string(SureKey));
      RightButtonText.SetLocalizedValue(std::string(NotNowKey));
      break;
    case kNegativeStep:
      Message.SetLocalizedValue(std::string(NegativeReviewDescription));
      LeftButtonText.SetLocalizedValue(std::string(DiscordKey));
      RightButtonText.SetLocalizedValue(std::string(NoKey));
      break;
  }
  // Set after the texts, so whoever reacts to the new step finds its message and labels in place.
  CurrentReviewStep.Set(step);
}

// Tapping like twice shows the use: the first OnLike sets step 1, the second finds 1 instead of 0
// and just logs "OnLike ignored at step 1".
bool RateusPopupViewModel::IsAt(Step step, std::string_view command) const {
  if (CurrentReviewStep.Value() == step) return true;
  RateusPopupLog().Warn(
      base::Format("{0} ignored at step {1}", command, CurrentReviewStep.Value()));
  return false;
}

void RateusPopupViewModel::SendAnswer(AppRateId answer) {
  std::make_shared<RateAppCmd>(answer)->Execute();
}

}  // namespace game
