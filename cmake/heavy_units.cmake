# The units measured over 1.15 GB of compiler memory (scripts/build_report.sh --heavy):
# they compile in the heavy job pool.
set(GAMECLIENT_HEAVY_UNITS
    tests/apps/scene_world_replay_test.cc
    tests/game/models/gameplay/normalization/user_normalization_target_scene_test.cc
    tests/game/models/gameplay/normalization/user_normalization_target_scenes_wrapper_test.cc
    tests/support/view_models/loading_scene_fixture.cc
)
