// The help desk's raw answers read into tickets, comments, forms and knowledge-base records, the
// status, field-type and MIME tables, and the malformed answers each conversion refuses.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/date_time.h"
#include "platform/helpdesk/raw_value.h"
#include "plugins/helpdesk/knowledge_base.h"
#include "plugins/helpdesk/ticket.h"
#include "plugins/helpdesk/tickets_comparer.h"
#include "plugins/helpdesk/zendesk_extensions.h"
#include "plugins/helpdesk/zendesk_utils.h"

namespace plugins {
namespace {

using platform::helpdesk::MalformedAnswerException;
using platform::helpdesk::RawValue;

// Checks the conversions from raw SDK answers to the plugin's own records, along with the status,
// field-type, time and MIME tables behind them. The short builders here assemble answers by hand,
// the tests pass them to the FromRaw and To functions, and the results are compared field by
// field. Across the tests, an answer without a value mostly gives an empty result, while one with
// the wrong shape throws MalformedAnswerException.
RawValue Txt(const char* text) { return RawValue::Text(text); }
RawValue Num(int64_t number) { return RawValue::Integer(number); }
RawValue Rec(RawValue::Record members) { return RawValue::FromRecord(std::move(members)); }
RawValue Lst(RawValue::List items) { return RawValue::FromList(std::move(items)); }

// The time is a parameter because the tests vary it: as a number, as decimal text and as text that
// is no time at all. The other members stay fixed, so tests can expect id 12, pending and three
// comments.
RawValue TicketRecord(RawValue createdAt) {
  return Rec({{"id", Num(12)},
              {"status", Txt("pending")},
              {"subject", Txt("Lost sword")},
              {"createdAt", std::move(createdAt)},
              {"commentCount", Num(3)}});
}

// A comments answer: agent 7, player 8, comments by 7, by 8 and by 9 (not listed).
RawValue CommentsAnswer() {
  // Agent flags are listed with the users and not with the comments, so a conversion has to look
  // up each comment's authorId here.
  return Rec({{"users", Lst({Rec({{"id", Num(7)}, {"agent", RawValue::Boolean(true)}}),
                             Rec({{"id", Num(8)}, {"agent", RawValue::Boolean(false)}})})},
              {"comments",
               Lst({Rec({{"id", Num(1)},
                         {"body", Txt("Hello")},
                         {"createdAt", Txt("1000")},
                         {"authorId", Num(7)},
                         {"attachments", Lst({Rec({{"contentUrl", Txt("http://127.0.0.1/a")}})})}}),
                    Rec({{"id", Num(2)},
                         {"body", Txt("Thanks")},
                         {"createdAt", Txt("2000")},
                         {"authorId", Num(8)},
                         {"attachments", Lst({})}}),
                    Rec({{"id", Num(3)},
                         {"body", Txt("?")},
                         {"createdAt", Txt("3000")},
                         {"authorId", Num(9)},
                         {"attachments", Lst({})}})})}});
}

TEST(ZendeskUtilsTest, StatusTextsConvertExactlyBothWays) {
  struct Case {
    const char* text;
    TicketStatus status;
  };
  // One table serves both directions through the two overloads, so a status added on one side
  // alone fails here.
  const Case cases[] = {{"new", TicketStatus::New},         {"open", TicketStatus::Open},
                        {"pending", TicketStatus::Pending}, {"hold", TicketStatus::Hold},
                        {"solved", TicketStatus::Solved},   {"closed", TicketStatus::Closed}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZendeskUtils::ConvertTicketStatus(c.text), c.status) << c.text;
    EXPECT_EQ(ZendeskUtils::ConvertTicketStatus(c.status), c.text);
  }
  // Matching is by exact case: "Open" is not "open" and becomes None instead of throwing.
  EXPECT_EQ(ZendeskUtils::ConvertTicketStatus("Open"), TicketStatus::None);
  EXPECT_EQ(ZendeskUtils::ConvertTicketStatus(""), TicketStatus::None);
  EXPECT_EQ(ZendeskUtils::ConvertTicketStatus(TicketStatus::None), "none");
  // A number outside the named values, here 9, must also give a text, so the conversion needs a
  // fallback for it.
  EXPECT_EQ(ZendeskUtils::ConvertTicketStatus(static_cast<TicketStatus>(9)), "none");
}

TEST(ZendeskUtilsTest, FieldTypeTextsConvertExactlyAndOthersAreUnknown) {
  struct Case {
    const char* text;
    TicketFieldType type;
  };
  // The names do not match one to one: "tagger" is the text for DropDown. Texts outside the table,
  // "description" among them, give Unknown, and so does "Tagger" with its capital.
  const Case cases[] = {{"checkbox", TicketFieldType::Checkbox},
                        {"date", TicketFieldType::Date},
                        {"decimal", TicketFieldType::Decimal},
                        {"integer", TicketFieldType::Integer},
                        {"partialcreditcard", TicketFieldType::PartialCreditCard},
                        {"regexp", TicketFieldType::Regexp},
                        {"subject", TicketFieldType::Subject},
                        {"tagger", TicketFieldType::DropDown},
                        {"text", TicketFieldType::Text},
                        {"textarea", TicketFieldType::TextArea},
                        {"description", TicketFieldType::Unknown},
                        {"Tagger", TicketFieldType::Unknown},
                        {"", TicketFieldType::Unknown}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZendeskUtils::ConvertTicketFieldType(Txt(c.text)), c.type) << c.text;
  }
  // A missing type is treated like an unknown one and does not make the answer malformed.
  EXPECT_EQ(ZendeskUtils::ConvertTicketFieldType(RawValue()), TicketFieldType::Unknown);
}

TEST(ZendeskUtilsTest, UpdateTimesAreMillisecondsSince1970WithoutAZone) {
  // 86400000 is 24 * 60 * 60 * 1000, exactly one day, which leads to 2 January 1970.
  const base::DateTime day = ZendeskUtils::GetLastUpdateDateTime("86400000");
  EXPECT_EQ(day, base::DateTime(1970, 1, 2));
  EXPECT_EQ(day.Kind(), base::DateTimeKind::Unspecified);
  // A missing time gives the start of 1970, while an empty text is refused below; the two must not
  // be mixed up.
  EXPECT_EQ(ZendeskUtils::GetLastUpdateDateTime(std::nullopt), base::DateTime(1970, 1, 1));
  // The whole text must be digits, without blanks or a fraction. Twenty nines do not fit in 64
  // bits. Eighteen nines do, but as milliseconds they are over 31 million years, and they have to
  // be refused as well.
  for (const char* bad : {"", "12a", " 12", "1.5", "99999999999999999999", "999999999999999999"}) {
    EXPECT_THROW(ZendeskUtils::GetLastUpdateDateTime(std::string(bad)), MalformedAnswerException)
        << '"' << bad << '"';
  }
}

TEST(ZendeskExtensionsTest, EveryExtensionOfTheTableGivesItsTypeIgnoringCase) {
  struct Case {
    std::optional<std::string> path;
    const char* type;
  };
  // The first rows go through the table in lower case. The last ones cover the edges: capitals are
  // ignored, a dot in a folder name as in "dir.v2/shot" is no extension, and a missing path, a
  // missing extension or an unlisted one such as "txt" all fall back to image/png.
  const Case cases[] = {
      {"a.art", "image/x-jg"},
      {"a.bmp", "image/bmp"},
      {"a.cmx", "image/x-cmx"},
      {"a.cod", "image/cis-cod"},
      {"a.dib", "image/bmp"},
      {"a.gif", "image/gif"},
      {"a.gzip", "application/x-gzip"},
      {"a.ico", "image/x-icon"},
      {"a.ief", "image/ief"},
      {"a.jfif", "image/pjpeg"},
      {"a.jpe", "image/jpeg"},
      {"a.jpeg", "image/jpeg"},
      {"a.jpg", "image/jpeg"},
      {"a.json", "application/json"},
      {"a.mac", "image/x-macpaint"},
      {"a.pbm", "image/x-portable-bitmap"},
      {"a.pct", "image/pict"},
      {"a.pgm", "image/x-portable-graymap"},
      {"a.pic", "image/pict"},
      {"a.pict", "image/pict"},
      {"a.png", "image/png"},
      {"a.pnm", "image/x-portable-anymap"},
      {"a.pnt", "image/x-macpaint"},
      {"a.pntg", "image/x-macpaint"},
      {"a.pnz", "image/png"},
      {"a.ppm", "image/x-portable-pixmap"},
      {"a.qti", "image/x-quicktime"},
      {"a.qtif", "image/x-quicktime"},
      {"a.ras", "image/x-cmu-raster"},
      {"a.rf", "image/vnd.rn-realflash"},
      {"a.rgb", "image/x-rgb"},
      {"a.tif", "image/tiff"},
      {"a.tiff", "image/tiff"},
      {"a.wbmp", "image/vnd.wap.wbmp"},
      {"a.wdp", "image/vnd.ms-photo"},
      {"a.xbm", "image/x-xbitmap"},
      {"a.xpm", "image/x-xpixmap"},
      {"a.xwd", "image/x-xwindowdump"},
      {"/shots/Photo.JPG", "image/jpeg"},
      {"shot.Png", "image/png"},
      {"shot", "image/png"},
      {"dir.v2/shot", "image/png"},
      {"shot.txt", "image/png"},
      {std::nullopt, "image/png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZendeskExtensions::GetMimeType(c.path), c.type) << c.path.value_or("<none>");
  }
}

TEST(ZendeskConversionsTest, ATicketRecordReadsItsFieldsAndANumericTimeAsText) {
  // The time arrives as a number here and must read like the text "86400000", giving 2 January
  // 1970.
  const auto ticket = Ticket::FromRawTicket(TicketRecord(Num(86'400'000)));
  ASSERT_TRUE(ticket);
  EXPECT_EQ(ticket->Id, "12") << "a numeric id as text";
  EXPECT_EQ(ticket->Status, TicketStatus::Pending);
  EXPECT_EQ(ticket->Subject, "Lost sword");
  EXPECT_EQ(ticket->UpdatedAt, base::DateTime(1970, 1, 2));
  EXPECT_EQ(ticket->CommentCount, 3);
  // No value gives a null ticket and no exception, so callers have to check for null before using
  // it.
  EXPECT_FALSE(Ticket::FromRawTicket(RawValue()));
}

// The record says pending, three comments and a time of 5 ms after 1970, and none of these is
// taken. Id and subject come from the answer; status, count and time are set for a ticket made
// just now.
TEST(ZendeskConversionsTest, ANewTicketsAnswerIsNewWithOneCommentWhateverItHolds) {
  const base::DateTime before = base::DateTime::UtcNow();
  const auto ticket = Ticket::FromCreateRawTicket(TicketRecord(Txt("5")));
  ASSERT_TRUE(ticket);
  EXPECT_EQ(ticket->Id, "12");
  EXPECT_EQ(ticket->Subject, "Lost sword");
  EXPECT_EQ(ticket->Status, TicketStatus::New);
  EXPECT_EQ(ticket->CommentCount, 1);
  // A time read from the record would lie in 1970 and fail this check.
  EXPECT_GE(ticket->UpdatedAt, before);
  EXPECT_FALSE(Ticket::FromCreateRawTicket(RawValue()));
}

// Update copies status, time and comment count from the later ticket, whose id 12 and subject
// "Lost sword" must not replace the kept ones.
TEST(ZendeskConversionsTest, AnUpdateTakesTheStateAndKeepsIdAndSubject) {
  Ticket kept;
  kept.Id = "1";
  kept.Subject = "kept";
  Ticket later = *Ticket::FromRawTicket(TicketRecord(Txt("1000")));
  kept.Update(later);
  EXPECT_EQ(kept.Id, "1");
  EXPECT_EQ(kept.Subject, "kept");
  EXPECT_EQ(kept.Status, TicketStatus::Pending);
  EXPECT_EQ(kept.UpdatedAt, later.UpdatedAt);
  EXPECT_EQ(kept.CommentCount, 3);
}

TEST(ZendeskConversionsTest, TicketListsKeepTheirOrderAndAnAbsentListIsNone) {
  // The second record has a text id and lacks status, subject and comment count. Those may be
  // absent, unlike createdAt, and the absent status becomes None.
  const auto tickets = ZendeskExtensions::ToTickets(
      Lst({TicketRecord(Txt("1")), Rec({{"id", Txt("9")}, {"createdAt", Txt("2")}})}));
  ASSERT_TRUE(tickets);
  ASSERT_EQ(tickets->size(), 2u);
  EXPECT_EQ((*tickets)[0]->Id, "12");
  EXPECT_EQ((*tickets)[1]->Id, "9");
  EXPECT_EQ((*tickets)[1]->Status, TicketStatus::None);
  // An absent list gives no result, an empty one gives an empty result, so callers can tell "no
  // answer" from "no tickets".
  EXPECT_FALSE(ZendeskExtensions::ToTickets(RawValue()));
  EXPECT_TRUE(ZendeskExtensions::ToTickets(Lst({}))->empty());
}

TEST(ZendeskConversionsTest, CommentsAreMarkedByTheirAuthorsAgentFlag) {
  const auto posts = ZendeskExtensions::ToComments(CommentsAnswer());
  ASSERT_TRUE(posts);
  ASSERT_EQ(posts->size(), 3u);
  EXPECT_TRUE((*posts)[0].IsAdministrator);
  EXPECT_FALSE((*posts)[1].IsAdministrator);
  // Author 9 is not among the users. The comment is kept and treated as written by a player, and
  // the lookup must not fail on it.
  EXPECT_FALSE((*posts)[2].IsAdministrator) << "an author missing from the users";
  EXPECT_EQ((*posts)[0].Id, 1);
  EXPECT_EQ((*posts)[0].Body, "Hello");
  EXPECT_EQ((*posts)[0].DateTime, base::DateTime::FromUnixTimeMilliseconds(1000));
  ASSERT_EQ((*posts)[0].Attachments.size(), 1u);
  EXPECT_EQ((*posts)[0].Attachments[0].ContentUrl, "http://127.0.0.1/a");
  // Attachments read from a comment carry an address and no token; the token stays empty.
  EXPECT_EQ((*posts)[0].Attachments[0].Token, "");
  EXPECT_FALSE(ZendeskExtensions::ToComments(RawValue()));
}

TEST(ZendeskConversionsTest, AFormReadsItsFieldsAndOptionsInOrder) {
  // The form id is text and the field id a number, since both spellings have to be read as
  // integers. The first option has no isDefault, which must read as false.
  const RawValue form =
      Rec({{"id", Txt("360001")},
           {"displayName", Txt("Feedback")},
           {"ticketFields",
            Lst({Rec({{"id", Num(5)},
                      {"titleInPortal", Txt("Type")},
                      {"type", Txt("tagger")},
                      {"ticketFieldOptions",
                       Lst({Rec({{"id", Num(51)}, {"name", Txt("Bug")}, {"value", Txt("bug")}}),
                            Rec({{"id", Num(52)},
                                 {"name", Txt("Idea")},
                                 {"value", Txt("idea")},
                                 {"isDefault", RawValue::Boolean(true)}})})}})})}});
  const auto forms = ZendeskExtensions::ToForms(Lst({form}));
  ASSERT_TRUE(forms);
  ASSERT_EQ(forms->size(), 1u);
  const TicketForm& read = (*forms)[0];
  EXPECT_EQ(read.Id, 360001) << "a decimal text as an integer";
  EXPECT_EQ(read.Name, "Feedback");
  ASSERT_EQ(read.Fields.size(), 1u);
  // The text "tagger" goes through the field-type table, so a change there shows up here too.
  EXPECT_EQ(read.Fields[0].Type, TicketFieldType::DropDown);
  EXPECT_EQ(read.Fields[0].Title, "Type");
  ASSERT_EQ(read.Fields[0].Options.size(), 2u);
  EXPECT_EQ(read.Fields[0].Options[0].Value, "bug");
  EXPECT_FALSE(read.Fields[0].Options[0].IsDefault);
  EXPECT_TRUE(read.Fields[0].Options[1].IsDefault);
  EXPECT_FALSE(ZendeskExtensions::ToForms(RawValue()));
}

TEST(ZendeskConversionsTest, MalformedAnswersFailWithWhatWasWrong) {
  // Each reading is kept as a function, so building the table throws nothing and the exception
  // comes up inside the check that expects it.
  struct Case {
    const char* what;
    std::function<void()> read;
  };
  // Varies one of the two lists while the other stays valid or empty, so that a case is about the
  // part its name gives.
  const auto commentsWith = [](RawValue users, RawValue comments) {
    return Rec({{"users", std::move(users)}, {"comments", std::move(comments)}});
  };
  const RawValue agent = Rec({{"id", Num(7)}, {"agent", RawValue::Boolean(true)}});
  const Case cases[] = {
      {"a ticket without createdAt",
       [] {
         Ticket::FromRawTicket(Rec({{"id", Num(1)}}));
       }},
      {"a ticket with a text time", [] { Ticket::FromRawTicket(TicketRecord(Txt("yesterday"))); }},
      {"a comment count beyond 32 bits",
       [] {
         // 2^40 has only zeros in its low 32 bits, so a plain cast to 32 bits would quietly give 0
         // comments; the conversion has to check the range first. The int64_t is needed because an
         // int cannot be shifted by 40.
         Ticket::FromRawTicket(
             Rec({{"createdAt", Txt("1")}, {"commentCount", Num(int64_t{1} << 40)}}));
       }},
      {"a ticket list of a record", [] { ZendeskExtensions::ToTickets(Rec({})); }},
      {"comments without users",
       [&] {
         // A missing list is an error even though an empty one is accepted, and the same goes for
         // the comments in the next case.
         ZendeskExtensions::ToComments(Rec({{"comments", Lst({})}}));
       }},
      {"comments without comments",
       [&] {
         ZendeskExtensions::ToComments(Rec({{"users", Lst({})}}));
       }},
      {"a user listed twice",
       [&] {
         // The two entries are identical, and the answer is refused all the same: a user id may
         // appear once.
         ZendeskExtensions::ToComments(commentsWith(Lst({agent, agent}), Lst({})));
       }},
      {"a comment without attachments",
       [&] {
         // Attachments must be present even when there are none; the sample answer above gives an
         // empty list for such comments.
         ZendeskExtensions::ToComments(commentsWith(
             Lst({}), Lst({Rec({{"id", Num(1)}, {"body", Txt("x")}, {"createdAt", Txt("1")}})})));
       }},
      {"a numeric comment body",
       [&] {
         // A number is accepted where an id is expected as text, but not for the body.
         ZendeskExtensions::ToComments(commentsWith(
             Lst({}),
             Lst({Rec({{"body", Num(5)}, {"createdAt", Txt("1")}, {"attachments", Lst({})}})})));
       }},
      {"an agent flag as text",
       [&] {
         // The text "true" is not turned into a flag; the agent member has to be a real boolean.
         ZendeskExtensions::ToComments(
             commentsWith(Lst({Rec({{"id", Num(7)}, {"agent", Txt("true")}})}), Lst({})));
       }},
      {"a form without fields",
       [] {
         TicketForm::FromRaw(Rec({{"id", Num(1)}}));
       }},
      {"a field without options",
       [] {
         // The options list is required for every field, even a plain text field that offers no
         // choices.
         TicketField::FromRaw(Rec({{"id", Num(1)}, {"type", Txt("text")}}));
       }},
      {"a form id with a fraction",
       [] {
         // 1.5 must not be cut to 1, which could name a different form.
         TicketForm::FromRaw(Rec({{"id", RawValue::Double(1.5)}, {"ticketFields", Lst({})}}));
       }},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(c.read(), MalformedAnswerException) << c.what;
  }
}

TEST(ZendeskConversionsTest, UploadsGiveTheirTokenAndContentAddress) {
  const RawValue upload = Rec(
      {{"token", Txt("tok")}, {"attachment", Rec({{"contentUrl", Txt("http://127.0.0.1/f")}})}});
  EXPECT_EQ(ZendeskExtensions::GetToken(upload), "tok");
  EXPECT_EQ(ZendeskExtensions::GetContentUrl(upload), "http://127.0.0.1/f");
  // An upload without its attachment record gives no address and does not throw, so the caller has
  // to test the optional.
  EXPECT_EQ(ZendeskExtensions::GetContentUrl(Rec({{"token", Txt("tok")}})), std::nullopt);
  EXPECT_EQ(ZendeskExtensions::GetToken(RawValue()), std::nullopt);
  EXPECT_EQ(ZendeskExtensions::GetContentUrl(RawValue()), std::nullopt);
  // The same holds for errors: a null pointer stands for "no error" and gives an empty optional.
  EXPECT_EQ(ZendeskExtensions::ToZendeskError(nullptr), std::nullopt);
}

TEST(ZendeskConversionsTest, KnowledgeBaseReadsSectionsWithTheirArticlesInOrder) {
  // The first section has no category_id and is left out, so two of three remain. Articles sit
  // inside their sections here, but the result holds them in one flat list.
  const RawValue list = Lst({
      Rec({{"id", Num(1)}, {"name", Txt("no category: skipped")}}),
      Rec({{"id", Num(2)},
           {"category_id", Num(9)},
           {"name", Txt("Start")},
           {"children",
            Lst({Rec({{"id", Num(21)}, {"section_id", Num(2)}, {"name", Txt("A")}}),
                 Rec({{"id", Num(22)}, {"section_id", Num(2)}, {"name", Txt("B")}})})}}),
      Rec({{"id", Num(3)}, {"category_id", Num(9)}, {"name", Txt("Bank")}, {"children", Lst({})}}),
  });
  const KnowledgeBase base = KnowledgeBase::FromRaw(list);
  ASSERT_EQ(base.SectionDescriptions.size(), 2u);
  EXPECT_EQ(base.SectionDescriptions[0].Name, "Start");
  EXPECT_EQ(base.SectionDescriptions[1].Id, 3);
  // Both articles come from section 2, and section 3 adds none with its empty children. The link
  // to the section survives in SectionId.
  ASSERT_EQ(base.ArticleDescriptions.size(), 2u);
  EXPECT_EQ(base.ArticleDescriptions[1].Id, 22);
  EXPECT_EQ(base.ArticleDescriptions[1].SectionId, 2);
  EXPECT_EQ(base.ArticleDescriptions[1].Name, "B");

  const auto article =
      Article::FromRaw(Rec({{"id", Num(21)}, {"title", Txt("A")}, {"body", Txt("<p>")}}));
  ASSERT_TRUE(article);
  EXPECT_EQ(article->Title, "A");
  EXPECT_EQ(article->Body, "<p>");
  EXPECT_FALSE(Article::FromRaw(RawValue()));

  // The second record has no position and is kept with 0.
  const auto positions = ZendeskExtensions::ToSectionPositions(
      Lst({Rec({{"id", Num(2)}, {"position", Num(1)}}), Rec({{"id", Num(3)}})}));
  ASSERT_TRUE(positions);
  ASSERT_EQ(positions->size(), 2u);
  EXPECT_EQ((*positions)[0].Position, 1);
  EXPECT_EQ((*positions)[1].Position, 0);
  EXPECT_FALSE(ZendeskExtensions::ToSectionPositions(RawValue()));
}

// Ids are compared as text, so "12" and "012" are two tickets although they are the same number.
TEST(TicketsComparerTest, TicketsAreEqualByTheirIdTextsOnly) {
  auto ticket = [](const char* id) {
    auto made = std::make_shared<Ticket>();
    made->Id = id;
    return made;
  };
  const TicketsComparer comparer;
  EXPECT_TRUE(comparer(ticket("12"), ticket("12")));
  EXPECT_FALSE(comparer(ticket("12"), ticket("012")));
  EXPECT_FALSE(comparer(ticket("12"), nullptr));
  // Two null pointers are not equal either, so a null never matches anything in a search with this
  // comparer.
  EXPECT_FALSE(comparer(nullptr, nullptr));
  // The comparer serves as both hash and equality. Both must depend on the id text alone, or equal
  // tickets could land in different buckets and be stored twice.
  std::unordered_set<std::shared_ptr<Ticket>, TicketsComparer, TicketsComparer> cache;
  cache.insert(ticket("12"));
  // The second ticket is another object with the same id, and the set refuses it; hashing the
  // pointer would let it in.
  EXPECT_FALSE(cache.insert(ticket("12")).second);
  EXPECT_TRUE(cache.insert(ticket("012")).second);
}

TEST(ZendeskExtensionsTest, EmptinessCoversNoneAndNoElement) {
  const std::optional<std::vector<int>> none;
  EXPECT_TRUE(ZendeskExtensions::IsNullOrEmpty(none));
  EXPECT_TRUE(
      ZendeskExtensions::IsNullOrEmpty(std::optional<std::vector<int>>(std::vector<int>{})));
  EXPECT_FALSE(
      ZendeskExtensions::IsNullOrEmpty(std::optional<std::vector<int>>(std::vector<int>{1})));
  // The type is spelled out because the pointer form of the check is meant here, beside the
  // optional form above; a null pointer counts as empty and is not dereferenced.
  const std::vector<int>* absent = nullptr;
  EXPECT_TRUE(ZendeskExtensions::IsNullOrEmpty(absent));
}

}  // namespace
}  // namespace plugins
