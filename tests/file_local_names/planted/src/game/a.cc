namespace game {
namespace {
int Helper() { return 1; }
}  // namespace
}  // namespace game
