#pragma once

// The rate-us popup in three steps: the question (0), the invitation to rate the game in the
// store after a like (1) and the invitation to the community page after a dislike (2). Every
// way out sends exactly one answer to the server: Yes (rate), No (the dislike) or Later.

#include <cstdint>
#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/ids/app_rate/app_rate_id.h"
#include "game/view_models/common/url_service.h"
#include "game/view_models/common/virality_service.h"
#include "game/view_models/modules/rate_us/rateus_popup_navigation.h"

namespace game {

class RateusPopupViewModel final : public core::WindowSimpleViewModel<RateusPopupNavigation> {
 public:
  static constexpr std::string_view LikeOurGameKey =
      "l10n:review/alerts/review/like-our-game#description";
  static constexpr std::string_view LikeKey = "l10n:review/popup/like#button";
  static constexpr std::string_view DislikeKey = "l10n:review/popup/dislike#button";
  static constexpr std::string_view PositiveReviewDescription =
      "l10n:review/alerts/positive-review#description";
  static constexpr std::string_view SureKey = "l10n:review/popup/sure#button";
  static constexpr std::string_view NotNowKey = "l10n:review/popup/notnow#button";
  static constexpr std::string_view NegativeReviewDescription =
      "l10n:review/alerts/negative-review#description";
  static constexpr std::string_view DiscordKey = "l10n:settings-form/about-tab/discord#button";
  static constexpr std::string_view NoKey = "l10n:common/no#button";
  static constexpr std::string_view DiscordUrlKey = "l10n:settings-form/about-tab/discord#url";

  core::StringProperty Message;
  core::StringProperty LeftButtonText;
  core::StringProperty RightButtonText;
  core::IntProperty CurrentReviewStep;

  VIEW_MODEL(RateusPopupViewModel, core::WindowSimpleViewModel<RateusPopupNavigation>,
             VM_FIELD(Message), VM_FIELD(LeftButtonText), VM_FIELD(RightButtonText),
             VM_FIELD(CurrentReviewStep), VM_COMMAND(OnLike), VM_COMMAND(OnDislike),
             VM_COMMAND(OnSure), VM_COMMAND(NotNow), VM_COMMAND(OnDiscord))

  void OnLike();
  void OnDislike();
  void OnSure();
  void NotNow();
  void OnDiscord();

 protected:
  void OnEnabled() override;
  // The close control: Later, unless No went out with the dislike.
  void OnClose() override;

 private:
  enum Step : int32_t { kQuestionStep = 0, kPositiveStep = 1, kNegativeStep = 2 };

  void ShowStep(Step step);
  // Each command acts only in its own step, so one popup sends one answer.
  bool IsAt(Step step, std::string_view command) const;
  static void SendAnswer(AppRateId answer);

  core::Dep<IUrlService> _urlService = core::PullRequired<IUrlService>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  // Optional until the store rating service is registered: "sure" then opens no store page.
  core::Dep<IViralityService> _viralityService = core::Pull<IViralityService>();
};

}  // namespace game
