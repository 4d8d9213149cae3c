#pragma once

// The new-ticket part of the support form: a subject, a text and a ticket type chosen with the
// buttons of the first help-desk form's drop-down field. Sending creates the ticket with the type
// as its custom field, a block of metadata about the player, the device and the build, and one
// tag, then refreshes the tickets. Only a valid form is sent. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/models/settings/client_settings_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/support/support_service.h"
#include "game/models/login/login_model.h"
#include "game/view_models/modules/support/ticket_type_button.h"
#include "plugins/device/device_service.h"
#include "plugins/helpdesk/ticket_data.h"
#include "plugins/helpdesk/ticket_form.h"

namespace game {

class FeedbackNewItem final : public core::RootSimpleViewModel {
 public:
  // A change from the view recomputes validity.
  core::StringProperty FeedbackSubject{
      [this](const core::StringProperty::Text&, const core::StringProperty::Text&) {
        OnInputFieldsChanged();
      }};
  core::StringProperty FeedbackText{
      [this](const core::StringProperty::Text&, const core::StringProperty::Text&) {
        OnInputFieldsChanged();
      }};
  core::Collection<TicketTypeButton> TicketTypeButtons;
  core::BoolProperty IsFeedbackValid;

  VIEW_MODEL(FeedbackNewItem, core::RootSimpleViewModel, VM_FIELD(FeedbackSubject),
             VM_FIELD(FeedbackText), VM_FIELD(TicketTypeButtons), VM_FIELD(IsFeedbackValid),
             VM_COMMAND(OnSend))

  // Sends the ticket when the form is valid (checked again now); nothing otherwise.
  void OnSend();

  // The subject and the text, trimmed, are not empty and a type is selected.
  void OnInputFieldsChanged();
  void OnSelectType(const std::shared_ptr<ITicketType>& type);
  // The buttons' data from the first ticket form's first drop-down field.
  std::vector<TicketTypeButtonData> GetTicketsForms();
  base::Dictionary<std::string, std::string> GetMetadata();
  base::Dictionary<int64_t, std::string> GetCustomFields() const;
  std::vector<std::string> GetTags();

  int64_t FeedbackFormId() const noexcept { return _feedbackFormId; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  std::shared_ptr<ITicketType> _feedbackTypeId;
  int64_t _feedbackFormId = 0;
  std::optional<plugins::TicketField> _dropDownData;
  core::Dep<core::IGuardService<ILoginModelReadonly>> _loginModel =
      core::PullRequired<core::IGuardService<ILoginModelReadonly>>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _gamePlayModel =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<plugins::IDeviceService> _deviceInfoService =
      core::PullRequired<plugins::IDeviceService>();
  core::Dep<core::ClientSettingsService> _clientSettings =
      core::PullRequired<core::ClientSettingsService>();
  core::Dep<ISupportService> _supportService = core::PullRequired<ISupportService>();
};

}  // namespace game
