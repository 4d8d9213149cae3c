namespace game {
namespace {
int Helper() { return 3; }
}  // namespace
}  // namespace game
