// The chat's part of the long poll: what the request carries for the player's own segment, and
// how an answer's session, messages, authors and descriptors reach the chat model; with the
// model's ban and read-mark operations and a room joined after the long poll made its cache.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "game/models/common/profanity/profanity_filter_service.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_notes_loader.h"
#include "game/models/gameplay/modules/chat/chat_refresh.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/sign_in_credentials.h"
#include "json/json_main.h"
#include "support/darn_censor.h"
#include "support/fake_time_service.h"
#include "support/modules_user_cmd_fixture.h"
#include "support/recording_user_notes_loader.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Goes into the sign-in credentials in the fixture's constructor; `kOwnSegment + 1` then serves as
// a segment that is not the player's.
constexpr int32_t kOwnSegment = 1;  // one of the fixture's cluster
constexpr int64_t kPlayer = 7;      // the fixture's player
// The map and the English room are the player's available rooms. The joining room is left out of
// that list, so it is polled just while it is marked as changing. It shares its type with the
// English room, so descriptors asked for by `en_US` cover both.
constexpr RoomId kPolledMap{.Id = 1, .Type = ChatRoomType::Map};
constexpr RoomId kPolledEnglish{.Id = 11, .Type = ChatRoomType::en_US};
constexpr RoomId kPolledJoining{.Id = 12, .Type = ChatRoomType::en_US};

const char* const kChatChanged = "ChatWrapper.OnChanged(IGameplayModelReadonly)";
const char* const kChatDescriptorsChanged =
    "ChatWrapper.OnDescriptorsChanged(IGameplayModelReadonly)";

// `IsRead` is left at its default, so the read state seen later is what the chat model decided.
// The name follows from the author: 8 gives "user8".
ChatMessage PolledMessage(int64_t id, int64_t author, std::string text = "") {
  ChatMessage message;
  message.Id = id;
  message.UserId = author;
  message.UserName = "user" + std::to_string(author);
  message.Text = std::move(text);
  return message;
}

ChatRoomUpdate PolledUpdate(const RoomId& room, std::vector<ChatMessage> messages) {
  ChatRoomUpdate update;
  update.Id = room.Id;
  update.Type = room.Type;
  update.Messages = std::move(messages);
  return update;
}

ChatRoomDescriptor PolledDescriptor(const RoomId& room, int64_t revision) {
  ChatRoomDescriptor descriptor;
  descriptor.Id = room.Id;
  descriptor.Type = room.Type;
  descriptor.StatusRevision = revision;
  return descriptor;
}

// A null list, which is what the model returns for a room it does not hold, comes out as an empty
// vector. Tests that must tell the two apart compare the pointer itself.
std::vector<int64_t> PolledIds(const std::deque<ChatMessage>* messages) {
  std::vector<int64_t> ids;
  if (messages) {
    for (const ChatMessage& message : *messages) ids.push_back(message.Id);
  }
  return ids;
}

// Drives the chat purely through the two long-poll events it subscribes to: `OnStarting` lets it
// fill the request, `OnSucceed` hands it an answer. The tests then read the chat's state and the
// recorded model events.
class ChatRefreshTest : public test::ModulesUserCmdFixture {
 protected:
  // The slots are members, so the fake services are in place before this body runs. The chat is
  // built last, after the credentials, notes and chat data are set.
  ChatRefreshTest() {
    auto credentials = std::make_shared<SignInCredentials>();
    credentials->SegmentId = kOwnSegment;
    settings->Put(credentials);
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    data->ChatData = std::make_shared<UserChatData>();
    data->ChatData->AvailableRooms = std::vector<RoomId>{kPolledMap, kPolledEnglish};
    // Anew, with the fixture's services in place, and listening to the long poll.
    chat = std::make_shared<ChatWrapper>(*model);
    model->chat = chat;
    chat->Subscribe();
  }
  ~ChatRefreshTest() override {
    // One test disposes the chat itself, hence the check. The destructor's body runs before the
    // members go, so the chat is released while the fake services are still in their slots.
    if (!chat->IsDisposed()) chat->Dispose();
  }

  // The chat member of the long poll's request to the segment, as JSON; none without one.
  std::optional<std::string> Poll(int32_t segmentId) {
    AutoRefreshInput input;
    // The input starts without a chat member, so one found afterwards was put there by a listener
    // of this event.
    autoRefresh->OnStarting.Raise(*model, input, segmentId);
    if (!input.ChatRefresh) return std::nullopt;
    return json::ToJsonStr(*input.ChatRefresh);
  }

  // A long-poll answer with the chat part, raised as the long poll does; the model events it
  // queued (the notes loads it asked for stay open).
  std::vector<std::string> Answer(std::optional<ChatRefreshOutput> part) {
    // The recorder keeps everything since the fixture began; remembering the size here lets the
    // return value hold just the events that came after this point.
    const size_t before = modelEvents->Recorded().size();
    AutoRefreshInput input;
    AutoRefreshOutput output;
    output.ChatRefresh = std::move(part);
    // The input passed along is a blank one, not the request an earlier `Poll` produced, so the
    // result depends on the answer and on what the chat already holds.
    autoRefresh->OnSucceed.Raise(*model, input, output);
    Drain();
    const auto recorded = modelEvents->Recorded();
    return {recorded.begin() + static_cast<std::ptrdiff_t>(before), recorded.end()};
  }
  // Leaves the known message id and status revision at their defaults and the descriptor list
  // absent, so an answer built this way cannot raise the descriptors event.
  static ChatRefreshOutput Session(int64_t sessionId, std::vector<ChatRoomUpdate> updates) {
    ChatRefreshOutput part;
    part.SessionId = sessionId;
    part.RoomUpdates = std::move(updates);
    return part;
  }

  // The order lets whatever the first queue's handlers put on the second be delivered in the same
  // call.
  void Drain() {
    moduleEvents.Drain();
    events->Drain();
  }
  // A note with the author's id is enough to make the author known. Without it an answer with that
  // author's messages asks the notes loader and its changed event stays back until the notes
  // arrive.
  void Known(int64_t userId) {
    auto note = std::make_shared<UserNote>();
    note->Id = userId;
    model->UserNotes().Update(std::vector{note});
  }

  // The three fakes stand before the slots because members are initialised in declaration order
  // and the slots take these pointers.
  std::shared_ptr<test::DarnCensor> censor = std::make_shared<test::DarnCensor>();
  std::shared_ptr<test::FakeTimeService> time = std::make_shared<test::FakeTimeService>();
  std::shared_ptr<test::RecordingUserNotesLoader> notesLoader =
      std::make_shared<test::RecordingUserNotesLoader>();

 private:
  Slot<IProfanityFilterService> _censorSlot{censor};
  Slot<ITimeService> _timeSlot{time};
  Slot<IUserNotesLoader> _notesLoaderSlot{notesLoader};

 protected:
  // Assigned in the constructor's body and shared with `model->chat`. A test that replaced one of
  // the two would have to replace the other as well.
  std::shared_ptr<ChatWrapper> chat;
};

// Covers the JSON form alone, without the fixture. The same letter changes meaning with its level:
// a requested room has its id under "i", while a room update has it under "r" and uses "i" inside
// its messages for the message id.
TEST(ChatRefreshRecordsTest, TheRequestAndTheReplyReadAndWriteTheirKeys) {
  ChatRefreshInput input;
  input.SessionId = 5;
  input.KnownMessageId = 40;
  input.KnownRoomsStatusRevision = 9;
  input.RoomIds = {kPolledEnglish};
  // The whole string is compared, so the order of the keys is fixed along with their names.
  EXPECT_EQ(json::ToJsonStr(input), R"({"s":5,"i":40,"t":9,"r":[{"i":11,"t":3}]})");

  const auto output = json::FromJsonStr<ChatRefreshOutput>(
      R"({"s":5,"i":41,"t":10,"r":[{"r":11,"t":3,"m":[{"i":2,"t":1700000000000,"u":8,)"
      R"("n":"Ann","m":"hi"}]}],"d":[{"i":12,"t":3,"r":4,"s":2}]})");
  // Stops here if a list is missing, because the lines below dereference both.
  ASSERT_TRUE(output && output->RoomUpdates && output->RoomDescriptors);
  EXPECT_EQ(output->KnownMessageId, 41);
  EXPECT_EQ(output->KnownRoomsStatusRevision, 10);
  // "m" is the message list at the level of the update and the text inside a message; "t" is the
  // status revision outermost and the room type here, where 3 reads as `en_US`.
  const ChatRoomUpdate& update = output->RoomUpdates->at(0);
  EXPECT_EQ(update.Id, 11);
  EXPECT_EQ(update.Type, ChatRoomType::en_US);
  ASSERT_EQ(update.Messages.size(), 1u);
  EXPECT_EQ(update.Messages[0].UserName, "Ann");
  EXPECT_EQ(update.Messages[0].Text, "hi");
  // The reply carries no read flag, so a parsed message starts unread and the chat model has to
  // set the flag.
  EXPECT_FALSE(update.Messages[0].IsRead);
  EXPECT_EQ(output->RoomDescriptors->at(0).Status, ChatRoomStatus::OpenForManual);

  // A missing list must stay distinct from an empty one: the model raises the descriptors event
  // for an empty descriptor list but not for an absent one.
  const auto bare = json::FromJsonStr<ChatRefreshOutput>(R"({"s":5,"i":41,"t":10})");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->RoomUpdates.has_value());
  EXPECT_FALSE(bare->RoomDescriptors.has_value());
}

TEST_F(ChatRefreshTest, TheOwnSegmentsRequestCarriesTheSessionAndTheJoiningThenThePlayersRooms) {
  chat->AddChangingRoomId(kPolledJoining);
  chat->AddChangingRoomId(kPolledMap);  // also one of the player's rooms: polled once
  // Joining rooms come first in the order they were added, 12 then 1. The player's rooms 1 and 11
  // follow, and 1 is skipped because it is already listed.
  EXPECT_EQ(Poll(kOwnSegment),
            R"({"s":0,"i":0,"t":0,"r":[{"i":12,"t":3},{"i":1,"t":1},{"i":11,"t":3}]})");
  EXPECT_EQ(Poll(kOwnSegment + 1), std::nullopt) << "another segment carries no chat member";

  // Carries the three markers and no lists, so it changes what the next request sends without
  // raising an event.
  ChatRefreshOutput part;
  part.SessionId = 5;
  part.KnownMessageId = 40;
  part.KnownRoomsStatusRevision = 9;
  EXPECT_THAT(Answer(part), IsEmpty());
  chat->RemoveChangingRoom(kPolledJoining);
  chat->RemoveChangingRoom(kPolledMap);
  // With both changing rooms removed and no chat data there is no source of rooms left, yet the
  // member is still written, with an empty "r".
  data->ChatData = nullptr;
  EXPECT_EQ(Poll(kOwnSegment), R"({"s":5,"i":40,"t":9,"r":[]})")
      << "filled with no rooms to poll too";

  AutoRefreshInput input;
  autoRefresh->OnStarting.Raise(*model, input, kOwnSegment);
  const std::string text = json::ToJsonStr(input);
  // Finding the text at position 0 is a prefix check: it pins the "chat" key and its place before
  // "r", and leaves the rest of the request open.
  EXPECT_EQ(text.find(R"({"chat":{"s":5,"i":40,"t":9,"r":[]},"r":0,)"), 0u) << text;

  chat->Dispose();
  EXPECT_EQ(Poll(kOwnSegment), std::nullopt) << "a released chat no longer listens";
}

// Read state depends on whether the chat has had an answer before. The first one is taken as
// history, so the other author's message counts as read too; from the second on, other authors'
// messages arrive unread.
TEST_F(ChatRefreshTest, TheFirstAnswerMarksEverythingReadAndLaterOnesOnlyThePlayersOwn) {
  Known(8);
  EXPECT_THAT(Answer(Session(5, {PolledUpdate(kPolledEnglish, {PolledMessage(1, 8, "darn you"),
                                                               PolledMessage(2, kPlayer)})})),
              ElementsAre(kChatChanged));
  EXPECT_EQ(chat->GetUnreadCount(kPolledEnglish.Id), 0);
  // The filter's result is what gets cached: the four letters of "darn" become four stars and the
  // rest of the text stays.
  EXPECT_EQ(chat->GetMessages(kPolledEnglish.Id)->front().Text, "**** you");

  EXPECT_THAT(Answer(Session(
                  5, {PolledUpdate(kPolledEnglish, {PolledMessage(3, 8), PolledMessage(4, kPlayer),
                                                    PolledMessage(5, 8, "darndarn")})})),
              ElementsAre(kChatChanged));
  const auto* messages = chat->GetMessages(kPolledEnglish.Id);
  EXPECT_EQ(PolledIds(messages), (std::vector<int64_t>{1, 2, 3, 4, 5}));
  EXPECT_FALSE((*messages)[2].IsRead);
  EXPECT_TRUE((*messages)[3].IsRead) << "the player's own";
  // Messages 3 and 5 are unread; 4 is the player's own, and 1 and 2 came with the first answer.
  EXPECT_EQ(chat->GetUnreadCount(kPolledEnglish.Id), 2);
  EXPECT_EQ((*messages)[4].Text, "********");
  for (const auto& [stub, index] : censor->calls) {
    EXPECT_EQ(stub, u'*');
    EXPECT_EQ(index, 0);
  }
  // One call for each of the five messages, two from the first answer and three from the second,
  // the player's own and the empty texts included.
  EXPECT_EQ(censor->calls.size(), 5u);
  EXPECT_EQ(chat->GetLastMessage(kPolledEnglish)->Id, 5);
}

// Separates what belongs to a poll session from what belongs to the player. A changed session id
// drops cached messages and descriptors, while bans, joining rooms and the current room stay.
TEST_F(ChatRefreshTest, ANewSessionEmptiesRoomsAndDescriptorsButKeepsBansJoiningAndCurrentRoom) {
  Known(8);
  ChatRefreshOutput first = Session(5, {PolledUpdate(kPolledEnglish, {PolledMessage(1, 8)})});
  first.RoomDescriptors = std::vector{PolledDescriptor(kPolledJoining, 1)};
  EXPECT_THAT(Answer(first), ElementsAre(kChatChanged, kChatDescriptorsChanged));
  BanRoomInfo ban;
  ban.Reason = "spam";
  chat->UpdateBanInfo(kPolledEnglish.Id, ban);
  chat->AddChangingRoomId(kPolledJoining);
  chat->SaveCurrentRoomId(kPolledEnglish);

  // No lists are given, so the emptying checked below comes from the session id going from 5 to 6
  // and nothing else.
  ChatRefreshOutput renewed;
  renewed.SessionId = 6;
  renewed.KnownMessageId = 3;
  EXPECT_THAT(Answer(renewed), IsEmpty()) << "no lists, no events";
  // Null rather than an empty list: the room itself has left the cache.
  EXPECT_EQ(chat->GetMessages(kPolledEnglish.Id), nullptr);
  EXPECT_THAT(chat->GetDescriptors(ChatRoomType::en_US), IsEmpty());
  EXPECT_EQ(chat->GetBanInfo(kPolledEnglish.Id)->Reason, "spam");
  EXPECT_THAT(chat->ChangingRoomIds(), ElementsAre(kPolledJoining));
  EXPECT_EQ(chat->GetCurrentRoomId(), kPolledEnglish);
  EXPECT_EQ(chat->SessionId(), 6);
  EXPECT_EQ(chat->KnownMessageId(), 3);

  // The new session's messages are not a first answer: only the player's own count as read.
  EXPECT_THAT(Answer(Session(6, {PolledUpdate(kPolledEnglish, {PolledMessage(2, 8)})})),
              ElementsAre(kChatChanged));
  EXPECT_EQ(chat->GetUnreadCount(kPolledEnglish.Id), 1);
}

// Two polls in flight answered alike (each sent before the other's answer came, here across a
// new session): a message the room holds already by its id is not added again.
TEST_F(ChatRefreshTest, AMessageTwoAnswersBringIsHeldOnce) {
  Known(8);
  static_cast<void>(Answer(Session(5, {PolledUpdate(kPolledEnglish, {PolledMessage(1, 8)})})));
  // Builds the same answer anew for each call. The first call changes the session from 5 to 6 and
  // so empties the room; the second finds the session unchanged and both ids already held.
  const auto renewed = [] {
    return Session(6, {PolledUpdate(kPolledEnglish, {PolledMessage(1, 8), PolledMessage(2, 8)})});
  };
  static_cast<void>(Answer(renewed()));
  static_cast<void>(Answer(renewed()));
  const auto* english = chat->GetMessages(kPolledEnglish.Id);
  ASSERT_NE(english, nullptr);
  ASSERT_EQ(english->size(), 2u) << "each message once";
  EXPECT_EQ(english->front().Id, 1);
  EXPECT_EQ(english->back().Id, 2);
  // Message 1 was read after the first answer, but its room was emptied with the old session. It
  // came back in a later answer, so it counts as unread beside message 2.
  EXPECT_EQ(chat->GetUnreadCount(kPolledEnglish.Id), 2);
}

// The limit of fifty applies when messages are appended to a room already cached. The list that
// creates a room is taken whole, even above the limit, as the map room's eighty show.
TEST_F(ChatRefreshTest, AppendsKeepTheNewestFiftyWhileARoomMadeByAnAnswerKeepsItsWholeList) {
  Known(8);
  std::vector<ChatMessage> eighty;
  for (int64_t id = 1; id <= 80; ++id) eighty.push_back(PolledMessage(id, 8));
  static_cast<void>(
      Answer(Session(5, {PolledUpdate(kPolledMap, eighty),
                         PolledUpdate(kPolledEnglish, {eighty.begin(), eighty.begin() + 30})})));
  EXPECT_EQ(chat->GetMessages(kPolledMap.Id)->size(), 80u);
  EXPECT_EQ(chat->GetMessages(kPolledEnglish.Id)->size(), 30u);

  static_cast<void>(Answer(
      Session(5, {PolledUpdate(kPolledEnglish, {eighty.begin() + 30, eighty.begin() + 60})})));
  const auto* english = chat->GetMessages(kPolledEnglish.Id);
  // Thirty held plus thirty new make sixty, so the oldest ten go and ids 11 to 60 remain.
  ASSERT_EQ(english->size(), 50u);
  EXPECT_EQ(english->front().Id, 11);
  EXPECT_EQ(chat->GetLastMessage(kPolledEnglish)->Id, 60);
  // Of the fifty left, 11 to 30 came with the first answer and are read; 31 to 60 came with the
  // second and are not.
  EXPECT_EQ(chat->GetUnreadCount(kPolledEnglish.Id), 30) << "the first answer's twenty are read";
}

// Messages are cached at once, but the changed event is held until the authors' notes are there.
// If the load does not succeed, the event does not come, though the messages are already in the
// room.
TEST_F(ChatRefreshTest, UnknownAuthorsAreLoadedOnceEachAndTheEventWaitsForTheirNotes) {
  struct Case {
    const char* name;
    std::vector<ChatMessage> messages;
    std::optional<std::vector<int64_t>> loaded;  // none: no load
    bool loadFails;
    std::vector<std::string> events;
  };
  const std::vector<std::string> changed{kChatChanged};
  // The cases share one chat, so the message ids run on from 1 to 7; a repeated id would be
  // dropped as already held.
  const Case cases[] = {
      {"known authors and the player",
       {PolledMessage(1, 8), PolledMessage(2, kPlayer)},
       std::nullopt,
       false,
       changed},
      {"unknown authors loaded",
       {PolledMessage(3, 9), PolledMessage(4, 8), PolledMessage(5, 10), PolledMessage(6, 9)},
       std::vector<int64_t>{9, 10},
       false,
       changed},
      {"unknown author not loaded", {PolledMessage(7, 9)}, std::vector<int64_t>{9}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New notes for each case, so that author 9, loaded in the second case, is unknown again in
    // the third.
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    Known(8);
    // The count before the answer is also the index of the load the answer may start, which is why
    // it is passed to `Succeed` below.
    const size_t loads = notesLoader->Loads().size();
    const size_t before = modelEvents->Recorded().size();
    // Raised by hand instead of through `Answer`, because the events have to be counted twice from
    // the same starting point: before the notes come and after.
    AutoRefreshInput input;
    AutoRefreshOutput output;
    output.ChatRefresh = Session(5, {PolledUpdate(kPolledEnglish, c.messages)});
    autoRefresh->OnSucceed.Raise(*model, input, output);
    Drain();
    EXPECT_EQ(chat->GetMessages(kPolledEnglish.Id)->back().Id, c.messages.back().Id)
        << "cached before the notes come";
    const auto asked = notesLoader->Loads();
    if (!c.loaded) {
      EXPECT_EQ(asked.size(), loads);
    } else {
      // One load serves the whole answer. From authors 9, 8, 10, 9 the known 8 is left out and the
      // second 9 is dropped, which gives 9, 10 in order of first appearance.
      ASSERT_EQ(asked.size(), loads + 1);
      EXPECT_EQ(asked.back(), *c.loaded);
      EXPECT_EQ(modelEvents->Recorded().size(), before) << "the event waits for the notes";
      if (!c.loadFails) notesLoader->Succeed(loads);  // a failed load never calls back
      Drain();
    }
    const auto recorded = modelEvents->Recorded();
    EXPECT_EQ(std::vector<std::string>(recorded.begin() + static_cast<std::ptrdiff_t>(before),
                                       recorded.end()),
              c.events);
  }
}

TEST_F(ChatRefreshTest, OnlyPresentListsChangeAnythingAndAnEmptyDescriptorListIsStillNews) {
  // Here an update list is present but empty, so the descriptors event stands alone, without the
  // changed event.
  ChatRefreshOutput first = Session(5, {});
  first.RoomDescriptors = std::vector{PolledDescriptor(kPolledEnglish, 1)};
  EXPECT_THAT(Answer(first), ElementsAre(kChatDescriptorsChanged))
      << "an empty update list: no event";
  EXPECT_THAT(Answer(std::nullopt), IsEmpty());
  EXPECT_EQ(chat->SessionId(), 5) << "an answer without a chat part keeps the session";

  struct Case {
    const char* name;
    std::optional<std::vector<ChatRoomDescriptor>> descriptors;
    std::vector<std::string> events;
    std::vector<int64_t> revisions;  // of the English descriptors after the answer
  };
  // The cases build on each other, starting from the one English descriptor at revision 1. The
  // present but empty list raises the event and still removes nothing.
  const Case cases[] = {
      {"absent", std::nullopt, {}, {1}},
      {"present and empty", std::vector<ChatRoomDescriptor>{}, {kChatDescriptorsChanged}, {1}},
      {"one replaced, one added",
       std::vector{PolledDescriptor(kPolledEnglish, 2), PolledDescriptor(kPolledJoining, 1)},
       {kChatDescriptorsChanged},
       {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChatRefreshOutput part;
    // Has to repeat the session in use: another id would empty the descriptors before the list is
    // applied, and the revisions carried from case to case would be lost.
    part.SessionId = 5;
    part.RoomDescriptors = c.descriptors;
    EXPECT_EQ(Answer(part), c.events);
    std::vector<int64_t> revisions;
    // Descriptors are merged by room: the English one goes from revision 1 to 2 in its place and
    // the joining room's is added behind it, giving 2, 1.
    for (const auto& descriptor : chat->GetDescriptors(ChatRoomType::en_US)) {
      revisions.push_back(descriptor.StatusRevision);
    }
    EXPECT_EQ(revisions, c.revisions);
  }
}

// A room the long poll cached while it was being joined ends up cached once: the joined messages,
// read, then the polled ones the joined list does not hold, as they were.
TEST_F(ChatRefreshTest, JoiningARoomThePollAlreadyCachedKeepsItOnceWithEveryMessage) {
  Known(8);
  static_cast<void>(Answer(Session(5, {})));  // the first answer is behind
  chat->AddChangingRoomId(kPolledJoining);
  // The room is not cached yet, so this answer creates it with 5 and 6, both unread because the
  // first answer has already been.
  static_cast<void>(Answer(
      Session(5, {PolledUpdate(kPolledJoining, {PolledMessage(5, 8), PolledMessage(6, 8)})})));
  chat->AddRoom(kPolledJoining, {PolledMessage(4, 8), PolledMessage(5, 8)});
  const auto* joined = chat->GetMessages(kPolledJoining.Id);
  // Message 5 is in both lists and is kept once, as the joined, read copy. Message 6 exists in the
  // polled list alone and follows, still unread, hence the unread count of 1.
  EXPECT_EQ(PolledIds(joined), (std::vector<int64_t>{4, 5, 6}));
  EXPECT_EQ(chat->GetUnreadCount(kPolledJoining.Id), 1);
  EXPECT_FALSE(joined->back().IsRead);
  EXPECT_EQ(chat->GetLastMessage(kPolledJoining)->Id, 6);
}

TEST_F(ChatRefreshTest, BansAreStampedOnlyInBulkAndReadMarksReachOnlyCachedMessages) {
  time->Set(base::DateTime(2026, 5, 1, 12, 0, 0));
  BanRoomInfo ban;
  ban.Reason = "flood";
  ban.UserBanned = true;
  base::Dictionary<int64_t, BanRoomInfo> bans;
  bans.Set(kPolledEnglish.Id, ban);
  // The bulk update sets `AddedTime` from the time service; the single update further down keeps
  // the record's own value, here the default.
  chat->UpdateBanInfos(bans);
  EXPECT_EQ(chat->GetBanInfo(kPolledEnglish.Id)->AddedTime, base::DateTime(2026, 5, 1, 12, 0, 0));
  chat->UpdateBanInfo(kPolledMap.Id, ban);
  EXPECT_EQ(chat->GetBanInfo(kPolledMap.Id)->AddedTime, base::DateTime());
  // A room without a ban record gives null, so callers have to check before reading it.
  EXPECT_EQ(chat->GetBanInfo(kPolledJoining.Id), nullptr);
  // The flag is written as 1, and the times left at their defaults have no key in the text.
  EXPECT_EQ(json::ToJsonStr(*chat->GetBanInfo(kPolledMap.Id)), R"({"r":"flood","b":1})");

  Known(8);
  // Uses up the first answer with an empty one; otherwise the three messages below would arrive
  // read and there would be nothing to mark.
  static_cast<void>(Answer(Session(5, {})));
  static_cast<void>(
      Answer(Session(5, {PolledUpdate(kPolledEnglish, {PolledMessage(1, 8), PolledMessage(2, 8),
                                                       PolledMessage(3, 8)})})));
  chat->MarkMessageAsRead(kPolledEnglish.Id, 2);
  // Id 99 matches no message and changes nothing, so of three unread messages two remain after 2
  // was marked.
  chat->MarkMessageAsRead(kPolledEnglish.Id, 99);
  EXPECT_EQ(chat->GetUnreadCount(kPolledEnglish.Id), 2);
  chat->MarkAllMessagesAsRead(kPolledEnglish.Id);
  EXPECT_EQ(chat->GetUnreadCount(kPolledEnglish.Id), 0);
  // Marking in a room that is not cached has no effect and does not create the room: its last
  // message is still null afterwards.
  chat->MarkAllMessagesAsRead(kPolledJoining.Id);
  chat->MarkMessageAsRead(kPolledJoining.Id, 1);
  EXPECT_EQ(chat->GetUnreadCount(kPolledJoining.Id), 0) << "a room not cached";
  EXPECT_EQ(chat->GetLastMessage(kPolledJoining), nullptr);
}

}  // namespace
}  // namespace game
