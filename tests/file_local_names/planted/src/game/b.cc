namespace game {
namespace {
int Helper() { return 2; }
using base::Clock;
using test::kOrigin;
}  // namespace
}  // namespace game
