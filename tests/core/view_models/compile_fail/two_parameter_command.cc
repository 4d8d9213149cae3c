// A command method takes no or one parameter; listing one with two must not compile.

#include <cstdint>

#include "core/view_models/simple_view_model.h"

namespace {

class MoveViewModel final : public core::RootSimpleViewModel {
 public:
  VIEW_MODEL(MoveViewModel, core::RootSimpleViewModel, VM_COMMAND(Move))

 private:
  void Move(int32_t x, int32_t y) { (void)(x + y); }
};

}  // namespace

int main() { return static_cast<int>(MoveViewModel::StaticDescription().Commands.size()); }
