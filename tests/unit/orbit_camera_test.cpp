// Orbit camera rules.
#include <gtest/gtest.h>

#include <cmath>

#include "app/skyvane_state.h"
#include "render/frame_step.h"
#include "render/orbit_camera.h"

namespace {

// The monitor size used for cursor positions and edge tests throughout. Its centre, (640, 360), is
// where both cursor offsets are zero.
const UINT Width = 1280;
const UINT Height = 720;
// pi / 4, the eye angle the held-eyes test expects at a display edge.
const double QuarterPi = 0.7853981633974483;

// One monitor of Width x Height at the origin.
const std::vector<DisplayMonitor> OneMonitor = {{{0, 0, static_cast<LONG>(Width), static_cast<LONG>(Height)}, true}};

CameraFrameInput FrameAt(LONG x, LONG y, DWORD frameTime = 20)
{
    // Fills in the cursor, the frame time in milliseconds, the one-monitor list and false for the
    // last member. The worked numbers below assume the 20 ms default.
    return {{x, y}, frameTime, OneMonitor, false};
}

CameraFrameInput MidScreen()
{
    return FrameAt(Width / 2, Height / 2);
}

// Sets border rotation, cursor rotation and wheel zoom; the settings test below shows that any one
// of them on makes the step rebuild Position.
AppSettings Rules(bool border, bool cursor, bool zoom)
{
    AppSettings settings;
    settings.BorderRotate = border;
    settings.CursorRotate = cursor;
    settings.WhelZoom = zoom;
    return settings;
}

SceneDescriptor Limits(float angleLower, float angleHigher, float radiusMin, float radiusMax)
{
    SceneDescriptor limits;
    limits.AngleLower = angleLower;
    limits.AngleHigher = angleHigher;
    limits.RadiusMin = radiusMin;
    limits.RadiusMax = radiusMax;
    return limits;
}

// Wide enough that no case here runs into them unless it means to.
SceneDescriptor OpenLimits()
{
    return Limits(-1.5f, 1.5f, 0.1f, 1000.0f);
}

OrbitCamera CameraAt(float radius, float azimuth, float elevation)
{
    OrbitCamera camera;
    camera.Radius = radius;
    camera.Azimuth = azimuth;
    camera.Elevation = elevation;
    // Tests then check that a step rebuilt the position by comparing it with ExpectedEye, or that
    // it did not by comparing it with this value.
    camera.Position = D3DXVECTOR3(1.0f, 2.0f, 3.0f);  // deliberately not where the angles put it
    return camera;
}

// The eye point worked out from the angles independently of the code under test.
D3DXVECTOR3 ExpectedEye(double radius, double a, double b)
{
    // Azimuth turns around the y axis from +x toward +z, and elevation lifts toward +y. So a = 0,
    // b = 0 gives (radius, 0, 0), and a = pi / 2, b = 0 gives (0, 0, radius).
    return D3DXVECTOR3(static_cast<float>(std::cos(a) * radius * std::cos(b)),
                       static_cast<float>(std::sin(b) * radius),
                       static_cast<float>(std::sin(a) * radius * std::cos(b)));
}

void ExpectNearVector(const D3DXVECTOR3& expected, const D3DXVECTOR3& got, double tolerance, const char* what)
{
    EXPECT_NEAR(expected.x, got.x, tolerance) << what;
    EXPECT_NEAR(expected.y, got.y, tolerance) << what;
    EXPECT_NEAR(expected.z, got.z, tolerance) << what;
}

void ExpectNearMatrix(const D3DXMATRIX& expected, const D3DXMATRIX& got, double tolerance, const char* what)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(expected(row, column), got(row, column), tolerance)
                << what << " element (" << row << ", " << column << ")";
}

TEST(OrbitCamera, LeftBorderSpeedBuildsUpToTheCapAtTwentyMillisecondFrames)
{
    // Each frame: +20 * 0.00017 while below 0.04, turn by 20 * speed / 134, then -20 * 0.000047.
    const struct {
        int Frame;
        double Speed;
        double Azimuth;
    } expected[] = {
        {1, 0.00246, 1.0005075},  {2, 0.00492, 1.0013821},  {16, 0.03936, 1.0521793}, {17, 0.04182, 1.0585614},
        {18, 0.04088, 1.0648032}, {19, 0.03994, 1.0709047}, {20, 0.04240, 1.0773734},
    };
    // Frame 1 adds 0.0034, turns by 20 * 0.0034 / 134 = 0.0005075 and decays to 0.00246, so the
    // speed gains 0.00246 a frame up to 0.03936 at frame 16. Frame 17 is still below the cap and
    // adds again (0.04276, then 0.04182). Frames 18 and 19 only decay, and frame 20 is below the
    // cap again, so the speed keeps swinging around 0.04 within the bounds checked further down.
    OrbitCamera camera = CameraAt(17.0f, 1.0f, 0.34f);
    const AppSettings rules = Rules(true, false, false);
    int frame = 0;
    for (const auto& e : expected) {
        while (frame < e.Frame) {
            // The cursor sits on the left edge at mid-height, so only the left speed should move.
            camera = StepOrbitCamera(camera, FrameAt(0, Height / 2), rules, OpenLimits());
            ++frame;
        }
        EXPECT_NEAR(e.Speed, camera.BorderSpeedLeft, 1e-6) << "speed after frame " << e.Frame;
        EXPECT_NEAR(e.Azimuth, camera.Azimuth, 2e-6) << "azimuth after frame " << e.Frame;
    }
    for (; frame < 200; ++frame) {
        camera = StepOrbitCamera(camera, FrameAt(0, Height / 2), rules, OpenLimits());
        ASSERT_GT(camera.BorderSpeedLeft, 0.0385f) << "frame " << frame + 1;
        ASSERT_LT(camera.BorderSpeedLeft, 0.0435f) << "frame " << frame + 1;
    }
    EXPECT_EQ(0.0f, camera.BorderSpeedRight);
    EXPECT_EQ(0.0f, camera.BorderSpeedUp);
    EXPECT_EQ(0.0f, camera.BorderSpeedDown);
}

TEST(OrbitCamera, BorderTurnRunsOutAfterTheCursorLeaves)
{
    const struct {
        int FramesAtEdge;
        int FramesStillTurning;
        double FinalSpeed;  // the last decay leaves it slightly below 0, unclamped
    } cases[] = {{1, 3, -0.00036}, {17, 45, -0.00048}, {20, 46, -0.00084}, {62, 43, -0.0001}};
    const AppSettings rules = Rules(true, false, false);
    // After the cursor leaves the edge, each frame turns by the remaining speed and then takes
    // 0.00094 off it, stopping once the speed is no longer positive. So 0.00246 turns for three
    // frames (0.00152, 0.00058, -0.00036), and the 0.04182 left after 17 edge frames lasts 45
    // frames and ends at -0.00048.
    for (const auto& c : cases) {
        OrbitCamera camera = CameraAt(17.0f, 1.0f, 0.34f);
        for (int i = 0; i < c.FramesAtEdge; ++i)
            camera = StepOrbitCamera(camera, FrameAt(0, Height / 2), rules, OpenLimits());
        int turning = 0;
        for (int i = 0; i < 100; ++i) {
            const float before = camera.Azimuth;
            camera = StepOrbitCamera(camera, MidScreen(), rules, OpenLimits());
            if (camera.Azimuth != before)
                ++turning;
        }
        EXPECT_EQ(c.FramesStillTurning, turning) << c.FramesAtEdge << " frames at the edge";
        EXPECT_NEAR(c.FinalSpeed, camera.BorderSpeedLeft, 1e-6) << c.FramesAtEdge << " frames at the edge";
    }
}

TEST(OrbitCamera, EachBorderTurnsItsOwnAngleItsOwnWay)
{
    const struct {
        const char* Edge;
        POINT Cursor;
        double AzimuthChange;
        double ElevationChange;
    } cases[] = {
        {"left", {0, 360}, 20 * 0.0034 / 134, 0},
        {"right", {1279, 360}, -20 * 0.0034 / 134, 0},
        {"top", {640, 0}, 0, 20 * 0.0034 / 134},
        {"bottom", {640, 719}, 0, -20 * 0.0034 / 134},
        {"top left corner", {0, 0}, 20 * 0.0034 / 134, 20 * 0.0034 / 134},
        {"bottom right corner", {1279, 719}, -20 * 0.0034 / 134, -20 * 0.0034 / 134},
    };
    // From rest, one frame adds 0.0034 before turning, so each edge turns by 20 * 0.0034 / 134.
    // Left and top raise their angle, right and bottom lower it, and a corner turns both.
    for (const auto& c : cases) {
        const OrbitCamera camera = StepOrbitCamera(CameraAt(17.0f, 1.0f, 0.34f), FrameAt(c.Cursor.x, c.Cursor.y),
                                                   Rules(true, false, false), OpenLimits());
        EXPECT_NEAR(1.0 + c.AzimuthChange, camera.Azimuth, 1e-6) << c.Edge;
        EXPECT_NEAR(0.34 + c.ElevationChange, camera.Elevation, 1e-6) << c.Edge;
    }
}

TEST(OrbitCamera, BorderTestsCompareSignedCursorCoordinates)
{
    const struct {
        const char* Name;
        POINT Cursor;
        bool Left, Right, Up, Down;
    } cases[] = {
        {"x = width - 3", {1277, 360}, false, false, false, false},
        {"x = width - 2", {1278, 360}, false, true, false, false},
        {"x = 2", {2, 360}, true, false, false, false},
        {"x = 3", {3, 360}, false, false, false, false},
        {"monitor to the left", {-5, 360}, true, false, false, false},
        {"far left monitor", {-2000, 360}, true, false, false, false},
        {"monitor to the right", {1500, 360}, false, true, false, false},
        {"y = height - 3", {640, 717}, false, false, false, false},
        {"y = height - 2", {640, 718}, false, false, false, true},
        {"monitor above", {640, -1}, false, false, true, false},
    };
    // The edges are two pixels deep: x <= 2 and x >= width - 2 turn, as do y >= height - 2 and y
    // at 0 or above. Cursors on a monitor to the left or above have negative coordinates and still
    // count as past the edge, and x = 1500 counts as past the right.
    for (const auto& c : cases) {
        const OrbitCamera camera = StepOrbitCamera(CameraAt(17.0f, 1.0f, 0.34f), FrameAt(c.Cursor.x, c.Cursor.y),
                                                   Rules(true, false, false), OpenLimits());
        EXPECT_EQ(c.Left, camera.BorderSpeedLeft > 0.0f) << c.Name;
        EXPECT_EQ(c.Right, camera.BorderSpeedRight > 0.0f) << c.Name;
        EXPECT_EQ(c.Up, camera.BorderSpeedUp > 0.0f) << c.Name;
        EXPECT_EQ(c.Down, camera.BorderSpeedDown > 0.0f) << c.Name;
    }
}

TEST(OrbitCamera, BorderSpeedCapIsTestedBeforeTheIncrease)
{
    // The side cap is the 32-bit 0.04, the vertical cap the 64-bit 0.03.
    const struct {
        const char* Name;
        POINT Cursor;
        float OrbitCamera::*Speed;
        float Start;
        DWORD FrameTime;
        double After;
    } cases[] = {
        {"left just below the cap", {0, 360}, &OrbitCamera::BorderSpeedLeft, 0.0399f, 20, 0.0399 + 0.0034 - 0.00094},
        {"left at the cap", {0, 360}, &OrbitCamera::BorderSpeedLeft, 0.04f, 20, 0.04 - 0.00094},
        {"right at the cap", {1279, 360}, &OrbitCamera::BorderSpeedRight, 0.04f, 20, 0.04 - 0.00094},
        {"top at the 32-bit 0.03, below the 64-bit one", {640, 0}, &OrbitCamera::BorderSpeedUp, 0.03f, 20,
         0.03 + 0.0034 - 0.00094},
        {"bottom just above the cap", {640, 719}, &OrbitCamera::BorderSpeedDown, 0.0301f, 20, 0.0301 - 0.00094},
        {"a one-second frame passes the cap", {0, 360}, &OrbitCamera::BorderSpeedLeft, 0.039f, 1000,
         0.039 + 0.17 - 0.047},
    };
    // The cap only decides whether this frame adds. A speed just below it still gets the full
    // 0.0034 and ends above the cap, while one at the cap only decays. A 1000 ms frame adds 0.17
    // and takes off 0.047, ending at 0.206, far past 0.04.
    for (const auto& c : cases) {
        OrbitCamera camera = CameraAt(17.0f, 1.0f, 0.34f);
        // The pointer to member lets one table drive each of the four speed fields.
        camera.*c.Speed = c.Start;
        camera = StepOrbitCamera(camera, FrameAt(c.Cursor.x, c.Cursor.y, c.FrameTime), Rules(true, false, false),
                                 OpenLimits());
        EXPECT_NEAR(c.After, camera.*c.Speed, 2e-7) << c.Name;
    }
}

TEST(OrbitCamera, NegativeSpeedTurnsNothing)
{
    OrbitCamera camera = CameraAt(17.0f, 1.0f, 0.34f);
    camera.BorderSpeedLeft = -0.0005f;
    camera.BorderSpeedUp = -0.0003f;
    // Negative speeds left over from a decay turn nothing, and with the cursor mid-screen no edge
    // adds to them, so both angles stay exactly as they were.
    camera = StepOrbitCamera(camera, MidScreen(), Rules(true, false, false), OpenLimits());
    EXPECT_EQ(1.0f, camera.Azimuth);
    EXPECT_EQ(0.34f, camera.Elevation);
}

TEST(OrbitCamera, AzimuthSnapsToTheOtherEndOfTheTurn)
{
    const struct {
        float Before;
        float After;
    } cases[] = {{6.30f, 0.0f},       {7.5f, 0.0f},  {-0.01f, 6.2831855f}, {-3.0f, 6.2831855f},
                 {6.2831855f, 6.2831855f}, {0.0f, 0.0f}, {3.0f, 3.0f}};
    // Out-of-range azimuths are not wrapped by 2 pi but set to the far end. Anything above the
    // float 2 pi becomes 0 and anything below 0 becomes 6.2831855, so 7.5 gives 0, not about
    // 1.2168. The ends themselves are kept.
    for (const auto& c : cases) {
        const OrbitCamera camera =
            StepOrbitCamera(CameraAt(17.0f, c.Before, 0.34f), MidScreen(), Rules(true, false, false), OpenLimits());
        EXPECT_EQ(c.After, camera.Azimuth) << "azimuth " << c.Before;
    }
}

TEST(OrbitCamera, LimitsHoldElevationAndRadiusAndTheLowerLimitWins)
{
    const struct {
        const char* Name;
        SceneDescriptor Limits;
        float Elevation, Radius;
        float ExpectedElevation, ExpectedRadius;
    } cases[] = {
        {"inside", Limits(0.1f, 1.33f, 0.1f, 100.0f), 0.34f, 17.0f, 0.34f, 17.0f},
        {"above the upper limits", Limits(0.1f, 1.33f, 0.1f, 100.0f), 1.5f, 150.0f, 1.33f, 100.0f},
        {"below the lower limits", Limits(0.1f, 1.33f, 0.1f, 100.0f), -0.2f, 0.05f, 0.1f, 0.1f},
        {"crossed, between them", Limits(0.5f, 0.4f, 20.0f, 10.0f), 0.45f, 15.0f, 0.5f, 20.0f},
        {"crossed, below both", Limits(0.5f, 0.4f, 20.0f, 10.0f), 0.3f, 5.0f, 0.5f, 20.0f},
        {"crossed, above both", Limits(0.5f, 0.4f, 20.0f, 10.0f), 0.9f, 30.0f, 0.5f, 20.0f},
    };
    // Elevation is held between AngleLower and AngleHigher, and radius between RadiusMin and
    // RadiusMax. In each crossed case the result is the lower limit, as if the upper clamp ran
    // first (0.9 becomes 0.4, then 0.5). Position is then rebuilt from the held values.
    for (const auto& c : cases) {
        const OrbitCamera camera = StepOrbitCamera(CameraAt(c.Radius, 1.0f, c.Elevation), MidScreen(),
                                                   Rules(true, false, false), c.Limits);
        EXPECT_EQ(c.ExpectedElevation, camera.Elevation) << c.Name;
        EXPECT_EQ(c.ExpectedRadius, camera.Radius) << c.Name;
        ExpectNearVector(ExpectedEye(c.ExpectedRadius, 1.0, c.ExpectedElevation), camera.Position, 1e-4, c.Name);
    }
}

TEST(OrbitCamera, WheelZoomRadiusIsKeptWithinTheLimits)
{
    // The mouse pass has already changed the radius; one notch at 20 ms is 0.048.
    const struct {
        float ZoomedRadius;
        float Radius;
    } cases[] = {{16.952f, 16.952f}, {0.052f, 0.1f}, {-0.5f, 0.1f}, {100.048f, 100.0f}};
    // A radius of 0.052, and even a negative one, is raised to 0.1, and 100.048 is cut to 100.
    // Position is then rebuilt at that distance from the origin.
    for (const auto& c : cases) {
        const OrbitCamera camera = StepOrbitCamera(CameraAt(c.ZoomedRadius, 1.0f, 0.34f), MidScreen(),
                                                   Rules(false, false, true), Limits(0.1f, 1.33f, 0.1f, 100.0f));
        EXPECT_EQ(c.Radius, camera.Radius) << "zoomed to " << c.ZoomedRadius;
        EXPECT_NEAR(c.Radius, D3DXVec3Length(&camera.Position), 1e-4) << "zoomed to " << c.ZoomedRadius;
    }
}

TEST(OrbitCamera, SettingsAndTourChooseWhetherThePositionFollowsTheAngles)
{
    const struct {
        const char* Name;
        AppSettings Settings;
        bool TourMoving;
        bool EyesActive;
        bool Follows;
        bool TurnsAtTheBorder;
    } cases[] = {
        {"all rules off", Rules(false, false, false), false, false, false, false},
        {"tour moving, all rules on", Rules(true, true, true), true, false, false, false},
        {"border rotation", Rules(true, false, false), false, false, true, true},
        {"border rotation during eye control", Rules(true, false, false), false, true, true, false},
        {"cursor rotation only", Rules(false, true, false), false, false, true, false},
        {"wheel zoom only", Rules(false, false, true), false, false, true, false},
        {"eye control only", Rules(false, false, false), false, true, true, false},
    };
    // Position follows the angles, and the radius limit applies, when any of the three rules is on
    // or eye control is active, unless the tour is moving. A border turn at the top-left corner
    // also needs border rotation and no eye control. Otherwise the radius of 150 and the stale
    // Position pass through unchanged.
    for (const auto& c : cases) {
        OrbitCamera before = CameraAt(150.0f, 1.0f, 0.34f);  // radius beyond the limit
        before.EyesRotateActive = c.EyesActive;
        CameraFrameInput frame = FrameAt(0, 0);  // top left corner
        frame.TourMoving = c.TourMoving;
        const OrbitCamera after = StepOrbitCamera(before, frame, c.Settings, Limits(0.1f, 1.33f, 0.1f, 100.0f));
        if (c.Follows) {
            EXPECT_EQ(100.0f, after.Radius) << c.Name;
            // The cursor offsets are taken off the angles when placing the eye, so this check
            // holds whether or not cursor rotation set them.
            ExpectNearVector(ExpectedEye(100.0, after.Azimuth - after.CursorOffsetA,
                                         after.Elevation - after.CursorOffsetB),
                             after.Position, 1e-3, c.Name);
        } else {
            EXPECT_EQ(150.0f, after.Radius) << c.Name;
            EXPECT_EQ(before.Position, after.Position) << c.Name;
        }
        EXPECT_EQ(c.TurnsAtTheBorder, after.BorderSpeedLeft > 0.0f) << c.Name;
        EXPECT_EQ(c.TurnsAtTheBorder, after.Azimuth != before.Azimuth) << c.Name;
    }
}

TEST(OrbitCamera, CursorOffsetsFollowTheCursorAcrossTheDisplay)
{
    const struct {
        const char* Name;
        POINT Cursor;
        double A, B;
    } cases[] = {
        {"top left", {0, 0}, -0.05, -0.05},
        {"centre", {640, 360}, 0.0, 0.0},
        {"bottom right", {1280, 720}, 0.05, 0.05},
        {"quarter across, three quarters down", {320, 540}, -0.025, 0.025},
        {"monitor to the left", {-1280, 360}, -0.15, 0.0},
    };
    // Each offset is the cursor over the display size times 0.1, minus 0.05, so 320 / 1280 * 0.1 -
    // 0.05 = -0.025. Positions off the display are not clamped, so x = -1280 gives -0.15. The eye
    // is placed at the angles minus the offsets, while Azimuth itself stays put.
    for (const auto& c : cases) {
        const OrbitCamera camera = StepOrbitCamera(CameraAt(17.0f, 1.0f, 0.34f), FrameAt(c.Cursor.x, c.Cursor.y),
                                                   Rules(false, true, false), OpenLimits());
        EXPECT_NEAR(c.A, camera.CursorOffsetA, 1e-7) << c.Name;
        EXPECT_NEAR(c.B, camera.CursorOffsetB, 1e-7) << c.Name;
        EXPECT_EQ(1.0f, camera.Azimuth) << c.Name << ": the offsets leave the angles alone";
        ExpectNearVector(ExpectedEye(17.0, 1.0 - c.A, 0.34 - c.B), camera.Position, 1e-4, c.Name);
    }
}

// A taller monitor left of the primary: the desktop runs from -1024 to 1280
// across and from 0 to 768 down.
const std::vector<DisplayMonitor> MonitorLeftOfPrimary = {{{0, 0, 1280, 720}, true}, {{-1024, 0, 0, 768}, false}};

TEST(OrbitCamera, CursorOffsetsFollowTheCursorAcrossTheWholeDesktop)
{
    const struct {
        const char* Name;
        POINT Cursor;
        double A, B;
    } cases[] = {
        {"desktop's top left, on the left monitor", {-1024, 0}, -0.05, -0.05},
        {"desktop's centre", {128, 384}, 0.0, 0.0},
        {"desktop's bottom right, below the primary", {1280, 768}, 0.05, 0.05},
        {"primary's origin", {0, 0}, -0.05 + 0.1 * 1024 / 2304, -0.05},
    };
    // With several monitors the offsets use the desktop's bounding box, here 2304 by 768 starting
    // at x = -1024. The primary's origin is 1024 / 2304 of the way across, so A is -0.05 + 0.1 *
    // 1024 / 2304.
    for (const auto& c : cases) {
        CameraFrameInput frame = FrameAt(c.Cursor.x, c.Cursor.y);
        frame.Monitors = MonitorLeftOfPrimary;
        const OrbitCamera camera =
            StepOrbitCamera(CameraAt(17.0f, 1.0f, 0.34f), frame, Rules(false, true, false), OpenLimits());
        EXPECT_NEAR(c.A, camera.CursorOffsetA, 1e-7) << c.Name;
        EXPECT_NEAR(c.B, camera.CursorOffsetB, 1e-7) << c.Name;
    }
}

TEST(OrbitCamera, TheCameraTurnsAtTheOuterEdgesOfTheWholeDesktop)
{
    const struct {
        const char* Name;
        POINT Cursor;
        bool Left, Right, Down;
    } cases[] = {
        {"left edge of the left monitor", {-1023, 400}, true, false, false},
        {"where the monitors meet", {0, 400}, false, false, false},
        {"right edge of the primary", {1279, 400}, false, true, false},
        {"bottom of the taller left monitor", {-500, 767}, false, false, true},
        {"the primary's bottom", {640, 719}, false, false, true},
    };
    // Left and right edges are those of the whole desktop, so x = 0, where the monitors meet,
    // turns nothing while x = -1023 does. Both y = 767 at the taller monitor's bottom and y = 719
    // at the primary's bottom turn downward.
    for (const auto& c : cases) {
        CameraFrameInput frame = FrameAt(c.Cursor.x, c.Cursor.y);
        frame.Monitors = MonitorLeftOfPrimary;
        const OrbitCamera camera =
            StepOrbitCamera(CameraAt(17.0f, 1.0f, 0.34f), frame, Rules(true, false, false), OpenLimits());
        EXPECT_EQ(c.Left, camera.BorderSpeedLeft > 0.0f) << c.Name;
        EXPECT_EQ(c.Right, camera.BorderSpeedRight > 0.0f) << c.Name;
        EXPECT_EQ(c.Down, camera.BorderSpeedDown > 0.0f) << c.Name;
        EXPECT_EQ(c.Left || c.Right, camera.Azimuth != 1.0f) << c.Name;
    }
}

TEST(OrbitCamera, CursorOffsetsKeepTheirValuesWhenNotFollowingTheCursor)
{
    const struct {
        const char* Name;
        AppSettings Settings;
        bool TourMoving;
        bool MonitorsKnown;
    } cases[] = {
        {"cursor rotation off", Rules(false, false, true), false, true},
        {"tour moving", Rules(false, true, false), true, true},
        {"no monitors listed yet", Rules(false, true, false), false, false},
    };
    // Offsets keep their previous values, rather than being reset, when cursor rotation is off,
    // the tour is moving, or the monitor list is empty.
    for (const auto& c : cases) {
        OrbitCamera camera = CameraAt(17.0f, 1.0f, 0.34f);
        camera.CursorOffsetA = 0.03f;
        camera.CursorOffsetB = -0.02f;
        CameraFrameInput frame = FrameAt(0, 0);
        frame.TourMoving = c.TourMoving;
        if (!c.MonitorsKnown)
            frame.Monitors.clear();
        camera = StepOrbitCamera(camera, frame, c.Settings, OpenLimits());
        EXPECT_EQ(0.03f, camera.CursorOffsetA) << c.Name;
        EXPECT_EQ(-0.02f, camera.CursorOffsetB) << c.Name;
    }
}

TEST(OrbitCamera, ReleasedEyesSpringBackAndEyeControlEnds)
{
    const struct {
        float Yaw, Pitch;
        int FramesToRest;
    } cases[] = {{0.5f, 0.0f, 22}, {-0.5f, 0.0f, 22}, {0.5f, 0.9f, 24}, {0.0f, -0.0012f, 1}, {0.0009f, 0.0f, 1}};
    // Without the middle button held, the eye angles divide by 1.34 each frame and snap to 0 once
    // below 0.001, and eye control ends when both are at rest. 0.5 / 1.34^n first falls below
    // 0.001 at n = 22, a pitch of 0.9 at n = 24, and values already near zero take one frame.
    for (const auto& c : cases) {
        OrbitCamera camera;
        camera.EyesRotateActive = true;
        camera.EyesYaw = c.Yaw;
        camera.EyesPitch = c.Pitch;
        D3DXMATRIX view;
        int frame = 0;
        // The 100-frame limit ends the loop if eye control never switches off, and the frame count
        // check then fails.
        while (camera.EyesRotateActive && frame < 100) {
            D3DXMatrixIdentity(&view);
            ApplyEyesLook(camera, MidScreen(), view);
            ++frame;
            const double yaw = c.Yaw / std::pow(1.34, frame);
            EXPECT_NEAR(std::fabs(yaw) < 0.001 ? 0.0 : yaw, camera.EyesYaw, 1e-6) << "frame " << frame;
        }
        EXPECT_EQ(c.FramesToRest, frame) << "yaw " << c.Yaw << ", pitch " << c.Pitch;
        EXPECT_EQ(0.0f, camera.EyesYaw);
        EXPECT_EQ(0.0f, camera.EyesPitch);
    }
}

TEST(OrbitCamera, HeldEyesCloseATenthOfTheGapToTheCursorEachFrame)
{
    const struct {
        const char* Name;
        POINT Cursor;
        double TargetYaw, TargetPitch;
    } cases[] = {
        {"bottom right", {1280, 720}, QuarterPi, QuarterPi},
        {"top left", {0, 0}, -QuarterPi, -QuarterPi},
        {"right middle", {1280, 360}, QuarterPi, 0.0},
        {"quarter across, top", {320, 0}, -QuarterPi / 2, -QuarterPi},
    };
    // With the middle button held, the target is pi / 4 times the cursor's place, running from -1
    // at the left or top to 1 at the right or bottom. Each frame moves a tenth of the way there:
    // the first frame gives target / 10, and after 200 frames the remaining gap, 0.9^200, is
    // negligible. Eye control stays on while the button is held.
    for (const auto& c : cases) {
        OrbitCamera camera;
        camera.EyesRotateActive = true;
        camera.MiddleHeld = true;
        D3DXMATRIX view;
        D3DXMatrixIdentity(&view);
        ApplyEyesLook(camera, FrameAt(c.Cursor.x, c.Cursor.y), view);
        EXPECT_NEAR(c.TargetYaw / 10, camera.EyesYaw, 1e-6) << c.Name;
        EXPECT_NEAR(c.TargetPitch / 10, camera.EyesPitch, 1e-6) << c.Name;
        for (int frame = 1; frame < 200; ++frame)
            ApplyEyesLook(camera, FrameAt(c.Cursor.x, c.Cursor.y), view);
        EXPECT_NEAR(c.TargetYaw, camera.EyesYaw, 1e-5) << c.Name;
        EXPECT_NEAR(c.TargetPitch, camera.EyesPitch, 1e-5) << c.Name;
        EXPECT_TRUE(camera.EyesRotateActive) << c.Name;
    }
}

TEST(OrbitCamera, SyncOrbitFromPositionGivesAnAzimuthFromZeroToTwoPi)
{
    const struct {
        D3DXVECTOR3 Position;
        double Radius, Elevation, Azimuth;
    } cases[] = {
        {{0.0f, 5.0f, -3.0f}, 5.8309519, 1.0303768, 4.7123890},
        {{3.0f, 0.0f, 0.0f}, 3.0, 0.0, 0.0},
        {{0.0f, 0.0f, 4.0f}, 4.0, 0.0, 1.5707963},
        {{-2.0f, 0.0f, 0.0f}, 2.0, 0.0, 3.1415927},
        {{-2.0f, 0.0f, -0.0f}, 2.0, 0.0, 3.1415927},
        {{1.0f, -1.0f, -1.0f}, 1.7320508, -0.6154797, 5.4977871},
        {{-12.0f, 1.0f, -12.0f}, 17.0, 0.0588575, 3.9269908},
    };
    // Radius is the vector's length, elevation the angle above the xz plane, and azimuth atan2(z,
    // x) moved into the range 0 to 2 pi. For example, (1, -1, -1) gives -pi / 4 + 2 pi =
    // 5.4977871, and both signs of zero z at x = -2 give pi.
    for (const auto& c : cases) {
        OrbitCamera camera;
        camera.Position = c.Position;
        SyncOrbitFromPosition(camera);
        const D3DXVECTOR3& p = c.Position;
        EXPECT_NEAR(c.Radius, camera.Radius, 1e-5) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_NEAR(c.Elevation, camera.Elevation, 1e-6) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_NEAR(c.Azimuth, camera.Azimuth, 1e-6) << p.x << ", " << p.y << ", " << p.z;
    }
}

TEST(OrbitCamera, SyncOrbitFromPositionStraightBehindTheTarget)
{
    OrbitCamera camera;
    camera.Position = D3DXVECTOR3(0.0f, 5.0f, -3.0f);
    // Elevation is atan2(5, 3), height over horizontal distance, and straight down -z the azimuth
    // is 3 pi / 2.
    SyncOrbitFromPosition(camera);
    EXPECT_NEAR(5.8309519, camera.Radius, 1e-5);
    EXPECT_NEAR(std::atan2(5.0, 3.0), camera.Elevation, 1e-6);
    EXPECT_NEAR(3 * 3.14159265358979 / 2, camera.Azimuth, 1e-6);
}

TEST(OrbitCamera, ViewLooksFromThePositionAtTheTargetAsD3DXBuildsIt)
{
    const struct {
        const char* Name;
        float Radius, Azimuth, Elevation;
        POINT Cursor;
    } cases[] = {
        {"start", 17.0f, 0.0f, 0.34f, {640, 360}},
        {"turned, cursor top left", 17.0f, 0.7f, 0.34f, {0, 0}},
        {"far, cursor quarter across", 60.0f, 4.0f, 1.2f, {320, 180}},
    };
    for (const auto& c : cases) {
        OrbitCamera camera = StepOrbitCamera(CameraAt(c.Radius, c.Azimuth, c.Elevation),
                                             FrameAt(c.Cursor.x, c.Cursor.y), Rules(false, true, false), OpenLimits());
        // Repeats the offset rule from the offset tests with the given cursor, so the view below
        // is checked against an eye computed independently of the step.
        const double a = c.Azimuth - (c.Cursor.x / (Width / 0.1) - 0.05);
        const double b = c.Elevation - (c.Cursor.y / (Height / 0.1) - 0.05);
        const D3DXVECTOR3 eye = ExpectedEye(c.Radius, a, b);
        ExpectNearVector(eye, camera.Position, 1e-4, c.Name);

        // The view must be D3DX's left-handed look-at from that eye to the origin with +y up. The
        // projection must be a pi / 4 field of view at the given 16:9 aspect, with near plane 1
        // and far plane 1000, and World must be exactly the identity.
        const CameraTransforms transforms = BuildCameraTransforms(camera, MidScreen(), 16.0f / 9.0f);
        const D3DXVECTOR3 target(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
        D3DXMATRIX view, projection, identity;
        D3DXMatrixLookAtLH(&view, &eye, &target, &up);
        D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 4, 16.0f / 9.0f, 1.0f, 1000.0f);
        D3DXMatrixIdentity(&identity);
        ExpectNearMatrix(view, transforms.View, 1e-4, c.Name);
        ExpectNearMatrix(projection, transforms.Projection, 1e-6, c.Name);
        ExpectNearMatrix(identity, transforms.World, 0.0, c.Name);

        // The target lies straight ahead at the camera's distance, and up stays up.
        D3DXVECTOR3 ahead, above;
        // In left-handed view space the target lies on +z, at a distance equal to the radius.
        D3DXVec3TransformCoord(&ahead, &target, &transforms.View);
        ExpectNearVector(D3DXVECTOR3(0.0f, 0.0f, c.Radius), ahead, 1e-3, c.Name);
        const D3DXVECTOR3 raised(0.0f, 1.0f, 0.0f);
        D3DXVec3TransformCoord(&above, &raised, &transforms.View);
        EXPECT_GT(above.y, 0.0f) << c.Name;
    }
}

TEST(OrbitCamera, EyeControlTurnsTheViewAfterTheLookAt)
{
    OrbitCamera camera = CameraAt(17.0f, 0.7f, 0.34f);
    camera.Position = ExpectedEye(17.0, 0.7, 0.34);
    camera.EyesRotateActive = true;
    camera.EyesYaw = 0.3f;
    camera.EyesPitch = 0.2f;
    // With eye control active, building the transforms first runs one released spring step, so the
    // yaw and pitch it uses are already divided by 1.34.
    const CameraTransforms transforms = BuildCameraTransforms(camera, MidScreen(), 16.0f / 9.0f);

    EXPECT_NEAR(0.3 / 1.34, camera.EyesYaw, 1e-6);
    EXPECT_NEAR(0.2 / 1.34, camera.EyesPitch, 1e-6);
    const D3DXVECTOR3 target(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX lookAt, yaw, pitch;
    D3DXMatrixLookAtLH(&lookAt, &camera.Position, &target, &up);
    D3DXMatrixRotationY(&yaw, camera.EyesYaw);
    D3DXMatrixRotationX(&pitch, camera.EyesPitch);
    // With D3DX's row vectors, the yaw and pitch come after the look-at, turning the view about
    // the eye point in view space.
    ExpectNearMatrix(lookAt * yaw * pitch, transforms.View, 1e-5, "turned view");

    D3DXVECTOR3 eye;
    D3DXMATRIX inverse;
    ASSERT_NE(nullptr, D3DXMatrixInverse(&inverse, nullptr, &transforms.View));
    D3DXVec3TransformCoord(&eye, &target, &inverse);  // view-space origin back in the world
    ExpectNearVector(camera.Position, eye, 1e-3, "the eyes turn, the camera stays");
}

TEST(OrbitCamera, LightShinesFromTheCameraTowardTheTarget)
{
    const D3DXVECTOR3 positions[] = {{0.0f, 0.0f, 17.0f}, {3.0f, 4.0f, 0.0f}, {-12.0f, 1.0f, -12.0f}};
    for (const D3DXVECTOR3& p : positions) {
        // The direction is the position normalized and negated, so (3, 4, 0) gives (-0.6, -0.8,
        // 0).
        const D3DXVECTOR3 direction = SceneLightDirection(p);
        const float length = D3DXVec3Length(&p);
        ExpectNearVector(D3DXVECTOR3(-p.x / length, -p.y / length, -p.z / length), direction, 1e-6, "light");
    }
}

TEST(OrbitCamera, TheFrameStepWithoutADeviceMovesTheProgramCamera)
{
    // The frame step works on the shared g_app state, so the test resets it before and after to
    // keep its values from reaching other tests.
    ResetSkyvaneState();
    g_app.settings.BorderRotate = true;
    g_app.graphics.Monitors = OneMonitor;
    g_app.graphics.ViewsStale = false;
    g_app.graphics.AspectRatio = 16.0f / 9.0f;
    // With the cursor on the right edge at Width - 1 and a 20 ms frame, the step should lower the
    // azimuth by 20 * 0.0034 / 134.
    g_app.frame.CursorPos = {Width - 1, Height / 2};
    g_app.frame.FrameTime = 20;
    SetOrbitCamera(g_app.camera, 17.0f, 1.0f, 0.34f);
    const D3DXVECTOR3 before = g_app.camera.Position;

    RenderParts parts = ProgramRender();
    AdvanceFrame(parts, ProgramFrame());

    EXPECT_NEAR(1.0 - 20 * 0.0034 / 134, g_app.camera.Azimuth, 1e-6) << "turned at the right edge";
    EXPECT_GT(g_app.camera.BorderSpeedRight, 0.0f);
    ExpectNearVector(ExpectedEye(17.0, g_app.camera.Azimuth, 0.34), g_app.camera.Position, 1e-4, "position");
    const D3DVECTOR& light = g_app.graphics.SceneLight.Direction;
    // The light comes from the position the frame began with, taken before the camera moved.
    ExpectNearVector(-before / D3DXVec3Length(&before), D3DXVECTOR3(light.x, light.y, light.z), 1e-6,
                     "light from the position the frame started with");
    ResetSkyvaneState();
}

}  // namespace
