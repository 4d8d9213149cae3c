# The units measured over 1.15 GB of compiler memory (scripts/build_report.sh --heavy):
# they compile in the heavy job pool.
set(GAMECLIENT_HEAVY_UNITS
    tests/game/models/login/login_e2e_account_test.cc
    tests/game/models/login/login_e2e_restart_test.cc
    tests/game/models/login/login_e2e_test.cc
    tests/support/login_run_fixture.cc
    tests/support/purchase_loopback_fixture.cc
    tests/support/view_models/loading_scene_fixture.cc
)
