#pragma once

// The help-desk wrapper: the player's tickets as the help desk last reported them, the comment
// counts the player has seen and the tickets created on this device (ZendeskState, kept in the
// state storage), and the SDK's commands with the wrapper's own bookkeeping attached first.
// Made once by Zendesk::Create, initialised at every start. Main thread only, no lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "base/event_handlers.h"
#include "platform/helpdesk/help_desk_sdk.h"
#include "plugins/helpdesk/image_picker.h"
#include "plugins/helpdesk/state_storage.h"
#include "plugins/helpdesk/ticket.h"
#include "plugins/helpdesk/ticket_data.h"
#include "plugins/helpdesk/ticket_form.h"
#include "plugins/helpdesk/zendesk_cmd.h"
#include "plugins/helpdesk/zendesk_commands.h"
#include "plugins/helpdesk/zendesk_config.h"
#include "plugins/helpdesk/zendesk_state.h"

namespace plugins {

class ZendeskBehaviour;

class IZendeskWrapper {
 public:
  virtual ~IZendeskWrapper() = default;

  base::MulticastEvent<> TicketsUpdated;
  base::MulticastEvent<const std::shared_ptr<Ticket>&> TicketUpdated;
  base::MulticastEvent<> CommentsUpdated;

  virtual int32_t UnreadTicketsCount() const = 0;
  virtual TicketStatus GetTicketStatus(const std::string& ticketId) const = 0;
  virtual TicketList Tickets() const = 0;
  virtual bool IsTicketRead(const Ticket& ticket) const = 0;
  virtual const std::vector<TicketForm>& TicketForms() const = 0;
  virtual std::vector<std::string> TicketsCreatedByUser() const = 0;
  virtual void MarkTicketAsRead(const std::string& ticketId) = 0;
  virtual void Init(const std::shared_ptr<ZendeskBehaviour>& behaviour,
                    std::shared_ptr<IStateStorage> storage,
                    platform::helpdesk::SdkLogLevel logLevel) = 0;
  virtual void Unload() = 0;
  virtual void Authenticate(const std::string& email, const std::string& name) = 0;
  virtual void SetUserLocale(const std::string& local) = 0;
  virtual void SetUserId(const std::string& usedId) = 0;
  virtual std::shared_ptr<ZendeskCmd<std::vector<TicketForm>>> RequestTicketForms() = 0;
  virtual std::shared_ptr<ZendeskCmd<ZendeskCmd<>::Void>> SetPushTokenCmd(
      const std::string& token, const std::string& locale) = 0;
  virtual std::shared_ptr<ZendeskCmd<std::shared_ptr<Ticket>>> CreateTicketCmd(
      const TicketData& data) = 0;
  virtual std::shared_ptr<ZendeskCmd<TicketList>> GetAllTicketsCmd(bool withClosedTickets,
                                                                   bool withUserTickets) = 0;
  virtual std::shared_ptr<ZendeskCmd<std::shared_ptr<Ticket>>> GetTicketCmd(
      const std::string& ticketId) = 0;
  virtual std::shared_ptr<ZendeskCmd<std::vector<TicketPost>>> GetTicketCommentsCmd(
      const std::string& requestId) = 0;
  virtual std::shared_ptr<ZendeskCmd<TicketPost>> AddCommentCmd(
      const std::string& ticketId, const std::string& message,
      const std::vector<UploadedFileInfo>& attachments) = 0;
  // The path of an image the player picks; `onPermissionDeniedHard` runs when the player has
  // refused the permission for good.
  virtual std::shared_ptr<ZendeskCmd<std::string>> PickAttachment(
      std::function<void()> onPermissionDeniedHard) = 0;
  // The path of the attachment downloaded into the folder.
  virtual std::shared_ptr<ZendeskCmd<std::string>> DownloadFile(const std::string& url,
                                                                const std::string& storagePath) = 0;
  virtual std::shared_ptr<ZendeskCmd<UploadedFileInfo>> UploadFile(
      const std::string& pathToFile) = 0;
  // The SDK itself, for the support commands that read tickets from it directly.
  virtual platform::helpdesk::IHelpDeskSdk& Sdk() const = 0;
};

class ZendeskWrapper final : public IZendeskWrapper,
                             public std::enable_shared_from_this<ZendeskWrapper> {
 public:
  // The user key while no user id is set.
  static constexpr const char* AnonymousUserName = "Anonymous";
  static constexpr const char* ZendeskStateKey = ZendeskState::ZendeskStateKey;

  // Use Zendesk::Create.
  ZendeskWrapper(SdkPtr sdk, const ZendeskConfigData& configuration);

  int32_t UnreadTicketsCount() const override;
  TicketStatus GetTicketStatus(const std::string& ticketId) const override;
  TicketList Tickets() const override;
  bool IsTicketRead(const Ticket& ticket) const override;
  const std::vector<TicketForm>& TicketForms() const override { return _ticketForms; }
  std::vector<std::string> TicketsCreatedByUser() const override;
  void MarkTicketAsRead(const std::string& ticketId) override;
  // At every start: routes the behaviour's answers to the SDK's dispatcher, makes the image
  // picker (the one of an earlier start unloaded first), takes the storage and its state anew (a
  // stored text that cannot be read is a Warn and a fresh state), and initialises the SDK with the
  // configuration.
  void Init(const std::shared_ptr<ZendeskBehaviour>& behaviour,
            std::shared_ptr<IStateStorage> storage,
            platform::helpdesk::SdkLogLevel logLevel) override;
  void Unload() override;
  void Authenticate(const std::string& email, const std::string& name) override;
  void SetUserLocale(const std::string& local) override;
  void SetUserId(const std::string& usedId) override;
  std::shared_ptr<ZendeskCmd<std::vector<TicketForm>>> RequestTicketForms() override;
  std::shared_ptr<ZendeskCmd<ZendeskCmd<>::Void>> SetPushTokenCmd(
      const std::string& token, const std::string& locale) override;
  std::shared_ptr<ZendeskCmd<std::shared_ptr<Ticket>>> CreateTicketCmd(
      const TicketData& data) override;
  std::shared_ptr<ZendeskCmd<TicketList>> GetAllTicketsCmd(bool withClosedTickets,
                                                           bool withUserTickets) override;
  std::shared_ptr<ZendeskCmd<std::shared_ptr<Ticket>>> GetTicketCmd(
      const std::string& ticketId) override;
  std::shared_ptr<ZendeskCmd<std::vector<TicketPost>>> GetTicketCommentsCmd(
      const std::string& requestId) override;
  std::shared_ptr<ZendeskCmd<TicketPost>> AddCommentCmd(
      const std::string& ticketId, const std::string& message,
      const std::vector<UploadedFileInfo>& attachments) override;
  std::shared_ptr<ZendeskCmd<std::string>> PickAttachment(
      std::function<void()> onPermissionDeniedHard) override;
  std::shared_ptr<ZendeskCmd<std::string>> DownloadFile(const std::string& url,
                                                        const std::string& storagePath) override;
  std::shared_ptr<ZendeskCmd<UploadedFileInfo>> UploadFile(const std::string& pathToFile) override;
  platform::helpdesk::IHelpDeskSdk& Sdk() const override { return *_sdk; }

  const ZendeskState& State() const noexcept { return _state; }
  const std::vector<int64_t>& FormIds() const noexcept { return _formIds; }

 private:
  std::string CurrentUserId() const;
  std::shared_ptr<Ticket> Find(const std::string& ticketId) const;
  void SaveState();

  SdkPtr _sdk;
  std::vector<TicketForm> _ticketForms;
  ZendeskConfigData _zendeskConfigData;
  base::Dictionary<std::string, std::shared_ptr<Ticket>> _tickets;
  std::vector<int64_t> _formIds;
  std::shared_ptr<ZendeskBehaviour> _zendeskBehaviour;
  std::shared_ptr<IImagePicker> _imagePicker;
  std::shared_ptr<IStateStorage> _storage;
  ZendeskState _state;
  std::optional<std::string> _currentUserId;
};

class Zendesk {
 public:
  Zendesk() = delete;
  // A wrapper over the SDK with the active configuration of ZendeskConfig. Form ids that are
  // not decimal are base::FormatException naming the asset.
  static std::shared_ptr<IZendeskWrapper> Create(SdkPtr sdk);
  static std::shared_ptr<IZendeskWrapper> Create(SdkPtr sdk,
                                                 const ZendeskConfigData& configuration);
};

}  // namespace plugins
