// The chat window's frames over a long history. The player is in three rooms: the regional room
// joined with `history` messages (the chat model keeps a joined room whole until its next append),
// the map room and the alliance room holding 50 each. 300 authors, all with cached notes; a third
// of them in 40 alliances whose notes are cached, a tenth with last week's rating places. The chat
// form is open on its regional tab over the light view-model application (its composite model,
// chat model, notes caches, event queue, refresh queue, view queues and fake main thread), and
// every row is enabled as its item view would enable it.
//
// BM_ChatWindowFrameLongHistory: the regional room at 5,000. Timed: one long-poll answer with one
// message in the map room, applied through the chat model's hook under the edit guard, then the
// frame (event dispatch, refresh pass: the room view, its three lists, the announce line and the
// rows' rating places; the to-view dispatch). The window refreshes all three lists on every chat
// change, so the long list pays for a message that arrives in another room.
// BM_ChatWindowFrame50: the regional room at 50 and the message each frame in the shown room
// itself (the shown list slides by one).
// BM_ChatRowAppend (baseline): one row appended to a room list of the same world
// (CollectionSetterExtensions::Add of one ChatItemViewModel state: the row made and filled with
// its sender's note, emblem, time text and rating places), enabled, and the frame that refreshes
// its places and dispatches its notices.
//
// Checked once before timing: after one frame the map list holds the newest 50 messages with the
// new one last; rows at the start, middle and end of the regional list show the texts, senders'
// names and local times a freshly filled list shows; every list's UnreadMessageCount equals the
// model's GetUnreadCount.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/alliances/alliance_member_rank_id.h"
#include "game/models/gameplay/modules/alliances/alliance_game_data.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/alliance_notes.h"
#include "game/models/gameplay/modules/alliances/rating_place.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_notes_loader.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_refresh.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/modules/rating/rating_settings.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/chat/chat_form_view_model.h"
#include "game/view_models/modules/chat/chat_item_view_model.h"
#include "game/view_models/modules/chat/chat_messages_view_model.h"
#include "game/view_models/modules/chat/chat_tab.h"
#include "game/view_models/modules/chat/chat_view_model.h"
#include "support/darn_censor.h"
#include "support/player_world.h"
#include "support/recording_user_notes_loader.h"
#include "support/scoped_service.h"
#include "support/view_models/recording_window_service.h"
#include "support/view_models/social_screens_fixture.h"

namespace {

using namespace game;

constexpr int32_t kRoomMessages = 50;  // the map and alliance rooms, and the short regional room
constexpr int32_t kLongHistory = 5000;
constexpr int32_t kAuthors = 300;
constexpr int32_t kAlliances = 40;
constexpr int64_t kFirstAuthor = 1000;
constexpr int64_t kFirstAlliance = 500;
constexpr int64_t kPlayerAlliance = 77;
constexpr int64_t kSession = 1;
const RoomId kMapRoom{1, ChatRoomType::Map};
const RoomId kRegionalRoom{11, ChatRoomType::en_US};
const RoomId kAllianceRoom{21, ChatRoomType::Alliance};

class ChatWindowBed final : public test::SocialScreensFixture {
 public:
  void TestBody() override {}

  // Empty when the window stands as described; else what it lacks.
  std::string Start(int32_t history) {
    SetUp();
    auto ratings = std::make_shared<RatingSettings>();
    ratings->Enabled = true;
    core::PullRequired<ServerSettingsService>()->Put(ratings);
    auto data = test::NewPlayerWorldData();
    data->ChatData = std::make_shared<UserChatData>();
    data->ChatData->AvailableRooms = {kMapRoom, kRegionalRoom, kAllianceRoom};
    data->AllianceData = std::make_shared<UserAllianceData>();
    data->AllianceData->AllianceId = kPlayerAlliance;
    data->AllianceData->RankId = AllianceMemberRankId::Member;
    SignIn(data);
    ConnectCluster();
    Edit([&](CompositeModel& model) {
      Notes(model);
      // The session's first answer, before any room is held.
      Answer(model, {});
      model.Chat().AddRoom(kMapRoom, Messages(kRoomMessages));
      model.Chat().AddRoom(kRegionalRoom, Messages(history));
      model.Chat().AddRoom(kAllianceRoom, Messages(kRoomMessages));
      model.Chat().SaveCurrentRoomId(kRegionalRoom);
      model.SetAlliance(SpAllianceWrapper::Create(model, kPlayerAlliance, "Oak", 0,
                                                  std::make_shared<AllianceGameData>(), false));
    });
    Frame();
    form = std::make_shared<ChatFormViewModel>();
    form->Enable();
    Frame();
    EnableRows();
    Frame();
    if (form->TabIndex.Value() != static_cast<int32_t>(ChatTab::Regional)) {
      return "the form is not on its regional tab";
    }
    if (form->Chat->ChatMessages.Count() != 3) return "the window does not hold three lists";
    if (!List(kRegionalRoom) || List(kRegionalRoom)->Messages.Count() != history) {
      return "the regional list does not hold the whole history";
    }
    return {};
  }

  void Stop() {
    if (append) append->Disable();
    append.reset();
    if (form) form->Disable();
    Frame();
    form.reset();
    forms->Shutdown();
    TearDown();
  }

  // One long-poll answer with one new message in `room`, through the chat model's hook.
  void Arrive(const RoomId& room) {
    Edit([&](CompositeModel& model) {
      ChatRoomUpdate update;
      update.Id = room.Id;
      update.Type = room.Type;
      update.Messages.push_back(Message(nextMessage++));
      Answer(model, {update});
    });
  }

  // The list of `room` in the window, or null.
  std::shared_ptr<ChatMessagesViewModel> List(const RoomId& room) const {
    for (const auto& [id, list] : form->Chat->ChatMessages) {
      if (id == room.Id) return list;
    }
    return nullptr;
  }

  // Empty when the lists show the model as a fresh fill does; else what differs.
  std::string Check(int64_t newest) {
    const auto map = List(kMapRoom);
    const auto regional = List(kRegionalRoom);
    if (!map || map->Messages.Count() != kRoomMessages) return "the map list is not 50 long";
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    const ChatWrapperReadonly& chat = guard.Model()->Chat();
    const std::deque<ChatMessage>* held = chat.GetMessages(kMapRoom.Id);
    if (!held || held->size() != static_cast<size_t>(kRoomMessages) || held->back().Id != newest ||
        map->Messages.At(kRoomMessages - 1)->MessageId() != newest ||
        map->Messages.At(0)->MessageId() != held->front().Id) {
      return "the map list does not end with the new message";
    }
    for (const auto& [id, list] : form->Chat->ChatMessages) {
      if (list->UnreadMessageCount.Value() != chat.GetUnreadCount(id)) {
        return "a list's unread count is not the model's";
      }
    }
    auto fresh = std::make_shared<ChatMessagesViewModel>();
    fresh->Set(guard,
               ChatMessagesData{
                   .RoomId = kRegionalRoom, .DisableByDefault = false, .OnMessageSelect = {}});
    const int32_t count = regional->Messages.Count();
    if (fresh->Messages.Count() != count) return "the regional list's length differs";
    for (const int32_t i : {0, count / 2, count - 1}) {
      const auto& shown = *regional->Messages.At(i);
      const auto& filled = *fresh->Messages.At(i);
      if (shown.Text.Value() != filled.Text.Value() || shown.Name.Value() != filled.Name.Value() ||
          shown.Time.Value() != filled.Time.Value() || shown.Name.Value().value_or("").empty() ||
          shown.Name.Value() == "user") {
        return "regional row " + std::to_string(i) + " differs from a fresh fill";
      }
    }
    return {};
  }

  // A list of the window's kind for the append baseline, enabled with no rows.
  void StartAppendList() {
    if (append) append->Disable();
    append = std::make_shared<ChatMessagesViewModel>();
    append->Enable();
    Frame();
  }

  // One row appended to the baseline's list, its state as the window's lists make it, enabled as
  // its view would; the frame after it is the caller's.
  void AppendRow(const ChatMessage& message) {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    const std::vector<ChatItemState> states{{.Message = &message,
                                             .RoomId = kRegionalRoom,
                                             .MessageTime = message.Time,
                                             .IsAllianceRoom = false,
                                             .OnSelect = {},
                                             .OnMarkAsRead = {}}};
    const core::GuardRef<IGameplayModelReadonly> model(guard);
    core::CollectionSetterExtensions::Add(append->Messages, model, states);
    append->Messages.At(append->Messages.Count() - 1)->Enable();
  }

  // The regional room's messages. The append baseline answers no poll, so they stay put.
  const std::deque<ChatMessage>& RegionalMessages() {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    return *guard.Model()->Chat().GetMessages(kRegionalRoom.Id);
  }

  void EnableRows() {
    for (const auto& [id, list] : form->Chat->ChatMessages) {
      for (int32_t i = 0; i < list->Messages.Count(); ++i) {
        if (!list->Messages.At(i)->Enabled()) list->Messages.At(i)->Enable();
      }
    }
  }

  using test::SocialScreensFixture::Frame;

  std::shared_ptr<ChatFormViewModel> form;
  std::shared_ptr<ChatMessagesViewModel> append;
  int64_t nextMessage = 1;

 private:
  void Notes(CompositeModel& model) {
    const base::DateTime lastWeek = clock->UtcNow() - base::TimeSpan::FromSeconds(2 * 86400);
    for (int32_t k = 0; k < kAlliances; ++k) {
      auto alliance = std::make_shared<AllianceNote>();
      alliance->Id = kFirstAlliance + k;
      alliance->Name = "Alliance " + std::to_string(k);
      alliance->ShortName = "A" + std::to_string(k);
      alliance->Logo = std::make_shared<AllianceLogo>();
      alliance->Logo->LogoType = k % 7;
      model.AllianceNotes().Update(alliance);
    }
    for (int32_t k = 0; k < kAuthors; ++k) {
      auto note = std::make_shared<UserNote>();
      note->Id = kFirstAuthor + k;
      note->Name = "Author " + std::to_string(k);
      note->Level = 10 + k % 20;
      if (k % 3 == 0) note->AllianceId = kFirstAlliance + (k / 3) % kAlliances;
      if (k % 10 == 0) {
        note->RatingPlaces.Set(static_cast<int64_t>(RatingType::UserWood),
                               {RatingPlace{lastWeek, 1 + k % 3}});
      }
      model.UserNotes().Update(note);
    }
  }

  void Answer(CompositeModel& model, std::vector<ChatRoomUpdate> updates) {
    AutoRefreshInput input;
    AutoRefreshOutput output;
    output.ChatRefresh.emplace();
    output.ChatRefresh->SessionId = kSession;
    output.ChatRefresh->RoomUpdates = std::move(updates);
    model.Chat().OnAutoRefreshSucceed(model, input, output);
  }

  ChatMessage Message(int64_t id) const {
    ChatMessage message;
    message.Id = id;
    message.Time = clock->UtcNow() + base::TimeSpan::FromSeconds(id);
    message.UserId = kFirstAuthor + (id * 7) % kAuthors;
    message.UserName = "user";
    message.Text = "a fine good day at the lake, message " + std::to_string(id);
    return message;
  }
  std::vector<ChatMessage> Messages(int32_t count) {
    std::vector<ChatMessage> messages;
    messages.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) messages.push_back(Message(nextMessage++));
    return messages;
  }

  core::test::ScopedService<IProfanityFilterService> _censorSlot{
      std::make_shared<test::DarnCensor>()};
  core::test::ScopedService<IUserNotesLoader> _notesLoaderSlot{
      std::make_shared<test::RecordingUserNotesLoader>()};
  std::shared_ptr<core::test::RecordingWindowService> forms =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Form, mainThreadEvents);
  core::test::ScopedService<core::IFormService> _formsSlot{forms};
};

// One message a frame in `room` of a window whose regional room holds `history`.
void RunWindowFrames(benchmark::State& state, int32_t history, const RoomId& room) {
  ChatWindowBed bed;
  if (const std::string failed = bed.Start(history); !failed.empty()) {
    state.SkipWithError(failed.c_str());
    bed.Stop();
    return;
  }
  // Once before timing: a message in the map room, then the lists against the model.
  const int64_t newest = bed.nextMessage;
  bed.Arrive(kMapRoom);
  bed.Frame();
  if (const std::string failed = bed.Check(newest); !failed.empty()) {
    state.SkipWithError(failed.c_str());
    bed.Stop();
    return;
  }
  for (auto _ : state) {
    bed.Arrive(room);
    bed.Frame();
  }
  state.SetItemsProcessed(state.iterations());
  bed.Stop();
}

void BM_ChatWindowFrameLongHistory(benchmark::State& state) {
  RunWindowFrames(state, kLongHistory, kMapRoom);
}
BENCHMARK(BM_ChatWindowFrameLongHistory)->Unit(benchmark::kMicrosecond);

void BM_ChatWindowFrame50(benchmark::State& state) {
  RunWindowFrames(state, kRoomMessages, kRegionalRoom);
}
BENCHMARK(BM_ChatWindowFrame50)->Unit(benchmark::kMicrosecond);

void BM_ChatRowAppend(benchmark::State& state) {
  ChatWindowBed bed;
  if (const std::string failed = bed.Start(kLongHistory); !failed.empty()) {
    state.SkipWithError(failed.c_str());
    bed.Stop();
    return;
  }
  // The regional history as the rows' messages, each with its own sender.
  const std::deque<ChatMessage>& messages = bed.RegionalMessages();
  bed.StartAppendList();
  bed.AppendRow(messages.front());
  bed.Frame();
  const auto& row = *bed.append->Messages.At(0);
  if (row.MessageId() != messages.front().Id || row.Name.Value().value_or("").empty() ||
      row.Time.Value().value_or("").empty()) {
    state.SkipWithError("the appended row is not filled");
    bed.Stop();
    return;
  }
  size_t next = 1;
  for (auto _ : state) {
    if (next == messages.size()) {
      // A fresh list once the history is used up, outside the time.
      state.PauseTiming();
      bed.StartAppendList();
      next = 0;
      state.ResumeTiming();
    }
    bed.AppendRow(messages[next++]);
    bed.Frame();
  }
  state.SetItemsProcessed(state.iterations());
  bed.Stop();
}
BENCHMARK(BM_ChatRowAppend)->Unit(benchmark::kMicrosecond);

}  // namespace
