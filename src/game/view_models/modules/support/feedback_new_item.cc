/*
 * Collects a support ticket from the form and sends it. Enabling reads the form id and the
 * drop-down field from the support service, and the options of that field become the type buttons.
 * Text changes and button clicks both end in OnInputFieldsChanged, which decides whether OnSend
 * may go on. OnSend then joins the trimmed texts with the metadata, custom field and tag built by
 * the three getters, and hands them to a command. The chosen button and the copied drop-down field
 * are the state that links these steps, since the custom field is looked up from both.
 */
#include "game/view_models/modules/support/feedback_new_item.h"

#include <string_view>
#include <utility>

#include "base/format.h"
#include "core/models/settings/build_settings.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/support/commands/support_commands.h"
#include "game/models/gameplay/modules/transactions/sp_transactions_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/login/auth_data.h"
#include "game/models/login/auth_wrapper_readonly.h"
#include "game/models/login/login_wrapper.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& FeedbackLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<FeedbackNewItem>();
  return log;
}

// The length of the Unicode white space that `text` starts with at `at` (UTF-8), else 0.
size_t WhiteSpaceAt(std::string_view text, size_t at) {
  // Needs at < text.size(), which both loops of TrimWhiteSpace ensure. The cast matters where char
  // is signed, as bytes from 0x80 up would otherwise compare as negative.
  const auto c = static_cast<unsigned char>(text[at]);
  if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
  // substr shortens the piece at the end of the text, so a sequence cut off there compares unequal
  // and nothing is read past the end.
  auto is = [&](std::string_view sequence) { return text.substr(at, sequence.size()) == sequence; };
  if (is("\xC2\x85") || is("\xC2\xA0")) return 2;
  if (is("\xE1\x9A\x80") || is("\xE2\x80\xA8") || is("\xE2\x80\xA9") || is("\xE2\x80\xAF") ||
      is("\xE2\x81\x9F") || is("\xE3\x80\x80")) {
    return 3;
  }
  if (text.substr(at, 2) == "\xE2\x80" && at + 2 < text.size()) {
    const auto last = static_cast<unsigned char>(text[at + 2]);
    if (last >= 0x80 && last <= 0x8A) return 3;  // U+2000 to U+200A
  }
  return 0;
}

// The text without leading and trailing Unicode white space.
std::string TrimWhiteSpace(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t length = WhiteSpaceAt(text, begin);
    if (length == 0) break;
    begin += length;
  }
  size_t end = text.size();
  while (end > begin) {
    // Step back over one code point (continuation bytes are 10xxxxxx).
    size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    // The white space has to cover the whole step back. For "a " the last step is one byte and
    // matches, then "a" gives 0 against 1 and the loop stops. A space followed by a stray
    // continuation byte gives 1 against 2, so malformed bytes are kept.
    if (WhiteSpaceAt(text, start) != end - start) break;
    end = start;
  }
  return std::string(text.substr(begin, end - begin));
}

std::string AppIdName(core::AppId id) {
  switch (id) {
    case core::AppId::Velmora:
      return "Velmora";
    case core::AppId::Unknown:
      return "Unknown";
  }
  // Reached by a value without a case above, which is then written as its number.
  return std::to_string(static_cast<int32_t>(id));
}

}  // namespace

void FeedbackNewItem::OnEnabled() {
  RootSimpleViewModel::OnEnabled();
  const auto& formIds = _supportService->FormIds();
  // 0 stands for no form when the service lists none.
  _feedbackFormId = formIds.empty() ? 0 : formIds.front();
  // Drops the button chosen during an earlier enable before the row is set anew, so an old choice
  // cannot make the form valid.
  _feedbackTypeId.reset();
  core::CollectionSetterExtensions::Set(TicketTypeButtons, GetTicketsForms());
  OnInputFieldsChanged();
}

void FeedbackNewItem::OnDisabled() {
  FeedbackSubject.Set(std::string());
  FeedbackText.Set(std::string());
  RootSimpleViewModel::OnDisabled();
}

std::vector<TicketTypeButtonData> FeedbackNewItem::GetTicketsForms() {
  std::vector<TicketTypeButtonData> buttons;
  // Cleared first, so that the early returns below leave no field from an earlier call;
  // GetCustomFields then returns an empty dictionary.
  _dropDownData.reset();
  const auto& forms = _supportService->TicketForms();
  if (!forms || forms->empty()) {
    FeedbackLog().Debug("Tickets form is empty");
    return buttons;
  }
  const plugins::TicketForm& form = forms->front();
  if (form.Fields.empty()) {
    FeedbackLog().Debug("Fields is empty");
    return buttons;
  }
  for (const auto& field : form.Fields) {
    if (field.Type == plugins::TicketFieldType::DropDown) {
      // Stored as a copy, so GetCustomFields does not depend on the service still holding the same
      // forms when the ticket is sent. The first drop-down wins and later ones are ignored.
      _dropDownData = field;
      break;
    }
  }
  if (!_dropDownData) return buttons;
  for (const auto& option : _dropDownData->Options) {
    FeedbackLog().Debug(base::Format("form id {0}, formName = {1}", option.Id, option.Name));
    TicketTypeButtonData data;
    data.TicketField = option;
    data.Select = option.IsDefault;
    data.OnClick = [weak = WeakFrom(this)](const std::shared_ptr<ITicketType>& type) {
      if (const auto self = weak.lock()) self->OnSelectType(type);
    };
    buttons.push_back(std::move(data));
  }
  return buttons;
}

void FeedbackNewItem::OnSelectType(const std::shared_ptr<ITicketType>& type) {
  if (!type) return;
  // Compared by ticket id, so a click on another button object for the same type does not deselect
  // the earlier one.
  if (_feedbackTypeId && _feedbackTypeId->TicketId() != type->TicketId()) {
    _feedbackTypeId->SetSelected(false);
  }
  _feedbackTypeId = type;
  type->SetSelected(true);
  OnInputFieldsChanged();
}

void FeedbackNewItem::OnInputFieldsChanged() {
  // A text property may hold no value at all; it then counts as empty.
  const bool valid = !TrimWhiteSpace(FeedbackSubject.Value().value_or("")).empty() &&
                     !TrimWhiteSpace(FeedbackText.Value().value_or("")).empty() &&
                     _feedbackTypeId != nullptr;
  IsFeedbackValid.Set(valid);
}

void FeedbackNewItem::OnSend() {
  OnInputFieldsChanged();
  if (!IsFeedbackValid.Value()) return;
  IsFeedbackValid.Set(false);
  plugins::TicketData data;
  data.Subject = TrimWhiteSpace(FeedbackSubject.Value().value_or(""));
  data.Description = TrimWhiteSpace(FeedbackText.Value().value_or(""));
  data.TicketFormId = _feedbackFormId;
  data.Metadata = GetMetadata();
  data.CustomFields = GetCustomFields();
  data.Tags = GetTags();
  auto cmd = std::make_shared<CreateTicketCmd>(std::move(data));
  cmd->IfOk([weak = WeakFrom(this)] {
    // The ticket refresh does not need this view model, so it runs even if the form has gone by
    // the time the ticket is created. The fields are touched only while the form is alive and
    // enabled.
    std::make_shared<UpdateTicketsCmd>()->Execute();
    const auto self = weak.lock();
    if (!self || !self->Enabled()) return;
    self->FeedbackSubject.Set(std::string());
    self->FeedbackText.Set(std::string());
    // Recomputed by hand after the texts are cleared in code; the empty texts make the form
    // invalid, while the chosen type stays selected for a next ticket.
    self->OnInputFieldsChanged();
  });
  cmd->Execute();
}

base::Dictionary<std::string, std::string> FeedbackNewItem::GetMetadata() {
  base::Dictionary<std::string, std::string> metadata;
  {
    // The guard must outlive the user, hero and transactions reached through it. The braces
    // release it before the login model is read, so the two guards are not held together.
    const auto guard = _gamePlayModel->ReadOrUseCurrent();
    const IGameplayModelReadonly* model = guard.Model();
    if (model && model->HasUser()) {
      const ISpUserWrapperReadonly& user = model->User();
      metadata.Add("PlayerId", std::to_string(user.Id()));
      if (const auto* hero = user.Hero()) {
        metadata.Add("Name", hero->Name());
        metadata.Add("Level", std::to_string(hero->Level()));
      }
      // A missing transactions part is still reported, as "0", whereas a missing hero leaves Name
      // and Level out.
      const auto* transactions = user.Transactions();
      metadata.Add("DepositsCount", std::to_string(transactions ? transactions->Count() : 0));
    }
  }
  {
    const auto guard = _loginModel->ReadOrUseCurrent();
    const AuthWrapperReadonly& auth = guard.Model()->Login().Auth();
    // Without a current cluster, ServerId, SocialId and Email are all left out, as the device user
    // is looked up by cluster id.
    if (const auto clusterId = auth.GetCurrentClusterId()) {
      metadata.Add("ServerId", std::to_string(*clusterId));
      if (const DeviceUser* user = auth.GetDeviceUser(*clusterId)) {
        if (user->Credentials) metadata.Add("SocialId", std::to_string(user->Credentials->Id));
        if (user->GlobalCredentials && user->GlobalCredentials->Email) {
          metadata.Add("Email", *user->GlobalCredentials->Email);
        }
      }
    }
  }
  metadata.Add("Version", _deviceInfoService->VersionCode());
  metadata.Add("AppName", _deviceInfoService->BundleIdentifier());
  return metadata;
}

base::Dictionary<int64_t, std::string> FeedbackNewItem::GetCustomFields() const {
  base::Dictionary<int64_t, std::string> fields;
  if (!_dropDownData) return fields;
  std::string value;
  if (_feedbackTypeId) {
    for (const auto& option : _dropDownData->Options) {
      if (option.Id == _feedbackTypeId->TicketId()) {
        // The ticket carries the option's Value, not its id: with field id 40 and an option of id
        // 7 and value "bug", choosing type 7 gives the entry 40 to "bug". If no option matches,
        // the field is still sent, with an empty value.
        value = option.Value;
        break;
      }
    }
  }
  fields.Add(_dropDownData->Id, value);
  return fields;
}

std::vector<std::string> FeedbackNewItem::GetTags() {
  const auto build = _clientSettings->Get<core::BuildSettings>();
  std::optional<int32_t> clusterId;
  {
    const auto guard = _loginModel->ReadOrUseCurrent();
    // Copied into a local so that the guard is released before the tag is formatted.
    clusterId = guard.Model()->Login().Auth().GetCurrentClusterId();
  }
  // Without build settings and with cluster 12 the tag is "idUnknown_s12"; without a cluster it
  // ends after the "s".
  return {base::Format("id{0}_s{1}", AppIdName(build ? build->AppId : core::AppId::Unknown),
                       clusterId ? std::to_string(*clusterId) : std::string())};
}

}  // namespace game
