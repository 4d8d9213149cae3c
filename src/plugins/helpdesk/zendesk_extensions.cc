#include "plugins/helpdesk/zendesk_extensions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "base/dictionary.h"
#include "platform/engine/web_request.h"
#include "platform/helpdesk/raw_value.h"
#include "plugins/helpdesk/zendesk_utils.h"

namespace plugins {

namespace {

using platform::helpdesk::MalformedAnswerException;
using platform::helpdesk::RawValue;

constexpr std::array<std::pair<std::string_view, std::string_view>, 38> kMimeTypes{{
    {"art", "image/x-jg"},          {"bmp", "image/bmp"},
    {"cmx", "image/x-cmx"},         {"cod", "image/cis-cod"},
    {"dib", "image/bmp"},           {"gif", "image/gif"},
    {"gzip", "application/x-gzip"}, {"ico", "image/x-icon"},
    {"ief", "image/ief"},           {"jfif", "image/pjpeg"},
    {"jpe", "image/jpeg"},          {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},          {"json", "application/json"},
    {"mac", "image/x-macpaint"},    {"pbm", "image/x-portable-bitmap"},
    {"pct", "image/pict"},          {"pgm", "image/x-portable-graymap"},
    {"pic", "image/pict"},          {"pict", "image/pict"},
    {"png", "image/png"},           {"pnm", "image/x-portable-anymap"},
    {"pnt", "image/x-macpaint"},    {"pntg", "image/x-macpaint"},
    {"pnz", "image/png"},           {"ppm", "image/x-portable-pixmap"},
    {"qti", "image/x-quicktime"},   {"qtif", "image/x-quicktime"},
    {"ras", "image/x-cmu-raster"},  {"rf", "image/vnd.rn-realflash"},
    {"rgb", "image/x-rgb"},         {"tif", "image/tiff"},
    {"tiff", "image/tiff"},         {"wbmp", "image/vnd.wap.wbmp"},
    {"wdp", "image/vnd.ms-photo"},  {"xbm", "image/x-xbitmap"},
    {"xpm", "image/x-xpixmap"},     {"xwd", "image/x-xwindowdump"},
}};

constexpr std::string_view kDefaultMimeType = "image/png";

// The extension of the last path segment, without its dot; empty when it has none.
std::string_view ExtensionOf(std::string_view path) {
  const size_t segment = path.find_last_of("/\\");
  const std::string_view name = segment == std::string_view::npos ? path : path.substr(segment + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

}  // namespace

std::shared_ptr<Ticket> Ticket::FromRawTicket(const RawValue& raw) {
  if (raw.IsAbsent()) return nullptr;
  auto ticket = std::make_shared<Ticket>();
  ticket->Id = raw["id"].AsText();
  ticket->Status = ZendeskUtils::ConvertTicketStatus(raw["status"].AsText());
  ticket->Subject = raw["subject"].AsText();
  ticket->UpdatedAt = ZendeskUtils::GetLastUpdateDateTime(raw["createdAt"].AsText());
  ticket->CommentCount = raw["commentCount"].AsInteger32();
  return ticket;
}

std::shared_ptr<Ticket> Ticket::FromCreateRawTicket(const RawValue& raw) {
  if (raw.IsAbsent()) return nullptr;
  auto ticket = std::make_shared<Ticket>();
  ticket->Id = raw["id"].AsText();
  ticket->Subject = raw["subject"].AsText();
  ticket->Status = TicketStatus::New;
  ticket->UpdatedAt = base::DateTime::UtcNow();
  ticket->CommentCount = 1;
  return ticket;
}

TicketFieldOption TicketFieldOption::FromRaw(const RawValue& record) {
  TicketFieldOption option;
  option.Id = record["id"].AsInteger();
  option.Name = record["name"].TextValue().value_or("");
  option.Value = record["value"].TextValue().value_or("");
  option.IsDefault = record["isDefault"].AsBoolean();
  return option;
}

TicketField TicketField::FromRaw(const RawValue& record) {
  TicketField field;
  field.Id = record["id"].AsInteger();
  field.Title = record["titleInPortal"].TextValue().value_or("");
  field.Type = ZendeskUtils::ConvertTicketFieldType(record["type"]);
  for (const RawValue& option : record["ticketFieldOptions"].RequireList("ticketFieldOptions"))
    field.Options.push_back(TicketFieldOption::FromRaw(option));
  return field;
}

TicketForm TicketForm::FromRaw(const RawValue& record) {
  TicketForm form;
  form.Id = record["id"].AsInteger();
  form.Name = record["displayName"].TextValue().value_or("");
  for (const RawValue& field : record["ticketFields"].RequireList("ticketFields"))
    form.Fields.push_back(TicketField::FromRaw(field));
  return form;
}

std::shared_ptr<Article> Article::FromRaw(const RawValue& record) {
  if (record.IsAbsent()) return nullptr;
  auto article = std::make_shared<Article>();
  article->Id = record["id"].AsInteger();
  article->Title = record["title"].AsText();
  article->Body = record["body"].AsText();
  return article;
}

KnowledgeBase KnowledgeBase::FromRaw(const RawValue& list) {
  KnowledgeBase base;
  if (list.IsAbsent()) return base;
  for (const RawValue& record : list.RequireList("sections")) {
    if (!record.Has("category_id")) continue;
    base.SectionDescriptions.push_back({record["id"].AsInteger(), record["name"].AsText()});
    for (const RawValue& child : record["children"].RequireList("children")) {
      base.ArticleDescriptions.emplace_back(
          child["id"].AsInteger(), child["section_id"].AsInteger(), child["name"].AsText());
    }
  }
  return base;
}

std::optional<std::vector<std::shared_ptr<Ticket>>> ZendeskExtensions::ToTickets(
    const RawValue& list) {
  if (list.IsAbsent()) return std::nullopt;
  std::vector<std::shared_ptr<Ticket>> tickets;
  for (const RawValue& record : list.RequireList("requests"))
    tickets.push_back(Ticket::FromRawTicket(record));
  return tickets;
}

std::optional<std::vector<TicketForm>> ZendeskExtensions::ToForms(const RawValue& list) {
  if (list.IsAbsent()) return std::nullopt;
  std::vector<TicketForm> forms;
  for (const RawValue& record : list.RequireList("ticketForms"))
    forms.push_back(TicketForm::FromRaw(record));
  return forms;
}

std::optional<std::vector<TicketPost>> ZendeskExtensions::ToComments(const RawValue& record) {
  if (record.IsAbsent()) return std::nullopt;
  base::Dictionary<int64_t, bool> agents;
  for (const RawValue& user : record["users"].RequireList("users")) {
    if (!agents.TryAdd(user["id"].AsInteger(), user["agent"].AsBoolean())) {
      throw MalformedAnswerException("a user listed twice in \"users\"");
    }
  }
  std::vector<TicketPost> posts;
  for (const RawValue& comment : record["comments"].RequireList("comments")) {
    TicketPost post;
    post.Id = comment["id"].AsInteger();
    post.Body = comment["body"].TextValue().value_or("");
    post.DateTime = ZendeskUtils::GetLastUpdateDateTime(comment["createdAt"].AsText());
    for (const RawValue& attachment : comment["attachments"].RequireList("attachments"))
      post.Attachments.push_back({"", attachment["contentUrl"].AsText()});
    bool agent = false;
    post.IsAdministrator = agents.TryGetValue(comment["authorId"].AsInteger(), agent) && agent;
    posts.push_back(std::move(post));
  }
  return posts;
}

std::optional<std::string> ZendeskExtensions::GetToken(const RawValue& record) {
  if (record.IsAbsent()) return std::nullopt;
  return record["token"].AsText();
}

std::optional<std::string> ZendeskExtensions::GetContentUrl(const RawValue& record) {
  if (record.IsAbsent() || !record.Has("attachment")) return std::nullopt;
  return record["attachment"]["contentUrl"].AsText();
}

std::optional<std::vector<SectionPosition>> ZendeskExtensions::ToSectionPositions(
    const RawValue& list) {
  if (list.IsAbsent()) return std::nullopt;
  std::vector<SectionPosition> positions;
  for (const RawValue& record : list.RequireList("sections"))
    positions.push_back({record["id"].AsInteger(), record["position"].AsInteger32()});
  return positions;
}

std::optional<platform::helpdesk::HelpDeskError> ZendeskExtensions::ToZendeskError(
    const platform::engine::WebRequest* request) {
  if (!request || request->Error().empty()) return std::nullopt;
  return platform::helpdesk::HelpDeskError{request->ResponseCode(), request->Error()};
}

std::string ZendeskExtensions::GetMimeType(const std::optional<std::string>& pathToFile) {
  if (!pathToFile) return std::string(kDefaultMimeType);
  std::string extension(ExtensionOf(*pathToFile));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [known, type] : kMimeTypes) {
    if (known == extension) return std::string(type);
  }
  return std::string(kDefaultMimeType);
}

}  // namespace plugins
