#pragma once

// The support commands: they carry the help desk's data into the support model of the login
// model, under its edit guard for the write only. PrepareSupportCmd signs the player in to the
// help desk and fetches the ticket forms and the tickets; UpdateTicketsCmd refreshes the ticket
// lists; CreateTicketCmd and AddCommentCmd serve the new-ticket form and the dialogue;
// GetTicketsCmd and GetTicketWithoutHistory read tickets from the help-desk SDK itself.
// (plugins::CreateTicketCmd and the like are the help-desk wrapper's own requests.)

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/modules/support/commands/support_logic_cmd.h"
#include "game/models/login/login_model.h"
#include "plugins/device/device_service.h"
#include "plugins/helpdesk/ticket.h"
#include "plugins/helpdesk/ticket_data.h"

namespace game {

// "PrepareSupport": the identity (the support name as the SDK's e-mail and the support e-mail as
// its name), the device's locale as reported, the ticket forms, the migration of tickets
// written before an account existed, then every ticket with the closed ones and this device's.
class PrepareSupportCmd final : public SupportLogicCmd<> {
 public:
  PrepareSupportCmd();

 protected:
  void Start() override;

 private:
  core::Dep<plugins::IDeviceService> _deviceService = core::PullRequired<plugins::IDeviceService>();
  core::Dep<core::IGuardService<ILoginModel>> _loginModel =
      core::PullRequired<core::IGuardService<ILoginModel>>();
};

// "RequestTickets": the tickets with the closed ones, without this device's one by one.
class UpdateTicketsCmd final : public SupportLogicCmd<> {
 public:
  UpdateTicketsCmd();

 protected:
  void Start() override;

 private:
  core::Dep<core::IGuardService<ILoginModel>> _loginModel =
      core::PullRequired<core::IGuardService<ILoginModel>>();
};

// "CreateTicket": Output is the new ticket's id, which is read (one comment seen) and listed
// under the current account's key. The ticket reaches Tickets with the next refresh.
class CreateTicketCmd final : public SupportLogicCmd<plugins::TicketData, std::string> {
 public:
  explicit CreateTicketCmd(plugins::TicketData input);

 protected:
  void Start() override;

 private:
  core::Dep<core::IGuardService<ILoginModel>> _loginModel =
      core::PullRequired<core::IGuardService<ILoginModel>>();
};

// "AddComment": the player's comment with at most one attachment address (none when empty);
// the player's own comment leaves the ticket read.
class AddCommentCmd final : public SupportLogicCmd<> {
 public:
  AddCommentCmd(std::string ticketId, std::string message, std::optional<std::string> attachment);

 protected:
  void Start() override;

 private:
  const std::string _ticketId;
  const std::string _message;
  const std::optional<std::string> _attachment;
  std::vector<std::string> _attachments;
  core::Dep<core::IGuardService<ILoginModel>> _loginModel =
      core::PullRequired<core::IGuardService<ILoginModel>>();
};

// "GetTickets": the migration at start, then the identity's request list straight from the SDK
// as Tickets, closed ones included (ClosedTickets stays).
class GetTicketsCmd final : public SupportLogicCmd<> {
 public:
  GetTicketsCmd();

 protected:
  void Start() override;

 private:
  core::Dep<core::IGuardService<ILoginModel>> _loginModel =
      core::PullRequired<core::IGuardService<ILoginModel>>();
};

// "RequestTicketsWithoutHistory": one request straight from the SDK as Output.
class GetTicketWithoutHistory final
    : public SupportOutputLogicCmd<std::shared_ptr<plugins::Ticket>> {
 public:
  explicit GetTicketWithoutHistory(std::string ticketsToRequest);

 protected:
  void Start() override;

 private:
  const std::string _ticketsToRequest;
};

}  // namespace game
