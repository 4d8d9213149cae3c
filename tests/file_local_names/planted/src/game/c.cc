namespace game {
namespace {
constexpr int kOrigin = 0;
using base::Clock;
class Journal {};
}  // namespace
}  // namespace game
