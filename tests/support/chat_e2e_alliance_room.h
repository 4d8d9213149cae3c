#pragma once

// The player's alliance and its chat room as the chat's end-to-end tests reach them: the alliance
// created and waited for until the loader installs it, the room selected in the chat window, and
// the mission line read above its messages.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>

#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/commands/create_alliance_cmd.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/alliances/alliance_mission_announce_view_model.h"
#include "game/view_models/modules/chat/chat_form_view_model.h"
#include "game/view_models/modules/chat/chat_tab.h"
#include "game/view_models/modules/chat/chat_view_model.h"
#include "support/signed_in_assembly.h"

namespace game::test {

// Creates "Pinewatch", led by the player, and moves the clock until the loader has installed it
// (a failure when it did not within half a minute).
inline void CreateLoadedAlliance(SignedInAssembly& run) {
  auto create =
      std::make_shared<CreateAllianceCmd>("Pinewatch", "PNW", "Ours", "en", AllianceLogo{});
  create->SetRequiredMemberLevel(1).SetNewMembersEnabled(true);
  const auto created = run.Run(create);
  ASSERT_EQ(created.ok, 1) << created.code << " " << created.message;
  bool loaded = false;
  for (int step = 0; step < 30 && !loaded; ++step) {
    run.Advance(std::chrono::seconds(1));
    run.ReadPlayer([&](const SpUserWrapper& user) {
      loaded = dynamic_cast<const IGameplayModelReadonly&>(user.Model()).Alliance() != nullptr;
    });
  }
  ASSERT_TRUE(loaded) << "the loader installed no alliance";
}

// Selects the alliance room's tab; false when the room view did not show that room within the
// bound.
inline bool ShowsAllianceRoom(SignedInAssembly& run, ChatFormViewModel& form) {
  form.OnAllianceChatSelected();
  return run.RunFramesUntil([&] {
    return form.TabIndex.Value() == static_cast<int32_t>(ChatTab::Alliance) &&
           form.Chat->CurrentRoomType.Value() == static_cast<int32_t>(ChatRoomType::Alliance);
  });
}

// Whether the mission line shows, with its text and countdown.
inline bool MissionLineShown(const ChatViewModel& chat) {
  const AllianceMissionAnnounceViewModel& line = *chat.MissionAnnounce;
  return line.ShowAnnouncement.Value() && !line.MissionAnnounce.Value().value_or("").empty() &&
         !line.MissionTimer->Time.Value().value_or("").empty();
}

}  // namespace game::test
