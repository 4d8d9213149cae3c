#include "support/fake_gameplay_model.h"

#include <memory>

namespace game::test {

RecordingNormalizer::~RecordingNormalizer() = default;
RecordingSpUserWrapper::~RecordingSpUserWrapper() = default;
FakeAllianceNotes::~FakeAllianceNotes() = default;
FakeSpAllianceWrapper::~FakeSpAllianceWrapper() = default;

FakeGameplayModel::FakeGameplayModel() : user(*this, ownLog) {}
FakeGameplayModel::FakeGameplayModel(CallLog& log) : user(*this, log) {}
FakeGameplayModel::~FakeGameplayModel() = default;

FakeAuthWrapper::~FakeAuthWrapper() = default;
FakeLoginWrapper::~FakeLoginWrapper() = default;

FakeCompositeModel::FakeCompositeModel(CallLog& log) : FakeGameplayModel(log) {}
FakeCompositeModel::~FakeCompositeModel() = default;

FakeCompositeModelService::FakeCompositeModelService(CallLog& log) {
  SetModel(std::make_shared<FakeCompositeModel>(log));
}
FakeCompositeModelService::~FakeCompositeModelService() = default;

}  // namespace game::test
