/*
 * Runs help-desk requests as commands: Execute sends the SDK call with a callback that holds the
 * command, and OnAnswer converts the raw answer and completes the command's handlers. The SDK
 * itself is held weakly and locked for each call. GetAllTicketsCmd builds on the single commands,
 * running them one after another from a queue and gathering their tickets into one list.
 */
#include "plugins/helpdesk/zendesk_commands.h"

#include <utility>

#include "base/date_time.h"
#include "base/exceptions.h"
#include "logging/log_manager.h"
#include "plugins/helpdesk/zendesk_extensions.h"
#include "plugins/helpdesk/zendesk_utils.h"

namespace plugins {

using platform::helpdesk::HelpDeskError;
using platform::helpdesk::RawValue;

const ZendeskCmd<>::Void ZendeskCmd<>::Void::Instance;

// Only builds and logs the error; the caller must still pass it to OnFinish to end the command.
HelpDeskError ZendeskCmd<>::MalformedAnswer(const std::string& what) {
  static logging::ILog& log = logging::LogManager::GetLogger<ZendeskCmd<>>();
  HelpDeskError error{0, "Malformed help-desk answer: " + what};
  log.Warn(error.Description);
  return error;
}

template <class T>
SdkZendeskCmd<T>::SdkZendeskCmd(const SdkPtr& sdk) : _sdk(sdk) {
  if (!sdk) throw base::ArgumentNullException("sdk");
}

// The returned pointer keeps the SDK alive for the length of the call. If the SDK has already been
// destroyed this throws, so Execute throws too instead of reporting to the error handlers.
template <class T>
SdkPtr SdkZendeskCmd<T>::Sdk() const {
  auto sdk = _sdk.lock();
  if (!sdk) throw base::InvalidOperationException("The help-desk SDK is gone");
  return sdk;
}

// The template's members are defined in this .cc, so each output type needs an instantiation here;
// a command with a new output type would fail to link without one.
template class SdkZendeskCmd<TicketList>;
template class SdkZendeskCmd<std::shared_ptr<Ticket>>;
template class SdkZendeskCmd<std::vector<TicketPost>>;
template class SdkZendeskCmd<std::vector<TicketForm>>;
template class SdkZendeskCmd<TicketPost>;
template class SdkZendeskCmd<ZendeskCmd<>::Void>;
template class SdkZendeskCmd<UploadedFileInfo>;

namespace {

bool IsCollision(const std::optional<HelpDeskError>& error) {
  return error && error->Code == ZendeskCmd<>::ZendeskDatabaseCollisionError;
}

// Turns a null ticket into "no output", which OnFinish reports as a malformed answer. Returned as
// it is, the null would count as a value and reach the OK handlers.
std::optional<std::shared_ptr<Ticket>> OneTicket(std::shared_ptr<Ticket> ticket) {
  if (!ticket) return std::nullopt;
  return ticket;
}

}  // namespace

GetTicketsCmd::GetTicketsCmd(const SdkPtr& sdk) : SdkZendeskCmd(sdk) {}

void GetTicketsCmd::Execute() { Sdk()->GetRequests(Answering(&GetTicketsCmd::OnAnswer)); }

void GetTicketsCmd::OnAnswer(const RawValue& raw, std::optional<HelpDeskError> error) {
  // The first 409 sends the request again without completing the command, so its handlers stay in
  // place; a second 409 falls through and ends it with that error.
  if (IsCollision(error) && !_repeated) {
    _repeated = true;
    Execute();
    return;
  }
  FinishConverted(raw, std::move(error), &ZendeskExtensions::ToTickets);
}

GetTicketsWithStatusCmd::GetTicketsWithStatusCmd(const SdkPtr& sdk, std::string state)
    : SdkZendeskCmd(sdk), _state(std::move(state)) {}

void GetTicketsWithStatusCmd::Execute() {
  Sdk()->GetRequestsWithStatus(_state, Answering(&GetTicketsWithStatusCmd::OnAnswer));
}

// A collision is not repeated here: it goes to the error handlers like other errors.
void GetTicketsWithStatusCmd::OnAnswer(const RawValue& raw, std::optional<HelpDeskError> error) {
  FinishConverted(raw, std::move(error), &ZendeskExtensions::ToTickets);
}

GetTicketCmd::GetTicketCmd(const SdkPtr& sdk, std::string requestId)
    : SdkZendeskCmd(sdk), _requestId(std::move(requestId)) {}

void GetTicketCmd::Execute() { Sdk()->GetRequest(_requestId, Answering(&GetTicketCmd::OnAnswer)); }

void GetTicketCmd::OnAnswer(const RawValue& raw, std::optional<HelpDeskError> error) {
  FinishConverted(raw, std::move(error),
                  [](const RawValue& value) { return OneTicket(Ticket::FromRawTicket(value)); });
}

GetTicketCommentsCmd::GetTicketCommentsCmd(const SdkPtr& sdk, std::string requestId)
    : SdkZendeskCmd(sdk), _requestId(std::move(requestId)) {}

void GetTicketCommentsCmd::Execute() {
  Sdk()->GetComments(_requestId, Answering(&GetTicketCommentsCmd::OnAnswer));
}

void GetTicketCommentsCmd::OnAnswer(const RawValue& raw, std::optional<HelpDeskError> error) {
  FinishConverted(raw, std::move(error), &ZendeskExtensions::ToComments);
}

GetTicketFormsCmd::GetTicketFormsCmd(const SdkPtr& sdk, std::vector<int64_t> forms)
    : SdkZendeskCmd(sdk), _forms(std::move(forms)) {}

void GetTicketFormsCmd::Execute() {
  Sdk()->GetTicketForms(_forms, Answering(&GetTicketFormsCmd::OnAnswer));
}

void GetTicketFormsCmd::OnAnswer(const RawValue& raw, std::optional<HelpDeskError> error) {
  // Repeats once on a collision, with the same form ids.
  if (IsCollision(error) && !_repeated) {
    _repeated = true;
    Execute();
    return;
  }
  FinishConverted(raw, std::move(error), &ZendeskExtensions::ToForms);
}

CreateTicketCmd::CreateTicketCmd(const SdkPtr& sdk, TicketData data)
    : SdkZendeskCmd(sdk), _data(std::move(data)) {}

platform::helpdesk::NewRequest CreateTicketCmd::ToNewRequest(const TicketData& data) {
  platform::helpdesk::NewRequest request;
  request.Tags = data.Tags;
  for (const auto& attachment : data.Attachments) {
    // Only the token of an attachment is sent; its content address stays behind.
    request.AttachmentTokens.push_back(attachment.Token);
  }
  request.Subject = data.Subject;
  request.Description = data.Description;
  request.TicketFormId = data.TicketFormId;
  for (const auto& [key, value] : data.Metadata) request.Metadata.emplace_back(key, value);
  for (const auto& [id, value] : data.CustomFields) {
    // The request takes field ids as text, so id 42 becomes "42".
    request.CustomFields.emplace_back(std::to_string(id), value);
  }
  return request;
}

void CreateTicketCmd::Execute() {
  Sdk()->CreateRequest(ToNewRequest(_data), Answering(&CreateTicketCmd::OnAnswer));
}

void CreateTicketCmd::OnAnswer(const RawValue& raw, std::optional<HelpDeskError> error) {
  FinishConverted(raw, std::move(error), [](const RawValue& value) {
    return OneTicket(Ticket::FromCreateRawTicket(value));
  });
}

AddCommentCmd::AddCommentCmd(const SdkPtr& sdk, std::string ticketId, std::string message,
                             std::vector<UploadedFileInfo> attachments)
    : SdkZendeskCmd(sdk),
      _message(std::move(message)),
      _ticketId(std::move(ticketId)),
      _attachments(std::move(attachments)) {}

void AddCommentCmd::Execute() {
  std::vector<std::string> tokens;
  tokens.reserve(_attachments.size());
  for (const auto& attachment : _attachments) tokens.push_back(attachment.Token);
  Sdk()->AddComment(_message, _ticketId, tokens, Answering(&AddCommentCmd::OnAnswer));
}

// The answer's content is not read. The post is put together from what was sent, with the local
// UTC clock as its time and 0 as its id.
void AddCommentCmd::OnAnswer(const RawValue& /*raw*/, std::optional<HelpDeskError> error) {
  if (error) {
    OnFinish(std::nullopt, std::move(error));
    return;
  }
  TicketPost post;
  post.Attachments = _attachments;
  post.Body = _message;
  post.DateTime = base::DateTime::UtcNow();
  post.IsAdministrator = false;
  post.Id = 0;
  OnFinish(std::move(post), std::nullopt);
}

SetPushTokenCmd::SetPushTokenCmd(const SdkPtr& sdk, std::string pushToken, std::string locale)
    : SdkZendeskCmd(sdk), _pushToken(std::move(pushToken)), _locale(std::move(locale)) {}

void SetPushTokenCmd::Execute() {
  Sdk()->EnablePush(_pushToken, _locale, Answering(&SetPushTokenCmd::OnAnswer));
}

void SetPushTokenCmd::OnAnswer(const RawValue& /*raw*/, std::optional<HelpDeskError> error) {
  // The output is passed even with an error; OnFinish looks at the error first, so the OK handlers
  // run only without one.
  OnFinish(ZendeskCmd<>::Void::Instance, std::move(error));
}

// Queues the steps without running them. With `withClosed`, `withUserTickets` and two user ids
// there are 1 + 1 + 2 = 4 steps, and the tickets are gathered in that order, duplicates kept.
GetAllTicketsCmd::GetAllTicketsCmd(const SdkPtr& sdk, const std::vector<std::string>& userTickets,
                                   bool withClosed, bool withUserTickets)
    : SdkZendeskCmd(sdk) {
  // The steps take the SDK from the command, which holds it weakly.
  auto listStep = [](auto makeCmd) {
    return [makeCmd](const std::shared_ptr<GetAllTicketsCmd>& self) {
      // The step's handlers hold the parent and the SDK callback holds the step, so both stay
      // alive until the answer.
      auto cmd = makeCmd(self->Sdk());
      cmd->IfOk([self](const TicketList& tickets) {
           self->_tickets.insert(self->_tickets.end(), tickets.begin(), tickets.end());
           self->StepDone();
         })
          .IfError([self](const HelpDeskError& error) { self->Fail(error); });
      cmd->Execute();
    };
  };
  _cmdQueue.push_back(listStep([](const SdkPtr& s) { return std::make_shared<GetTicketsCmd>(s); }));
  if (withClosed) {
    _cmdQueue.push_back(listStep([](const SdkPtr& s) {
      return std::make_shared<GetTicketsWithStatusCmd>(
          s, ZendeskUtils::ConvertTicketStatus(TicketStatus::Closed));
    }));
  }
  if (withUserTickets) {
    for (const auto& id : userTickets) {
      _cmdQueue.push_back([id](const std::shared_ptr<GetAllTicketsCmd>& self) {
        auto cmd = std::make_shared<GetTicketCmd>(self->Sdk(), id);
        cmd->IfOk([self](const std::shared_ptr<Ticket>& ticket) {
             self->_tickets.push_back(ticket);
             self->StepDone();
           })
            .IfError([self](const HelpDeskError& /*skipped*/) { self->StepDone(); });
        cmd->Execute();
      });
    }
  }
}

void GetAllTicketsCmd::Execute() { ProcessQueue(); }

void GetAllTicketsCmd::ProcessQueue() {
  auto self = std::static_pointer_cast<GetAllTicketsCmd>(shared_from_this());
  _processing = true;
  do {
    _stepDone = false;
    // Once the command has succeeded or failed, a further call runs no step.
    if (_finished) break;
    if (_cmdQueue.empty()) {
      _finished = true;
      OnFinish(_tickets, std::nullopt);
      break;
    }
    // Taken out of the queue before it runs, because a step that fails at once makes Fail clear
    // the queue while the step is still executing.
    auto step = std::move(_cmdQueue.front());
    _cmdQueue.pop_front();
    step(self);
    // A step answered at once asks for the next one through _stepDone; a later answer comes
    // back through StepDone, outside this loop.
  } while (_stepDone);
  _processing = false;
}

// Inside the loop it only sets a flag, so steps answered at once run in turn and don't nest a
// ProcessQueue call for each. After the loop has ended, it starts the queue again.
void GetAllTicketsCmd::StepDone() {
  if (_processing) {
    _stepDone = true;
    return;
  }
  ProcessQueue();
}

// Drops the remaining steps and the tickets gathered so far: the handlers get the error alone,
// never a partial list.
void GetAllTicketsCmd::Fail(const HelpDeskError& error) {
  if (_finished) return;
  _finished = true;
  _cmdQueue.clear();
  OnFinish(std::nullopt, error);
}

}  // namespace plugins
