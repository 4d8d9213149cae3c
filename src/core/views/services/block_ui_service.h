#pragma once

// Shows and hides the one input blocker on the block-UI layer, made from its template on the
// first block. Steps are queued on the main-thread events ("BlockUI", "UnblockUI"); a first
// UnblockUi before any block is ArgumentException "UI is not blocked" inside its step. At
// uninitialization the blocker is destroyed (the layers live across restarts).

#include <string>

#include "base/task.h"
#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "core/models/ui/block_ui_service.h"
#include "core/views/layer.h"
#include "core/views/services/resource_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace core {

class BlockUiService final : public Service, public IBlockUiService {
 public:
  explicit BlockUiService(std::string prefabPath) : _prefabPath(std::move(prefabPath)) {}

  void BlockUi() override;
  void UnblockUi() override;

 protected:
  void GetServices(Services& services) override;
  base::Task OnUninitialize() override;

 private:
  void Enqueue(const char* tag, void (BlockUiService::*step)());
  void StartBlock();
  void StartUnblock();
  std::shared_ptr<platform::engine::GameObject> Create();

  const std::string _prefabPath;
  Dep<IMainThreadEvents> _mainThreadEvents;
  Dep<ResourceManager> _resources;
  Dep<ILayerService> _layers;
  platform::engine::ObjectRef<platform::engine::GameObject> _state;
  bool _created = false;  // a blocker was made (it may have been destroyed since)
  bool _uninitialized = false;
};

}  // namespace core
