// The chat's part of a long-poll answer at scale. BM_ChatLongPollReply: OnAutoRefreshSucceed of
// an answer with 20 room updates of 50 messages each (40-character texts, a fifth of them with a
// filtered word; authors from 300 users, 290 of them in the notes cache) into 20 rooms holding 50
// messages each, so every room is trimmed back to 50. Its baseline censors the same 1,000 texts
// with the profanity filter alone: the merge, the read marks, the trimming and the unknown
// authors' lookup should add little to it. The notes load of the unknown authors is started and
// never answered (a query in flight); the model's events go to a recording queue, delivered
// between iterations.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/models/common/profanity/profanity_filter_service.h"
#include "game/models/gameplay/auto_refresh.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_notes_loader.h"
#include "game/models/gameplay/modules/chat/chat_refresh.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "platform/text/text_services.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_event_queue.h"
#include "support/recording_text_resources_service.h"
#include "support/scoped_service.h"

namespace {

constexpr int32_t kChatBenchRooms = 20;
constexpr int32_t kChatBenchMessages = 50;  // per room, held and brought
constexpr int32_t kChatBenchAuthors = 300;
constexpr int32_t kChatBenchKnownAuthors = 290;
constexpr int64_t kChatBenchFirstAuthor = 1000;

// Loads nothing: the query stays in flight.
class ChatBenchNotesLoader final : public game::IUserNotesLoader {
 public:
  void LoadUserNotes(std::vector<int64_t> userIds, std::function<void()>) override {
    ++loads;
    lastIds = std::move(userIds);
  }
  int32_t loads = 0;
  std::vector<int64_t> lastIds;
};

// A 40-character text; every fifth holds the filtered word.
std::string ChatBenchText(int32_t index) {
  std::string text = index % 5 == 0 ? "what a darn good day " : "what a fine good day ";
  text += std::to_string(100000 + index);
  text.resize(40, 'x');
  return text;
}

std::vector<game::ChatRoomUpdate> ChatBenchUpdates(int64_t firstMessageId) {
  std::vector<game::ChatRoomUpdate> updates;
  int64_t id = firstMessageId;
  for (int32_t room = 0; room < kChatBenchRooms; ++room) {
    game::ChatRoomUpdate update;
    update.Id = 100 + room;
    update.Type = game::ChatRoomType::en_US;
    for (int32_t k = 0; k < kChatBenchMessages; ++k, ++id) {
      game::ChatMessage message;
      message.Id = id;
      message.UserId = kChatBenchFirstAuthor + (id * 7) % kChatBenchAuthors;
      message.UserName = "user";
      message.Text = ChatBenchText(static_cast<int32_t>(id));
      update.Messages.push_back(std::move(message));
    }
    updates.push_back(std::move(update));
  }
  return updates;
}

struct ChatBenchBed {
  ChatBenchBed() {
    resources->Set("ProfanityWords", R"(["darn"])");
    filter->Initialize();
    std::vector<std::shared_ptr<game::UserNote>> known;
    for (int32_t k = 0; k < kChatBenchKnownAuthors; ++k) {
      auto note = std::make_shared<game::UserNote>();
      note->Id = kChatBenchFirstAuthor + k;
      known.push_back(note);
    }
    model.userNotes->Update(known);
    // The rooms as the first answer of the session makes them.
    Answer(ChatBenchUpdates(1));
    events->Deliver();
  }
  ~ChatBenchBed() {
    chat->Dispose();
    filter->Uninitialize();
  }
  ChatBenchBed(const ChatBenchBed&) = delete;
  ChatBenchBed& operator=(const ChatBenchBed&) = delete;

  void Answer(std::vector<game::ChatRoomUpdate> updates) {
    game::AutoRefreshInput input;
    game::AutoRefreshOutput output;
    output.ChatRefresh.emplace();
    output.ChatRefresh->SessionId = 1;
    output.ChatRefresh->RoomUpdates = std::move(updates);
    chat->OnAutoRefreshSucceed(model, input, output);
  }
  void Answer(game::AutoRefreshOutput& output) {
    game::AutoRefreshInput input;
    chat->OnAutoRefreshSucceed(model, input, output);
  }

  std::shared_ptr<plugins::test::RecordingTextResourcesService> resources =
      std::make_shared<plugins::test::RecordingTextResourcesService>();
  core::test::ScopedService<plugins::ITextResourcesService> resourcesSlot{resources};
  std::shared_ptr<game::ProfanityFilterService> filter =
      std::make_shared<game::ProfanityFilterService>(
          std::make_shared<platform::text::IcuTextServices>("en-US"));
  core::test::ScopedService<game::IProfanityFilterService> filterSlot{filter};
  std::shared_ptr<ChatBenchNotesLoader> loader = std::make_shared<ChatBenchNotesLoader>();
  core::test::ScopedService<game::IUserNotesLoader> loaderSlot{loader};
  std::shared_ptr<core::test::RecordingEventQueue<game::IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<game::IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<game::IGameplayModelReadonly>> eventsSlot{events};
  game::test::FakeGameplayModel model;
  std::shared_ptr<game::ChatWrapper> chat = std::make_shared<game::ChatWrapper>(model);
};

void BM_ChatLongPollReply(benchmark::State& state) {
  ChatBenchBed bed;
  game::AutoRefreshOutput output;
  output.ChatRefresh.emplace();
  output.ChatRefresh->SessionId = 1;
  output.ChatRefresh->RoomUpdates = ChatBenchUpdates(1 + kChatBenchRooms * kChatBenchMessages);
  bed.Answer(output);
  // Once before timing: every room trimmed to the brought messages, censored, unread, and the
  // unknown authors asked for once an answer.
  const auto* room = bed.chat->GetMessages(100);
  const bool trimmed = room && static_cast<int32_t>(room->size()) == kChatBenchMessages &&
                       room->front().Id == 1 + kChatBenchRooms * kChatBenchMessages;
  const bool censored = room && room->size() > 4 && (*room)[4].Text.find("****") == 7;
  if (!trimmed || !censored || bed.chat->GetUnreadCount(100) != kChatBenchMessages ||
      bed.loader->loads != 2 ||
      static_cast<int32_t>(bed.loader->lastIds.size()) !=
          kChatBenchAuthors - kChatBenchKnownAuthors) {
    state.SkipWithError("the answer was not merged as expected");
    return;
  }
  for (auto _ : state) {
    bed.Answer(output);
    state.PauseTiming();
    bed.events->Deliver();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ChatLongPollReply);

void BM_ChatLongPollReplyBaseline(benchmark::State& state) {
  ChatBenchBed bed;
  const std::vector<game::ChatRoomUpdate> updates =
      ChatBenchUpdates(1 + kChatBenchRooms * kChatBenchMessages);
  // The room's fifth message (id 1,005) holds the filtered word.
  if (bed.filter->Censor(updates.front().Messages[4].Text, u'*', 0).find("****") ==
      std::string::npos) {
    state.SkipWithError("the filter censors nothing");
    return;
  }
  for (auto _ : state) {
    for (const game::ChatRoomUpdate& update : updates) {
      for (const game::ChatMessage& message : update.Messages) {
        benchmark::DoNotOptimize(bed.filter->Censor(message.Text, u'*', 0));
      }
    }
  }
}
BENCHMARK(BM_ChatLongPollReplyBaseline);

}  // namespace
