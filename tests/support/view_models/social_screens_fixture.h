#pragma once

// GameplayViewModelTestApp for the alliance and faction screens: commands go to `factory` (user
// commands through a real queue, on the cluster ConnectCluster stores), static data to
// `statics`, failures to `errors`, popups to `popups`, input blocks to `blockUi`. The popup
// service is shut down with the fixture, ending the cycles of requests that hold navigations.

#include <memory>

#include "core/app/services.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/ui/block_ui_service.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/login/login_wrapper.h"
#include "game/models/network/network_cmd_factory.h"
#include "support/fake_error_classifier.h"
#include "support/recording_block_ui_service.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_window_service.h"

namespace game::test {

class SocialScreensFixture : public GameplayViewModelTestApp {
 protected:
  void TearDown() override {
    popups->Shutdown();
    GameplayViewModelTestApp::TearDown();
  }

  // The sign-in's cluster 1 with one segment, so that commands find their address.
  void ConnectCluster() {
    Edit([](CompositeModel& model) {
      DeviceAuthState& state = model.Login().Auth().GetOrCreateState();
      state.CurrentClusterId = 1;
      GameCluster cluster;
      cluster.Id = 1;
      cluster.SegmentAddresses = {"seg0.test"};
      state.ClusterIdToBlock.Set(1, ClusterBlock()).Cluster = cluster;
    });
  }

  // The top popup's navigation as `T`, or null.
  template <class T>
  std::shared_ptr<T> TopPopup() const {
    const auto current = popups->Current();
    return current ? std::dynamic_pointer_cast<T>(current->Navigation()) : nullptr;
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  std::shared_ptr<RecordingNetworkCmdFactory> factory =
      std::make_shared<RecordingNetworkCmdFactory>();
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errors =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();
  std::shared_ptr<core::test::RecordingBlockUiService> blockUi =
      std::make_shared<core::test::RecordingBlockUiService>();
  std::shared_ptr<core::test::RecordingWindowService> popups =
      std::make_shared<core::test::RecordingWindowService>(
          core::test::RecordingWindowService::Kind::Popup, mainThreadEvents);

 private:
  template <class T>
  using Slot = core::test::ScopedService<T>;
  Slot<INetworkCmdFactory> _factorySlot{factory};
  Slot<ServerSettingsService> _serverSettingsSlot{ServerSettingsService::Create()};
  Slot<IStaticDataService> _staticSlot{statics};
  Slot<core::ILogicCmdErrorService> _errorsSlot{errors};
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
  Slot<core::IBlockUiService> _blockSlot{blockUi};
  Slot<core::IPopupService> _popupSlot{popups};
  Slot<IUserLogicCmdQueue> _queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};
};

}  // namespace game::test
