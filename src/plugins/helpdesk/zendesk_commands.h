#pragma once

// The help-desk wrapper's requests to the SDK. Each is made with std::make_shared over the SDK,
// given its handlers, and executed once; see zendesk_cmd.h.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/helpdesk/help_desk_sdk.h"
#include "plugins/helpdesk/ticket.h"
#include "plugins/helpdesk/ticket_data.h"
#include "plugins/helpdesk/ticket_form.h"
#include "plugins/helpdesk/zendesk_cmd.h"

namespace plugins {

using TicketList = std::vector<std::shared_ptr<Ticket>>;
using SdkPtr = std::shared_ptr<platform::helpdesk::IHelpDeskSdk>;

// Base of the commands that hold the SDK.
template <class T>
class SdkZendeskCmd : public ZendeskCmd<T> {
 protected:
  explicit SdkZendeskCmd(const SdkPtr& sdk);
  // The SDK, held weakly: a request the SDK has not answered holds its command, so the command
  // must not hold the SDK back. InvalidOperationException once the SDK is gone.
  SdkPtr Sdk() const;

 private:
  std::weak_ptr<platform::helpdesk::IHelpDeskSdk> _sdk;
};

// The identity's requests of every status but closed; a 409 is asked once more.
class GetTicketsCmd final : public SdkZendeskCmd<TicketList> {
 public:
  explicit GetTicketsCmd(const SdkPtr& sdk);
  void Execute() override;

 private:
  void OnAnswer(const platform::helpdesk::RawValue& raw,
                std::optional<platform::helpdesk::HelpDeskError> error);
  bool _repeated = false;
};

class GetTicketsWithStatusCmd final : public SdkZendeskCmd<TicketList> {
 public:
  GetTicketsWithStatusCmd(const SdkPtr& sdk, std::string state);
  void Execute() override;

 private:
  void OnAnswer(const platform::helpdesk::RawValue& raw,
                std::optional<platform::helpdesk::HelpDeskError> error);
  const std::string _state;
};

class GetTicketCmd final : public SdkZendeskCmd<std::shared_ptr<Ticket>> {
 public:
  GetTicketCmd(const SdkPtr& sdk, std::string requestId);
  void Execute() override;

 private:
  void OnAnswer(const platform::helpdesk::RawValue& raw,
                std::optional<platform::helpdesk::HelpDeskError> error);
  const std::string _requestId;
};

class GetTicketCommentsCmd final : public SdkZendeskCmd<std::vector<TicketPost>> {
 public:
  GetTicketCommentsCmd(const SdkPtr& sdk, std::string requestId);
  void Execute() override;

 private:
  void OnAnswer(const platform::helpdesk::RawValue& raw,
                std::optional<platform::helpdesk::HelpDeskError> error);
  const std::string _requestId;
};

// The forms of these ids; a 409 is asked once more.
class GetTicketFormsCmd final : public SdkZendeskCmd<std::vector<TicketForm>> {
 public:
  GetTicketFormsCmd(const SdkPtr& sdk, std::vector<int64_t> forms);
  void Execute() override;

 private:
  void OnAnswer(const platform::helpdesk::RawValue& raw,
                std::optional<platform::helpdesk::HelpDeskError> error);
  const std::vector<int64_t> _forms;
  bool _repeated = false;
};

class CreateTicketCmd final : public SdkZendeskCmd<std::shared_ptr<Ticket>> {
 public:
  CreateTicketCmd(const SdkPtr& sdk, TicketData data);
  void Execute() override;

  // The SDK's new-request record of the data; the e-mail stays empty.
  static platform::helpdesk::NewRequest ToNewRequest(const TicketData& data);

 private:
  void OnAnswer(const platform::helpdesk::RawValue& raw,
                std::optional<platform::helpdesk::HelpDeskError> error);
  const TicketData _data;
};

// On success delivers a post made here: the message, these attachments, now (UTC), by the
// player, id 0. The answer's record is not read.
class AddCommentCmd final : public SdkZendeskCmd<TicketPost> {
 public:
  AddCommentCmd(const SdkPtr& sdk, std::string ticketId, std::string message,
                std::vector<UploadedFileInfo> attachments);
  void Execute() override;

 private:
  void OnAnswer(const platform::helpdesk::RawValue& raw,
                std::optional<platform::helpdesk::HelpDeskError> error);
  const std::string _message;
  const std::string _ticketId;
  const std::vector<UploadedFileInfo> _attachments;
};

class SetPushTokenCmd final : public SdkZendeskCmd<ZendeskCmd<>::Void> {
 public:
  SetPushTokenCmd(const SdkPtr& sdk, std::string pushToken, std::string locale);
  void Execute() override;

 private:
  void OnAnswer(const platform::helpdesk::RawValue& raw,
                std::optional<platform::helpdesk::HelpDeskError> error);
  const std::string _pushToken;
  const std::string _locale;
};

// Every request of the identity, then (withClosed) the closed ones, then (withUserTickets) each
// of `userTickets` alone, in that order, gathered into one list that may hold a ticket twice. A
// failing list step ends the command with its error; a failing single step is skipped. The
// steps run one after another in a loop, never by recursion.
class GetAllTicketsCmd final : public SdkZendeskCmd<TicketList> {
 public:
  GetAllTicketsCmd(const SdkPtr& sdk, const std::vector<std::string>& userTickets, bool withClosed,
                   bool withUserTickets);
  void Execute() override;

 private:
  using Step = std::function<void(const std::shared_ptr<GetAllTicketsCmd>& self)>;
  void ProcessQueue();
  void StepDone();
  void Fail(const platform::helpdesk::HelpDeskError& error);

  std::deque<Step> _cmdQueue;
  TicketList _tickets;
  bool _processing = false;
  bool _stepDone = false;
  bool _finished = false;
};

}  // namespace plugins
