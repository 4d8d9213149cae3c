#include "plugins/helpdesk/zendesk_wrapper.h"

#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "logging/log_manager.h"
#include "plugins/helpdesk/attachment_commands.h"
#include "plugins/helpdesk/zendesk_behaviour.h"

namespace plugins {
namespace {

logging::ILog& WrapperLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<ZendeskWrapper>();
  return log;
}

}  // namespace

ZendeskWrapper::ZendeskWrapper(SdkPtr sdk, const ZendeskConfigData& configuration)
    : _sdk(std::move(sdk)),
      _zendeskConfigData(configuration),
      _formIds(ParseFormIds(configuration.FormIds())) {
  if (!_sdk) throw base::ArgumentNullException("sdk");
}

std::string ZendeskWrapper::CurrentUserId() const {
  return _currentUserId.value_or(AnonymousUserName);
}

std::shared_ptr<Ticket> ZendeskWrapper::Find(const std::string& ticketId) const {
  std::shared_ptr<Ticket> ticket;
  _tickets.TryGetValue(ticketId, ticket);
  return ticket;
}

int32_t ZendeskWrapper::UnreadTicketsCount() const {
  int32_t count = 0;
  for (const auto& [id, ticket] : _tickets) {
    if (!IsTicketRead(*ticket)) ++count;
  }
  return count;
}

TicketStatus ZendeskWrapper::GetTicketStatus(const std::string& ticketId) const {
  auto ticket = Find(ticketId);
  return ticket ? ticket->Status : TicketStatus::None;
}

TicketList ZendeskWrapper::Tickets() const {
  TicketList tickets;
  tickets.reserve(_tickets.size());
  for (const auto& [id, ticket] : _tickets) tickets.push_back(ticket);
  return tickets;
}

bool ZendeskWrapper::IsTicketRead(const Ticket& ticket) const {
  int32_t seen = 0;
  return _state.TicketsReadInformation.TryGetValue(ticket.Id, seen) && seen == ticket.CommentCount;
}

std::vector<std::string> ZendeskWrapper::TicketsCreatedByUser() const {
  std::vector<std::string> ids;
  _state.TicketsCreatedByUser.TryGetValue(CurrentUserId(), ids);
  return ids;
}

void ZendeskWrapper::MarkTicketAsRead(const std::string& ticketId) {
  if (auto ticket = Find(ticketId))
    _state.TicketsReadInformation.Set(ticketId, ticket->CommentCount);
}

void ZendeskWrapper::Init(const std::shared_ptr<ZendeskBehaviour>& behaviour,
                          std::shared_ptr<IStateStorage> storage,
                          platform::helpdesk::SdkLogLevel logLevel) {
  if (!behaviour) throw base::ArgumentNullException("behaviour");
  if (!storage) throw base::ArgumentNullException("storage");
  WrapperLog().Info("Zendesk Init");
  _zendeskBehaviour = behaviour;
  std::weak_ptr<platform::helpdesk::IHelpDeskSdk> sdk = _sdk;
  _zendeskBehaviour->Initialize([sdk](const std::string& text) {
    if (auto live = sdk.lock()) live->OnResponse(text);
  });
  if (_imagePicker) _imagePicker->Unload();
  _imagePicker = DeviceImagePicker::For(_zendeskBehaviour);
  _storage = std::move(storage);
  try {
    _state = ZendeskState::FromStoredText(_storage->GetString(ZendeskStateKey));
  } catch (const std::exception&) {
    WrapperLog().Warn("The stored help-desk state cannot be read; starting from a fresh one");
    _state = ZendeskState();
  }
  _sdk->SetLogLevel(logLevel);
  _sdk->Initialize(_zendeskBehaviour->Name(), _zendeskConfigData.ZendeskSupportUrl(),
                   _zendeskConfigData.ZendeskSupportAppId(),
                   _zendeskConfigData.ZendeskSupportClientId());
}

void ZendeskWrapper::Unload() {
  WrapperLog().Info("Zendesk Unload");
  SaveState();
  _ticketForms.clear();
  _tickets.Clear();
}

void ZendeskWrapper::Authenticate(const std::string& email, const std::string& name) {
  WrapperLog().Info("Authenticate email:" + email + ", name:" + name);
  _sdk->SetAnonymousIdentity(name, email);
}

void ZendeskWrapper::SetUserLocale(const std::string& local) {
  WrapperLog().Info("SetUserLocale local:" + local);
  _sdk->SetUserLocale(local);
}

void ZendeskWrapper::SetUserId(const std::string& usedId) { _currentUserId = usedId; }

void ZendeskWrapper::SaveState() {
  if (!_storage) return;
  _storage->SetString(ZendeskStateKey, _state.ToStoredText());
  _storage->Save();
}

std::shared_ptr<ZendeskCmd<std::vector<TicketForm>>> ZendeskWrapper::RequestTicketForms() {
  auto cmd = std::make_shared<GetTicketFormsCmd>(_sdk, _formIds);
  std::weak_ptr<ZendeskWrapper> weak = weak_from_this();
  cmd->IfOk([weak](const std::vector<TicketForm>& forms) {
    if (auto self = weak.lock()) self->_ticketForms = forms;
  });
  return cmd;
}

std::shared_ptr<ZendeskCmd<ZendeskCmd<>::Void>> ZendeskWrapper::SetPushTokenCmd(
    const std::string& token, const std::string& locale) {
  return std::make_shared<plugins::SetPushTokenCmd>(_sdk, token, locale);
}

std::shared_ptr<ZendeskCmd<std::shared_ptr<Ticket>>> ZendeskWrapper::CreateTicketCmd(
    const TicketData& data) {
  auto cmd = std::make_shared<plugins::CreateTicketCmd>(_sdk, data);
  std::weak_ptr<ZendeskWrapper> weak = weak_from_this();
  cmd->IfOk([weak](const std::shared_ptr<Ticket>& ticket) {
    auto self = weak.lock();
    if (!self) return;
    self->_state.TicketsReadInformation.Set(ticket->Id, 1);
    self->SaveState();
    auto& created = self->_state.TicketsCreatedByUser;
    const auto user = self->CurrentUserId();
    if (!created.ContainsKey(user)) created.Add(user, {});
    created[user].push_back(ticket->Id);
    self->SaveState();
    self->_tickets.TryAdd(ticket->Id, ticket);
    self->TicketsUpdated.Raise();
  });
  return cmd;
}

std::shared_ptr<ZendeskCmd<TicketList>> ZendeskWrapper::GetAllTicketsCmd(bool withClosedTickets,
                                                                         bool withUserTickets) {
  auto cmd = std::make_shared<plugins::GetAllTicketsCmd>(_sdk, TicketsCreatedByUser(),
                                                         withClosedTickets, withUserTickets);
  std::weak_ptr<ZendeskWrapper> weak = weak_from_this();
  cmd->IfOk([weak](const TicketList& tickets) {
    auto self = weak.lock();
    if (!self) return;
    self->_tickets.Clear();
    for (const auto& ticket : tickets) self->_tickets.TryAdd(ticket->Id, ticket);
    self->TicketsUpdated.Raise();
  });
  return cmd;
}

std::shared_ptr<ZendeskCmd<std::shared_ptr<Ticket>>> ZendeskWrapper::GetTicketCmd(
    const std::string& ticketId) {
  auto cmd = std::make_shared<plugins::GetTicketCmd>(_sdk, ticketId);
  std::weak_ptr<ZendeskWrapper> weak = weak_from_this();
  cmd->IfOk([weak](const std::shared_ptr<Ticket>& ticket) {
    auto self = weak.lock();
    if (!self) return;
    if (auto cached = self->Find(ticket->Id)) {
      cached->Update(*ticket);
      self->TicketUpdated.Raise(cached);
    } else {
      self->_tickets.Add(ticket->Id, ticket);
      self->TicketsUpdated.Raise();
    }
  });
  return cmd;
}

std::shared_ptr<ZendeskCmd<std::vector<TicketPost>>> ZendeskWrapper::GetTicketCommentsCmd(
    const std::string& requestId) {
  auto cmd = std::make_shared<plugins::GetTicketCommentsCmd>(_sdk, requestId);
  std::weak_ptr<ZendeskWrapper> weak = weak_from_this();
  cmd->IfOk([weak, requestId](const std::vector<TicketPost>& posts) {
    auto self = weak.lock();
    if (!self) return;
    if (auto cached = self->Find(requestId)) {
      cached->CommentCount = static_cast<int32_t>(posts.size());
    }
    self->CommentsUpdated.Raise();
  });
  return cmd;
}

std::shared_ptr<ZendeskCmd<TicketPost>> ZendeskWrapper::AddCommentCmd(
    const std::string& ticketId, const std::string& message,
    const std::vector<UploadedFileInfo>& attachments) {
  auto cmd = std::make_shared<plugins::AddCommentCmd>(_sdk, ticketId, message, attachments);
  std::weak_ptr<ZendeskWrapper> weak = weak_from_this();
  cmd->IfOk([weak, ticketId](const TicketPost& /*post*/) {
    auto self = weak.lock();
    if (!self) return;
    if (auto cached = self->Find(ticketId)) ++cached->CommentCount;
    self->CommentsUpdated.Raise();
  });
  return cmd;
}

std::shared_ptr<ZendeskCmd<std::string>> ZendeskWrapper::PickAttachment(
    std::function<void()> onPermissionDeniedHard) {
  if (!_imagePicker) throw base::InvalidOperationException("Zendesk is not initialized");
  return std::make_shared<PickImageCmd>(_imagePicker, std::move(onPermissionDeniedHard));
}

std::shared_ptr<ZendeskCmd<std::string>> ZendeskWrapper::DownloadFile(
    const std::string& url, const std::string& storagePath) {
  if (!_zendeskBehaviour) throw base::InvalidOperationException("Zendesk is not initialized");
  return std::make_shared<DownloadImageCmd>(url, storagePath, _zendeskBehaviour);
}

std::shared_ptr<ZendeskCmd<UploadedFileInfo>> ZendeskWrapper::UploadFile(
    const std::string& pathToFile) {
  return std::make_shared<UploadFileCmd>(_sdk, pathToFile);
}

std::shared_ptr<IZendeskWrapper> Zendesk::Create(SdkPtr sdk) {
  auto config = ZendeskConfig::Instance();
  if (!config) throw base::InvalidOperationException("Config/ZendeskConfig could not be loaded");
  return Create(std::move(sdk), config->Configuration());
}

std::shared_ptr<IZendeskWrapper> Zendesk::Create(SdkPtr sdk,
                                                 const ZendeskConfigData& configuration) {
  return std::make_shared<ZendeskWrapper>(std::move(sdk), configuration);
}

}  // namespace plugins
