# The units measured over 1.15 GB of compiler memory (scripts/build_report.sh --heavy):
# they compile in the heavy job pool.
set(GAMECLIENT_HEAVY_UNITS
    src/apps/headless_client/client.cc
    src/game/models/gameplay/user_game_data.cc
    tests/apps/scene_world_wire_test.cc
    tests/apps/stand_in_agreement_test.cc
    tests/game/models/login/apple/connect_to_apple_cmd_test.cc
    tests/game/models/login/login_e2e_account_test.cc
    tests/game/models/login/login_e2e_restart_test.cc
    tests/game/models/login/login_e2e_test.cc
    tests/game/models/login/sign_in_cmd_reply_test.cc
    tests/game/models/login/sign_in_cmd_request_test.cc
    tests/game/models/login/sign_in_cmd_test.cc
    tests/game/view_models/common/gameplay_refreshable_view_model_screens_test.cc
    tests/game/view_models/modules/loading/loading_scene_bundles_test.cc
    tests/game/view_models/modules/loading/loading_scene_first_entry_test.cc
    tests/game/view_models/modules/loading/loading_scene_test.cc
    tests/game/view_models/modules/notifications/game/game_notification_distributor_test.cc
    tests/game/view_models/modules/popups/map_event_popup_test.cc
    tests/game/view_models/modules/scenes/scene_navigations_test.cc
    tests/support/login_run_fixture.cc
    tests/support/login_run_fixture_road.cc
    tests/support/sign_in_fixture.cc
    tests/support/view_models/loading_scene_fixture.cc
)
