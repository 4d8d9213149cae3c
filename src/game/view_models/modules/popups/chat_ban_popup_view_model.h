#pragma once

// The chat ban popup: picks a listed or a typed reason and the ban's length, then sends the ban
// and closes at once; the navigation's block handler runs when the server reports success.

#include <cstdint>
#include <optional>
#include <string>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/modules/popups/navigation/chat_ban_popup_navigation.h"

namespace game {

class ChatBanPopupViewModel final : public core::WindowSimpleViewModel<ChatBanPopupNavigation> {
 public:
  static constexpr const char* PopupTitleKey = "l10n:chat-ban-popup/header/name#title";
  static constexpr const char* ReasonVulgarKey =
      "l10n:chat-ban-popup/body/reason-list/vulgar#label";
  static constexpr const char* ReasonSexualContentKey =
      "l10n:chat-ban-popup/body/reason-list/sexual-content#label";
  static constexpr const char* ReasonHarassmentKey =
      "l10n:chat-ban-popup/body/reason-list/harassment#label";
  static constexpr const char* LevelLocalizationKey = "l10n:form-header/hero-name/level#label";
  static constexpr int32_t BanDay = 1440;
  static constexpr int32_t BanThreeDay = 4320;
  static constexpr int32_t BanWeek = 10080;

  core::StringProperty Title;
  core::StringProperty Name;
  core::StringProperty Level;
  core::StringProperty SocialId;
  core::StringProperty OtherReason;  // typed in the view
  core::BoolProperty IsOtherReasonEmpty;

  VIEW_MODEL(ChatBanPopupViewModel, core::WindowSimpleViewModel<ChatBanPopupNavigation>,
             VM_FIELD(Title), VM_FIELD(Name), VM_FIELD(Level), VM_FIELD(SocialId),
             VM_FIELD(OtherReason), VM_FIELD(IsOtherReasonEmpty), VM_COMMAND(OnVulgarClick),
             VM_COMMAND(OnSexualContentClick), VM_COMMAND(OnHarassmentClick),
             VM_COMMAND(OnOtherClick), VM_COMMAND(OnDayClick), VM_COMMAND(OnThreeDayClick),
             VM_COMMAND(OnWeekClick), VM_COMMAND(OnBlockClick), VM_COMMAND(OnAttentionReset))

  void OnVulgarClick() { PickListedReason(ReasonVulgarKey); }
  void OnSexualContentClick() { PickListedReason(ReasonSexualContentKey); }
  void OnHarassmentClick() { PickListedReason(ReasonHarassmentKey); }
  void OnOtherClick() { _otherReasonChosen = true; }
  void OnDayClick() { _minutes = BanDay; }
  void OnThreeDayClick() { _minutes = BanThreeDay; }
  void OnWeekClick() { _minutes = BanWeek; }
  // Sends the ban and closes; with the free reason chosen but empty only raises the warning.
  void OnBlockClick();
  void OnAttentionReset() { IsOtherReasonEmpty.Set(false); }

 protected:
  void OnEnabled() override;

 private:
  void PickListedReason(const char* key);

  std::string _reason;
  std::optional<int32_t> _minutes;
  bool _otherReasonChosen = false;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
