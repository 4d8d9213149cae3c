#include "game/models/gameplay/composite_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "base/exceptions.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/modules/alliances/alliance_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/location_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/moving_user_note_wrapper.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/map/tracked_map_wrapper.h"
#include "game/models/gameplay/modules/rating/rating_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/login/login_wrapper.h"
#include "support/fake_gameplay_model.h"
#include "support/fake_main_thread.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using test::CallLog;

// The player's model as a stand-in that notes its lifecycle.
class NotingUser final : public SpUserWrapper {
 public:
  // The data's revision is the only thing MakeUser varies; the user id is fixed at 1. The log is
  // held by reference and belongs to the fixture.
  NotingUser(IGameplayModel& model, CallLog& log, std::shared_ptr<UserGameData> data)
      : SpUserWrapper(model, 1, std::move(data)), _log(log) {}

  void OnCreated() override { _log.push_back("User.OnCreated"); }
  void SetRequest(UserRequestDto<>&, const UserChanges&) override {}
  void ChangesSent(const UserChangesDto&, const std::optional<UserChangesResponseDto>&) override {}
  ResponseKind ProcessResponse(UserResponseDto<>&) override { return ResponseKind::Partial; }
  void ProcessError(const UserRequestDto<>&, const std::exception_ptr&) override {}

 protected:
  void OnPause() override { _log.push_back("User.Pause"); }
  void OnResume() override { _log.push_back("User.Resume"); }
  // The note is written before the base class releases its state, so the log shows where disposal
  // begins.
  void ReleaseManaged() override {
    _log.push_back("User.Dispose");
    SpUserWrapper::ReleaseManaged();
  }

 private:
  CallLog& _log;
};

// Notes pause and disposal but has no hook for resume, so a missing "Alliance.Resume" in a log
// says nothing about whether the alliance was resumed.
class NotingAlliance final : public test::FakeSpAllianceWrapper {
 public:
  NotingAlliance(IGameplayModel& model, CallLog& log, int64_t id)
      : FakeSpAllianceWrapper(model, log, id), _log(log) {}

 protected:
  void OnPause() override { _log.push_back("Alliance.Pause"); }
  void ReleaseManaged() override { _log.push_back("Alliance.Dispose"); }

 private:
  CallLog& _log;
};

class CompositeModelTest : public ::testing::Test {
 protected:
  // The body runs after all members are built, so the event queue and the main thread are already
  // registered when Initialize runs.
  CompositeModelTest() { model->Initialize(); }

  // The user is tied to the fixture's model but not yet set on it; that takes a call to SetUser,
  // which also runs OnCreated.
  std::shared_ptr<NotingUser> MakeUser(int64_t revision = 0) {
    auto data = std::make_shared<UserGameData>();
    data->Revision = revision;
    return std::make_shared<NotingUser>(*model, log, data);
  }

  std::shared_ptr<core::test::RecordingEventQueue<IGameplayModelReadonly>> events =
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>();
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{events};
  // The login part loads the device's authentication state on the main thread.
  core::test::ScopedService<core::IMainThread> mainThread{
      std::make_shared<core::test::FakeMainThread>()};
  std::shared_ptr<CompositeModel> model = std::make_shared<CompositeModel>();
  CallLog log;
};

TEST_F(CompositeModelTest, BeforeSignInThereIsNoUserAndTheWalksSkipIt) {
  // Absence shows in two ways: User() throws, so callers ask HasUser() first, while Alliance() and
  // a lookup of an unknown note return null.
  EXPECT_FALSE(model->HasUser());
  EXPECT_THROW(model->User(), base::InvalidOperationException);
  EXPECT_EQ(model->CalcHash(), 0);
  EXPECT_EQ(model->Alliance(), nullptr);
  EXPECT_EQ(model->AllianceNotes().Get(3), nullptr);
  EXPECT_FALSE(model->Login().Auth().GetCurrentClusterId());
  model->Pause();
  model->Resume();
  model->Uninitialize();
  EXPECT_TRUE(log.empty());
}

TEST_F(CompositeModelTest, WalksTakeTheUserThenTheAllianceThenTheParts) {
  model->SetUser(MakeUser());
  model->SetAlliance(std::make_shared<NotingAlliance>(*model, log, 9));
  // Drops the "User.OnCreated" entry that SetUser caused, so that only the walks are compared.
  log.clear();
  model->Pause();
  model->Resume();
  EXPECT_EQ(log, (CallLog{"User.Pause", "Alliance.Pause", "User.Resume"}));
  log.clear();
  model->Uninitialize();
  EXPECT_EQ(log, (CallLog{"User.Dispose", "Alliance.Dispose"}));
  // After teardown the user and the alliance are merely absent, but asking for a part throws. A
  // caller can therefore test for an alliance at that point, though not touch the map or the
  // login.
  EXPECT_FALSE(model->HasUser());
  EXPECT_EQ(model->Alliance(), nullptr);
  EXPECT_THROW(model->TrackedMap(), base::InvalidOperationException);
  EXPECT_THROW(model->Login(), base::InvalidOperationException);
}

TEST_F(CompositeModelTest, TheReadOnlyViewHandsOutTheWritablePartsReadOnly) {
  IGameplayModel& gameplay = *model;
  const IGameplayModelReadonly& view = *model;
  // decltype looks only at the declared return type and calls nothing, so these checks cost
  // nothing at run time. An accessor that leaked a writable type through the read-only view would
  // stop the build.
  static_assert(std::is_same_v<decltype(view.UserNotes()), const IUserNoteWrapperReadonly&>);
  static_assert(
      std::is_same_v<decltype(view.AllianceNotes()), const IAllianceNoteWrapperReadonly&>);
  static_assert(
      std::is_same_v<decltype(view.LocationNotes()), const ILocationNoteWrapperReadonly&>);
  static_assert(
      std::is_same_v<decltype(view.MovingUserNotes()), const IMovingUserNoteWrapperReadonly&>);
  static_assert(std::is_same_v<decltype(view.TrackedMap()), const TrackedMapWrapperReadonly&>);
  static_assert(std::is_same_v<decltype(view.Chat()), const ChatWrapperReadonly&>);
  static_assert(std::is_same_v<decltype(view.Rating()), const RatingWrapperReadonly&>);
  static_assert(std::is_same_v<decltype(gameplay.UserNotes()), IUserNoteWrapper&>);
  static_assert(std::is_same_v<decltype(gameplay.AllianceNotes()), IAllianceNoteWrapper&>);
  static_assert(std::is_same_v<decltype(gameplay.LocationNotes()), ILocationNoteWrapper&>);
  static_assert(std::is_same_v<decltype(gameplay.MovingUserNotes()), IMovingUserNoteWrapper&>);
  static_assert(std::is_same_v<decltype(gameplay.TrackedMap()), TrackedMapWrapper&>);
  static_assert(std::is_same_v<decltype(gameplay.Chat()), ChatWrapper&>);
  static_assert(std::is_same_v<decltype(gameplay.Rating()), RatingWrapper&>);

  // Equal addresses show that both faces lead to one object and not to a copy that could fall
  // behind.
  EXPECT_EQ(&view.MovingUserNotes(), &gameplay.MovingUserNotes());
  EXPECT_EQ(&view.TrackedMap(), &gameplay.TrackedMap());
  EXPECT_EQ(&view.Chat(), &gameplay.Chat());

  // What the writable faces store, the read-only ones read.
  auto user = std::make_shared<UserNote>();
  user->Id = 42;
  // The note is stored by pointer, and the check on Get(42) below expects that very object, not an
  // equal one.
  gameplay.UserNotes().Update(std::vector{user});
  auto alliance = std::make_shared<AllianceNote>();
  alliance->Id = 3;
  gameplay.AllianceNotes().Update(std::vector{alliance});
  auto location = std::make_shared<LocationNote>();
  location->Id = 5;
  gameplay.LocationNotes().Update(std::vector{location});
  // An update with an empty argument is enough to make this period's top list non-null.
  gameplay.Rating().UpdateJuniors(RatingPeriod::ThisWeek, {});
  EXPECT_EQ(view.UserNotes().Get(42), user);
  EXPECT_EQ(view.AllianceNotes().Get(3), alliance);
  EXPECT_EQ(view.LocationNotes().Get(5), location);
  // Id 42 was given to a user note only. Finding it here would mean that the kinds of notes share
  // one table.
  EXPECT_EQ(view.LocationNotes().Get(42), nullptr);
  EXPECT_NE(view.Rating().GetTopJuniors(RatingPeriod::ThisWeek), nullptr);

  model->Uninitialize();
  // `view` and `gameplay` still refer to a living model; only its parts are gone, so the accessors
  // throw instead of handing out dead references.
  EXPECT_THROW(view.UserNotes(), base::InvalidOperationException);
  EXPECT_THROW(view.MovingUserNotes(), base::InvalidOperationException);
  EXPECT_THROW(view.Chat(), base::InvalidOperationException);
  EXPECT_THROW(gameplay.Rating(), base::InvalidOperationException);
}

TEST_F(CompositeModelTest, SettingTheUserRunsItsCreationHookAndAlwaysRaisesTheEvent) {
  // There is no user before or after this call, so no hook runs, yet the event is raised. That is
  // the first of the two events expected below.
  model->SetUser(nullptr);
  EXPECT_TRUE(log.empty());
  auto user = MakeUser();
  model->SetUser(user);
  EXPECT_EQ(&model->User(), user.get());
  EXPECT_EQ(log, CallLog{"User.OnCreated"});
  EXPECT_EQ(events->Recorded(), (std::vector<std::string>{
                                    "CompositeModel.UserWrapperChanged(IGameplayModelReadonly)",
                                    "CompositeModel.UserWrapperChanged(IGameplayModelReadonly)"}));
}

TEST_F(CompositeModelTest, ReplacedUserOrAllianceIsDisposedUnlessItIsTheSameObject) {
  auto first = MakeUser();
  model->SetUser(first);
  // Setting the current user again must not dispose it, or the model would be left holding a dead
  // object.
  model->SetUser(first);
  EXPECT_FALSE(first->IsDisposed());
  model->SetUser(MakeUser());
  EXPECT_TRUE(first->IsDisposed());

  auto alliance = std::make_shared<NotingAlliance>(*model, log, 1);
  model->SetAlliance(alliance);
  log.clear();
  // Null clears the alliance: the old one is disposed and the event is raised as for a real
  // replacement.
  model->SetAlliance(nullptr);
  EXPECT_TRUE(alliance->IsDisposed());
  EXPECT_EQ(log, CallLog{"Alliance.Dispose"});
  // Only the last event is compared, because the user changes above queued events of their own.
  EXPECT_EQ(events->Recorded().back(),
            "CompositeModel.AllianceWrapperChanged(IGameplayModelReadonly)");
}

TEST_F(CompositeModelTest, HashCombinesTheUserAndTheAlliance) {
  auto alliance = std::make_shared<NotingAlliance>(*model, log, 1);
  // The fake's revision serves as its hash. With no user the combined hash is this number
  // unchanged, not multiplied or mixed with a zero.
  alliance->revision = 77;
  model->SetAlliance(alliance);
  EXPECT_EQ(model->CalcHash(), 77);  // only the alliance

  auto user = MakeUser(5);
  model->SetUser(user);
  // Unsigned, so that the multiplication below wraps around on overflow; in a signed type that
  // would be undefined behaviour.
  const auto userHash = static_cast<uint32_t>(user->CalcHash());
  // With a user hash of 0 the formula would give 77, the same as for the alliance alone, and the
  // last check would prove nothing.
  ASSERT_NE(userHash, 0u);
  // Multiplication binds tighter than ^, so the user's hash is scaled first and then mixed with
  // the alliance's. Were the user's hash 5, the result would be 1985 ^ 77 = 1932.
  EXPECT_EQ(model->CalcHash(), static_cast<int32_t>(userHash * 397u ^ 77u));
}

// The service has no model before Initialize or after Uninitialize, so Model() can be null and
// callers have to allow for that.
TEST(CompositeModelServiceTest, InitializationBuildsTheModelAndUninitializationDropsIt) {
  core::test::ScopedService<core::IMainThread> mainThread{
      std::make_shared<core::test::FakeMainThread>()};
  auto service = std::make_shared<CompositeModelService>();
  EXPECT_EQ(service->Model(), nullptr);
  service->Initialize();
  ASSERT_NE(service->Model(), nullptr);
  EXPECT_NO_THROW(service->Model()->Login());
  {
    // The cast picks the login face of the service, whose guard gives read-only access. The
    // enclosing block ends the guard before Uninitialize drops the model.
    auto guard = static_cast<core::IGuardService<ILoginModelReadonly>&>(*service).Read();
    EXPECT_FALSE(guard.Model()->Login().Auth().GetCurrentClusterId());
  }
  service->Uninitialize();
  EXPECT_EQ(service->Model(), nullptr);
}

// A local store over a record it can neither read nor move aside.
class UnreadableStorage final : public core::IDynamicSettingsStorage {
 public:
  std::shared_ptr<const void> ReadRaw(const core::SettingType& type) override {
    // The message carries the type's full name, which lets the test tell which record stopped the
    // start.
    throw base::IOException("The stored record /data/" + std::string(type.FullName) +
                            " cannot be read: move it away or delete it");
  }
  // Saving reports success, so a failed start can only come from the read.
  bool SaveRaw(const core::SettingType&, std::shared_ptr<const void>) override { return true; }
};

TEST(CompositeModelStartTest, AStartStoppedByAStoredRecordNamesItAtEveryLaterUse) {
  core::test::ScopedService<core::IMainThread> mainThread{
      std::make_shared<core::test::FakeMainThread>()};
  // Has to be registered before Initialize, which is where the login part reads its records and
  // meets the exception.
  core::test::ScopedService<IDynamicLocalSettingsService> local{
      std::make_shared<DynamicLocalSettingsService>(std::make_shared<UnreadableStorage>())};
  auto model = std::make_shared<CompositeModel>();
  EXPECT_THROW(model->Initialize(), base::IOException);
  try {
    // Unlike a model that merely has no user, one whose start failed must refuse the walk.
    model->Pause();
    ADD_FAILURE() << "a model without its parts paused";
  } catch (const base::InvalidOperationException& e) {
    // The original text is kept and appended to the general one. Whoever sees only this later
    // exception still learns which record to move or delete.
    EXPECT_EQ(std::string(e.what()),
              "The model is not initialized: The stored record "
              "/data/Game.Models.Login.Modules.Auth.Data.ClientData cannot be read: move it "
              "away or delete it");
  }
}

}  // namespace
}  // namespace game
