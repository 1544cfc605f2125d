// Input handling and the camera step on a constructed application object, fed with
// synthetic SDL events; no window or GL context is involved.
#include "app/CApp.h"
#include "app/GameSettings.h"
#include "testbed/SdlEvents.h"

#include <gtest/gtest.h>

namespace {

class CAppEvents : public testing::Test {
protected:
    CAppEvents()
        : app(settings::windowWidth, settings::windowHeight, settings::zombies, settings::cityColumns,
              settings::cityRows)
    {
        app.running = true;
        app.eyeY = 50;
    }

    void Send(SDL_Event e) { app.OnEvent(&e); }
    void Press(SDLKey key) { Send(KeyEvent(SDL_KEYDOWN, key)); }
    void Release(SDLKey key) { Send(KeyEvent(SDL_KEYUP, key)); }

    CApp app;
};

// Pressing RIGHT and then LEFT leaves scrollDirection at 2 (LEFT), and one ScrollCamera step moves
// the eye and the target together by -0.5 on x. Releasing RIGHT, which is not the arrow in force,
// still sets scrollDirection to 0, so the next step leaves eyeX where it was.
TEST_F(CAppEvents, TheLastArrowPressedWinsAndAnyReleaseStops)
{
    Press(SDLK_RIGHT);
    Press(SDLK_LEFT);
    EXPECT_EQ(app.scrollDirection, 2);
    app.ScrollCamera();
    EXPECT_FLOAT_EQ(app.eyeX, -0.5f);
    EXPECT_FLOAT_EQ(app.centerX, -0.5f);

    Release(SDLK_RIGHT);
    EXPECT_EQ(app.scrollDirection, 0);
    app.ScrollCamera();
    EXPECT_FLOAT_EQ(app.eyeX, -0.5f);
}

TEST_F(CAppEvents, EachArrowMovesEyeAndTargetTogetherWithoutBounds)
{
    // Each arrow adds 0.5 per step along one axis, and nothing clamps it. For UP, 200 steps take
    // eyeZ from 10 to -90 and centerZ from 0 to -100. eyeY must stay at 50 throughout.
    const struct { SDLKey key; float dx; float dz; } moves[] = {
        {SDLK_RIGHT, 0.5f, 0}, {SDLK_LEFT, -0.5f, 0}, {SDLK_UP, 0, -0.5f}, {SDLK_DOWN, 0, 0.5f}};
    for (const auto& move : moves) {
        app.eyeX = app.centerX = 0;
        app.eyeZ = 10;
        app.centerZ = 0;
        Press(move.key);
        for (int frame = 0; frame < 200; ++frame)
            app.ScrollCamera();
        EXPECT_FLOAT_EQ(app.eyeX, 200 * move.dx);
        EXPECT_FLOAT_EQ(app.centerX, 200 * move.dx);
        EXPECT_FLOAT_EQ(app.eyeZ, 10 + 200 * move.dz);
        EXPECT_FLOAT_EQ(app.centerZ, 200 * move.dz);
        Release(move.key);
    }
    EXPECT_FLOAT_EQ(app.eyeY, 50);
}

TEST_F(CAppEvents, WheelZoomStopsAtItsSinglePrecisionLimits)
{
    // At eyeY 50 the camera is already at its farthest, so a wheel-down notch is refused.
    // Forty-two wheel-up notches come down to about 20.6, an average of 0.7 per notch, and a
    // forty-third is refused. Forty-two wheel-down notches then land on exactly 50.0f.
    Send(ButtonDown(SDL_BUTTON_WHEELDOWN));
    EXPECT_EQ(app.eyeY, 50.0f);

    for (int notch = 0; notch < 42; ++notch)
        Send(ButtonDown(SDL_BUTTON_WHEELUP));
    EXPECT_NEAR(app.eyeY, 20.6f, 1e-4);
    const float closest = app.eyeY;
    Send(ButtonDown(SDL_BUTTON_WHEELUP));
    EXPECT_EQ(app.eyeY, closest);

    for (int notch = 0; notch < 42; ++notch)
        Send(ButtonDown(SDL_BUTTON_WHEELDOWN));
    EXPECT_EQ(app.eyeY, 50.0f);
    EXPECT_FLOAT_EQ(app.centerY, 0);
}

TEST_F(CAppEvents, KeyOneTogglesTheBuildings)
{
    // buld is global, so its value is read first and the test holds whichever state earlier tests
    // left it in. Only key-down toggles it; key-up leaves it alone.
    const char before = buld;
    Press(SDLK_1);
    EXPECT_EQ(buld, before ^ 1);
    Release(SDLK_1);
    EXPECT_EQ(buld, before ^ 1);
    Press(SDLK_1);
    EXPECT_EQ(buld, before);
}

TEST_F(CAppEvents, EscapeEndsTheGameOnReleaseOnly)
{
    Press(SDLK_ESCAPE);
    EXPECT_TRUE(app.running);
    Release(SDLK_ESCAPE);
    EXPECT_FALSE(app.running);
}

TEST_F(CAppEvents, WindowCloseEndsTheGame)
{
    // A bare SDL_QUIT event with no other fields set must be enough to clear running.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_FALSE(app.running);
}

// With an animation running the click must not reach the pick pass: there is no GL
// context here, so a pick would not come back with the tile name unchanged.
TEST_F(CAppEvents, ClickDuringAnAnimationIsIgnored)
{
    // With pickedName nonzero, the click must be ignored: both the name and the pick start time
    // are checked unchanged.
    app.pickedName = 313;
    const int clickTime = PickStartTime();
    Send(ButtonDown(SDL_BUTTON_LEFT, 500, 400));
    EXPECT_EQ(app.pickedName, 313);
    EXPECT_EQ(PickStartTime(), clickTime);
}

TEST_F(CAppEvents, OtherEventsChangeNothing)
{
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    Send(motion);
    Send(ButtonDown(SDL_BUTTON_RIGHT));
    // This is a mouse-button-up event built through KeyEvent; only its type matters here. The
    // expectations below need pickedName to stay 0, so a right click does not pick.
    Send(KeyEvent(SDL_MOUSEBUTTONUP, SDLK_UNKNOWN));
    Press(SDLK_a);
    EXPECT_TRUE(app.running);
    EXPECT_EQ(app.scrollDirection, 0);
    EXPECT_EQ(app.eyeY, 50.0f);
    EXPECT_EQ(app.pickedName, 0);
}

TEST(NearestHit, SmallestUnsignedDepthWinsAndTheEarlierRecordKeepsATie)
{
    // Each record is a name count, a minimum depth, a maximum depth and one name. The minimum
    // depths compare unsigned, so 0x90000000 loses to 0x10000000. Records two and four tie at
    // 0x10000000, and the earlier one, 22, wins. With a count of 1, only 11 is seen. From the
    // third record on, 0x80000000 loses to 0x10000000, giving 44.
    const GLuint records[] = {
        1, 0x90000000u, 0x90000000u, 11,
        1, 0x10000000u, 0x20000000u, 22,
        1, 0x80000000u, 0x80000000u, 33,
        1, 0x10000000u, 0x10000000u, 44,
    };
    EXPECT_EQ(CApp::NearestHitName(records, 4), 22u);
    EXPECT_EQ(CApp::NearestHitName(records, 1), 11u);
    EXPECT_EQ(CApp::NearestHitName(records + 8, 2), 44u);
}

} // namespace
