/*
 * Runs help-desk requests and puts their answers into the login model's support part or the
 * command's output. Each Start passes its work to StartOnMainThread, which ends the command with
 * an error when support is unavailable. The answer's callback, wrapped by Later, stores the result
 * and calls ReportOk, while failures go through FailureHandler or OnError. Model writes sit inside
 * an edit guard that closes before ReportOk, so completion callbacks run without that guard.
 */
#include "game/models/gameplay/modules/support/commands/support_commands.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/support/support_wrapper.h"
#include "platform/helpdesk/raw_value.h"
#include "plugins/helpdesk/zendesk_extensions.h"
#include "plugins/helpdesk/zendesk_wrapper.h"

namespace game {
namespace {

using platform::helpdesk::HelpDeskError;
using platform::helpdesk::RawValue;

// The closed tickets as ClosedTickets, all others as Tickets, each in the received order; then
// OnReplyCountChange.
void SplitTickets(core::IGuardService<ILoginModel>& loginModel, const plugins::TicketList& all) {
  SupportWrapperReadonly::TicketList open;
  SupportWrapperReadonly::TicketList closed;
  // Any status but Closed counts as open: for A, B (Closed) and C, `open` gets A and C, and
  // `closed` gets B.
  for (const auto& ticket : all) {
    (ticket->Status == plugins::TicketStatus::Closed ? closed : open).push_back(ticket);
  }
  // Taken only after the sorting, so the guard covers just the writes and the event. Both setters
  // are called even with an empty list, so an answer without tickets still reaches the model.
  auto guard = loginModel.Edit();
  SupportWrapper& support = guard.Model()->Support();
  support.SetClosedTickets(std::move(closed));
  support.SetTickets(std::move(open));
  support.OnReplyCountChange.Enqueue();
}

}  // namespace

PrepareSupportCmd::PrepareSupportCmd() : SupportLogicCmd("PrepareSupport") {}

void PrepareSupportCmd::Start() {
  StartOnMainThread("Authenticate", [this] {
    ISupportService& service = SupportService();
    auto zendesk = Zendesk();
    // The identity is worked out anew on each run: Name() gives the account's id once the current
    // cluster has one and the device's identifier before that, so preparing again after sign-in
    // authenticates as the account.
    zendesk->Authenticate(service.Name(), service.Email());
    zendesk->SetUserLocale(_deviceService->DeviceLocale().value_or(""));
    auto forms = zendesk->RequestTicketForms();
    // The SDK holds the waiting request and its handlers: they take the wrapper anew rather
    // than hold it, which would hold the SDK back.
    forms->IfError(FailureHandler())
        .IfOk(Later([this](const std::vector<plugins::TicketForm>& received) {
          // Stored before the tickets are requested, so the forms stay available even if that
          // second request fails and the command ends in an error.
          SupportService().SetTicketForms(received);
          SupportService().MigrateTicketsIfNeed();
          auto tickets = Zendesk()->GetAllTicketsCmd(true, true);
          // The command completes only in this inner callback; a failure of either request ends it
          // through the same handler.
          tickets->IfError(FailureHandler()).IfOk(Later([this](const plugins::TicketList& all) {
            SplitTickets(*_loginModel, all);
            ReportOk();
          }));
          tickets->Execute();
        }));
    forms->Execute();
  });
}

UpdateTicketsCmd::UpdateTicketsCmd() : SupportLogicCmd("RequestTickets") {}

void UpdateTicketsCmd::Start() {
  StartOnMainThread("GetAllRequests", [this] {
    // Neither authenticates nor migrates: the request goes out under the identity the wrapper
    // already has.
    auto tickets = Zendesk()->GetAllTicketsCmd(true, false);
    tickets->IfError(FailureHandler()).IfOk(Later([this](const plugins::TicketList& all) {
      SplitTickets(*_loginModel, all);
      ReportOk();
    }));
    tickets->Execute();
  });
}

CreateTicketCmd::CreateTicketCmd(plugins::TicketData input) : SupportLogicCmd("CreateTicket") {
  SetInput(std::move(input));
}

void CreateTicketCmd::Start() {
  StartOnMainThread("CreateRequestEx", [this] {
    auto create = Zendesk()->CreateTicketCmd(Input());
    create->IfError(FailureHandler())
        .IfOk(Later([this](const std::shared_ptr<plugins::Ticket>& ticket) {
          // Set first, because the model writes below read Output() and so may the success
          // callbacks that ReportOk triggers.
          SetOutput(ticket->Id);
          {
            // One guard spans both writes, so the read count and the listing of the new ticket
            // change together; the inner scope releases it before ReportOk.
            auto guard = _loginModel->Edit();
            SupportWrapper& support = guard.Model()->Support();
            support.UpdateReadCommentCount(Output(), 1);
            support.SaveNewTicket(Output());
          }
          ReportOk();
        }));
    create->Execute();
  });
}

AddCommentCmd::AddCommentCmd(std::string ticketId, std::string message,
                             std::optional<std::string> attachment)
    : SupportLogicCmd("AddComment"),
      _ticketId(std::move(ticketId)),
      _message(std::move(message)),
      _attachment(std::move(attachment)) {}

void AddCommentCmd::Start() {
  // A missing attachment and an empty string both leave the list empty, so the comment goes out
  // without files; otherwise it holds exactly one address.
  if (_attachment && !_attachment->empty()) _attachments = {*_attachment};
  StartOnMainThread("AddComment", [this] {
    std::vector<plugins::UploadedFileInfo> attachments;
    for (const auto& address : _attachments) {
      plugins::UploadedFileInfo info;
      // Only the address is filled in; the other fields keep their defaults.
      info.ContentUrl = address;
      attachments.push_back(std::move(info));
    }
    auto add = Zendesk()->AddCommentCmd(_ticketId, _message, attachments);
    add->IfError(FailureHandler()).IfOk(Later([this](const plugins::TicketPost& /*post*/) {
      {
        auto guard = _loginModel->Edit();
        // Reached only after the help desk has accepted the comment, so a failed send leaves the
        // read count as it was.
        guard.Model()->Support().IncreaseReadCommentCount(_ticketId);
      }
      ReportOk();
    }));
    add->Execute();
  });
}

GetTicketsCmd::GetTicketsCmd() : SupportLogicCmd("GetTickets") {}

void GetTicketsCmd::Start() {
  // Runs in Start itself, ahead of the availability check, so tickets are moved even when support
  // turns out to be unavailable.
  SupportService().MigrateTicketsIfNeed();
  StartOnMainThread("GetAllRequests", [this] {
    Zendesk()->Sdk().GetRequests(
        Later([this](const RawValue& raw, const std::optional<HelpDeskError>& error) {
          // The SDK reports failure and answer through one callback, so the error is checked
          // before the raw value is touched.
          if (error) {
            OnError(*error);
            return;
          }
          std::optional<plugins::TicketList> tickets;
          try {
            tickets = plugins::ZendeskExtensions::ToTickets(raw);
            // An absent list is thrown as a malformed answer to share the handler below. Left to
            // Guarded, it would become a plain failure with code 0.
            if (!tickets) throw platform::helpdesk::MalformedAnswerException("no request list");
          } catch (const platform::helpdesk::MalformedAnswerException& e) {
            OnError(plugins::ZendeskCmd<>::MalformedAnswer(e.what()));
            return;
          }
          {
            auto guard = _loginModel->Edit();
            SupportWrapper& support = guard.Model()->Support();
            // Written without SplitTickets, so closed tickets remain in this list.
            support.SetTickets(std::move(*tickets));
            support.OnReplyCountChange.Enqueue();
          }
          ReportOk();
        }));
  });
}

GetTicketWithoutHistory::GetTicketWithoutHistory(std::string ticketsToRequest)
    : SupportOutputLogicCmd("RequestTicketsWithoutHistory"),
      _ticketsToRequest(std::move(ticketsToRequest)) {}

void GetTicketWithoutHistory::Start() {
  StartOnMainThread("GetRequest", [this] {
    Zendesk()->Sdk().GetRequest(
        _ticketsToRequest,
        Later([this](const RawValue& raw, const std::optional<HelpDeskError>& error) {
          if (error) {
            OnError(*error);
            return;
          }
          std::shared_ptr<plugins::Ticket> ticket;
          try {
            ticket = plugins::Ticket::FromRawTicket(raw);
            if (!ticket) throw platform::helpdesk::MalformedAnswerException("no request");
          } catch (const platform::helpdesk::MalformedAnswerException& e) {
            OnError(plugins::ZendeskCmd<>::MalformedAnswer(e.what()));
            return;
          }
          // Reached only with a ticket that is not null, so success callbacks can rely on Output
          // holding one. The support model is not touched.
          SetOutput(std::move(ticket));
          ReportOk();
        }));
  });
}

}  // namespace game
