#pragma once

// SectorViewModelFixture for screens that send game or user commands: the current cluster set
// (commands go to it), every network command made by `factory` (inert unless the test answers
// through `factory->answerWith`), command failures recorded by `errors`.

#include <memory>

#include "support/fake_error_classifier.h"
#include "support/recording_logic_cmd_error_service.h"
#include "support/recording_network_cmd_factory.h"
#include "support/scoped_service.h"
#include "support/view_models/sector_view_model_fixture.h"

namespace game::test {

class SectorCmdFixture : public SectorViewModelFixture {
 protected:
  // The sector fixture's start, then the current cluster, then a frame.
  void SetUp() override;

  std::shared_ptr<RecordingNetworkCmdFactory> factory =
      std::make_shared<RecordingNetworkCmdFactory>();
  std::shared_ptr<core::test::RecordingLogicCmdErrorService> errors =
      std::make_shared<core::test::RecordingLogicCmdErrorService>();

 private:
  core::test::ScopedService<INetworkCmdFactory> _factorySlot{factory};
  core::test::ScopedService<core::ILogicCmdErrorService> _errorsSlot{errors};
  core::test::ScopedService<core::IErrorClassifier> _classifierSlot{
      std::make_shared<core::test::FakeErrorClassifier>()};
};

}  // namespace game::test
