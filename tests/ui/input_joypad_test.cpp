// The joypad: its action layer (buttons, directions, dead zone and repeat), the fallback handler that
// turns its inputs into focus and presses without ever running a screen's primary action, and SDL's
// virtual controller driving the game through the whole chain.
#include "input_support.h"

#include "platform/ui/joypad.h"

#include <utility>
#include <vector>

using namespace korvane;
using namespace korvane::test;

namespace {

using Seen = std::vector<std::pair<PadInput, bool>>;

struct PadLayer : ::testing::Test {
    Joypad pad;
    Seen seen;
    void SetUp() override {
        QObject::connect(&pad, &Joypad::input, [this](PadInput which, bool repeat) { seen.emplace_back(which, repeat); });
    }
    Seen take() { return std::exchange(seen, {}); }
};

using PadPlay = InputTest;

Joypad* pad_of(Main* main) { return qobject_cast<Joypad*>(main->joypad.data()); }

}  // namespace

TEST_F(PadLayer, ButtonsActOncePerPress) {
    for (PadInput b : {PadInput::A, PadInput::B, PadInput::Start}) {
        pad.press(b, true, 0);
        pad.tick(5000);  // a held button never repeats
        pad.press(b, false, 5001);
        EXPECT_EQ(take(), (Seen {{b, false}}));
    }
}

TEST_F(PadLayer, HeldDirectionRepeatsAfterTheDelay) {
    pad.press(PadInput::Right, true, 1000);
    EXPECT_EQ(take(), (Seen {{PadInput::Right, false}}));
    pad.tick(1000 + Joypad::REPEAT_DELAY_MS - 1);
    EXPECT_TRUE(take().empty());
    pad.tick(1000 + Joypad::REPEAT_DELAY_MS);
    pad.tick(1000 + Joypad::REPEAT_DELAY_MS + Joypad::REPEAT_INTERVAL_MS - 1);
    pad.tick(1000 + Joypad::REPEAT_DELAY_MS + Joypad::REPEAT_INTERVAL_MS);
    EXPECT_EQ(take(), (Seen {{PadInput::Right, true}, {PadInput::Right, true}}));
    pad.tick(10000);  // a late poll gives one repeat, not a burst
    EXPECT_EQ(take().size(), 1u);
    pad.press(PadInput::Right, false, 10001);
    pad.tick(20000);
    EXPECT_TRUE(take().empty());
}

TEST_F(PadLayer, StickCountsPastTheDeadZoneOnItsMainAxis) {
    struct Case {
        int x, y;
        Seen expected;  // what this position adds, after the previous one
    };
    const Case cases[] = {
        {Joypad::DEAD_ZONE - 1, 0, {}},                      // inside the dead zone
        {Joypad::DEAD_ZONE, 0, {{PadInput::Right, false}}},  // out of it
        {Joypad::RELEASE_ZONE, 0, {}},                       // still held
        {Joypad::RELEASE_ZONE - 1, 0, {}},                   // let go
        {Joypad::RELEASE_ZONE + 100, 0, {}},                 // not far enough for a new press
        {20000, -25000, {{PadInput::Up, false}}},            // the larger axis wins
        {-30000, 2000, {{PadInput::Left, false}}},
        {0, 32767, {{PadInput::Down, false}}},
        {0, 0, {}},
    };
    for (const Case& c : cases) {
        pad.stick(c.x, c.y, 0);
        EXPECT_EQ(take(), c.expected) << c.x << ", " << c.y;
    }
}

TEST_F(PadLayer, DirectionalPadWinsOverTheStick) {
    pad.stick(30000, 0, 0);
    pad.press(PadInput::Up, true, 10);
    pad.press(PadInput::Left, true, 20);  // the latest one held counts
    pad.press(PadInput::Left, false, 30);
    pad.press(PadInput::Up, false, 40);  // back to the stick
    EXPECT_EQ(take(), (Seen {{PadInput::Right, false},
                             {PadInput::Up, false},
                             {PadInput::Left, false},
                             {PadInput::Up, false},
                             {PadInput::Right, false}}));
    pad.release_all(50);
    pad.tick(5000);
    EXPECT_TRUE(take().empty());
}

TEST_F(PadPlay, FirstPressOnlyPlacesTheFocusThenPresses) {
    begin();
    main->_on_pad(PadInput::A);  // no focus on the intro screen: never its quick run
    layout();
    EXPECT_EQ(main->current_screen, Screen::Intro);
    EXPECT_EQ(focus_name(), "daily");
    main->_on_pad(PadInput::Down);
    layout();
    EXPECT_EQ(focus_name(), "campaign");
    main->_on_pad(PadInput::Left);
    main->_on_pad(PadInput::Up);
    layout();
    EXPECT_EQ(focus_name(), "daily");
    main->_on_pad(PadInput::A);  // now it presses the focused control
    layout();
    ASSERT_EQ(main->current_screen, Screen::Round);
    EXPECT_EQ(main->session.run().mode, RunMode::Daily);

    // A new screen: the first press places the focus again, and answers nothing.
    EXPECT_EQ(focus_name(), "landing");
    main->_on_pad(PadInput::A);
    layout();
    EXPECT_FALSE(main->session.answered());
    EXPECT_NE(focus_name(), "landing");
}

TEST_F(PadPlay, RepeatsWithoutFocusPlaceNothing) {
    begin();
    main->_on_pad(PadInput::Down, true);
    main->_on_pad(PadInput::A, true);
    layout();
    EXPECT_EQ(focus_name(), "landing");
    main->_on_pad(PadInput::Right);
    main->_on_pad(PadInput::Right, true);
    layout();
    EXPECT_EQ(focus_name(), "settings");
}

TEST_F(PadPlay, RevealWaitsForAFocusedPress) {
    begin();
    key(Qt::Key_Return);
    ASSERT_EQ(main->current_screen, Screen::Round);
    answer_by_keys(true);
    main->_on_pad(PadInput::A);  // not the reveal's next round
    layout();
    EXPECT_EQ(main->current_screen, Screen::Reveal);
    EXPECT_EQ(main->session.run().index, 0);
}

TEST_F(PadPlay, StartPausesOnlyInARoundAndBackLeavesMenus) {
    begin();
    main->_on_pad(PadInput::Start);
    EXPECT_FALSE(main->paused);
    main->_on_pad(PadInput::B);  // nothing on the intro screen
    EXPECT_EQ(main->current_screen, Screen::Intro);

    key(Qt::Key_Return);
    ASSERT_EQ(main->current_screen, Screen::Round);
    main->_on_pad(PadInput::Start);
    layout();
    ASSERT_TRUE(main->paused);
    main->_on_pad(PadInput::Start, true);  // not a new press
    main->_on_pad(PadInput::Start);
    layout();
    EXPECT_FALSE(main->paused);

    // In the overlay: B from its settings state to its main state, then A on its buttons.
    main->_on_pad(PadInput::B);
    layout();
    ASSERT_TRUE(main->paused);
    main->_on_pad(PadInput::Down);
    main->_on_pad(PadInput::Down);
    layout();
    ASSERT_EQ(focus_name(), "settings");
    main->_on_pad(PadInput::A);
    layout();
    ASSERT_TRUE(main->pause_settings);
    main->_on_pad(PadInput::B);
    layout();
    EXPECT_FALSE(main->pause_settings);
    ASSERT_TRUE(main->paused);
    main->_on_pad(PadInput::A);  // places the focus on "Reprendre"
    layout();
    EXPECT_TRUE(main->paused);
    EXPECT_EQ(focus_name(), "resume");
    main->_on_pad(PadInput::A);
    layout();
    EXPECT_FALSE(main->paused);

    // Start from the confirm state closes the pause at once.
    main->_on_pad(PadInput::Start);
    main->pause_confirm = true;
    main->_build_pause();
    main->_on_pad(PadInput::Start);
    layout();
    EXPECT_FALSE(main->paused);
    EXPECT_EQ(main->current_screen, Screen::Round);

    main->_show_codex();
    layout();
    main->_on_pad(PadInput::B);
    layout();
    EXPECT_EQ(main->current_screen, Screen::Intro);
}

TEST_F(PadPlay, JoypadSignalsReachTheGame) {
    begin();
    Joypad* pad = pad_of(main);
    ASSERT_NE(pad, nullptr);
    pad->press(PadInput::Right, true, 0);
    pad->press(PadInput::Right, false, 10);
    layout();
    EXPECT_EQ(focus_name(), "daily");
    pad->stick(30000, 0, 20);
    pad->stick(0, 0, 30);
    layout();
    EXPECT_EQ(focus_name(), "settings");
    pad->press(PadInput::A, true, 40);
    layout();
    EXPECT_EQ(main->current_screen, Screen::Settings);
    pad->press(PadInput::B, true, 50);
    layout();
    EXPECT_EQ(main->current_screen, Screen::Intro);
}

TEST_F(PadPlay, VirtualControllerPlaysThroughSdl) {
    begin();
    Joypad* pad = pad_of(main);
    ASSERT_NE(pad, nullptr);
    if (!pad->running()) GTEST_SKIP() << "no game controller support here";
    if (!pad->attach_virtual()) GTEST_SKIP() << "no virtual controller here";
    qint64 t = 0;
    auto poll = [&] {
        pad->poll(t += 10);
        layout();
    };
    poll();
    EXPECT_EQ(pad->connected(), 1);

    auto tap = [&](PadInput which) {
        ASSERT_TRUE(pad->set_virtual(which, true));
        poll();
        ASSERT_TRUE(pad->set_virtual(which, false));
        poll();
    };
    tap(PadInput::A);
    EXPECT_EQ(main->current_screen, Screen::Intro);
    EXPECT_EQ(focus_name(), "daily");
    ASSERT_TRUE(pad->set_virtual_stick(0, 30000));
    poll();
    ASSERT_TRUE(pad->set_virtual_stick(0, 0));
    poll();
    EXPECT_EQ(focus_name(), "campaign");
    tap(PadInput::A);
    ASSERT_EQ(main->current_screen, Screen::Campaign);
    tap(PadInput::A);  // the campaign's act 1 is not started by a press without focus
    EXPECT_EQ(main->current_screen, Screen::Campaign);
    tap(PadInput::A);
    ASSERT_EQ(main->current_screen, Screen::Round);
    tap(PadInput::Start);
    EXPECT_TRUE(main->paused);
    tap(PadInput::Start);
    EXPECT_FALSE(main->paused);

    pad->detach_virtual();
    poll();
    EXPECT_EQ(pad->connected(), 0);
}
