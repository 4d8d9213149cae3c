# The units measured over 1.15 GB of compiler memory (scripts/build_report.sh --heavy):
# they compile in the heavy job pool.
set(GAMECLIENT_HEAVY_UNITS
    bench/model/inventory_ops_bed.cc
    bench/model/player_tick_bench.cc
    src/game/models/login/commands/sign_in_reply_settings.cc
    tests/game/models/gameplay/modules/ads/rewarded_video_test.cc
    tests/game/models/gameplay/modules/transports/transport_cmds_test.cc
    tests/game/models/gameplay/normalization/user_normalization_target_scenes_wrapper_test.cc
    tests/game/models/login/authenticate_cmd_chain_test.cc
    tests/game/models/login/authenticate_cmd_test.cc
    tests/game/models/login/sign_in_cmd_request_test.cc
    tests/game/models/login/sign_in_cmd_test.cc
    tests/game/models/payments/purchase_end_to_end_test.cc
    tests/game/view_models/modules/popups/map_event_popup_test.cc
)
