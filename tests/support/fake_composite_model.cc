#include "support/fake_composite_model.h"

#include <memory>
#include <optional>
#include <utility>

namespace game::test {

FakeAuthWrapper::~FakeAuthWrapper() = default;

std::shared_ptr<const GameCluster> FakeAuthWrapper::GetCluster(int32_t id) const {
  auto it = clusters.find(id);
  return it == clusters.end() ? nullptr : std::make_shared<const GameCluster>(it->second);
}

void FakeAuthWrapper::SetState(std::optional<DeviceAuthState> state) { _state = std::move(state); }

FakeLoginWrapper::~FakeLoginWrapper() = default;

FakeCompositeModel::FakeCompositeModel(CallLog& log) : FakeGameplayModel(log) {}
FakeCompositeModel::~FakeCompositeModel() = default;

FakeCompositeModelService::FakeCompositeModelService(CallLog& log) {
  SetModel(std::make_shared<FakeCompositeModel>(log));
}
FakeCompositeModelService::~FakeCompositeModelService() = default;

}  // namespace game::test
