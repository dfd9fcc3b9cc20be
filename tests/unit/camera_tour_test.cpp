// The camera tour and its captions: timing rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "render/camera_tour.h"

namespace {

// Used to check the azimuth that the orbit takes over after an arrival.
const double TwoPi = 6.283185307179586;

// Plain floats let expected positions be written as brace lists, apart from D3DXVECTOR3.
struct Vec {
    float X, Y, Z;
};

Vec Of(const D3DXVECTOR3& v)
{
    return {v.x, v.y, v.z};
}

// With a tolerance of 0.0, each component must match exactly.
void ExpectNear(const Vec& expected, const D3DXVECTOR3& got, double tolerance, const std::string& what)
{
    EXPECT_NEAR(expected.X, got.x, tolerance) << what;
    EXPECT_NEAR(expected.Y, got.y, tolerance) << what;
    EXPECT_NEAR(expected.Z, got.z, tolerance) << what;
}

// The eight stops round the scene, written out independently of the code.
const Vec BuiltIn[8] = {{0, 1, 17},   {-12, 1, 12}, {-17, 1, 0}, {-12, 1, -12},
                        {0, 1, -17},  {12, 1, -12}, {17, 1, 0},  {12, 1, 12}};

// The last index is count minus one, and 0 for an empty list, so an empty list and a one-stop list
// have the same LastStopIndex.
SceneDescriptor SceneWithStops(const std::vector<Vec>& stops)
{
    SceneDescriptor scene;
    for (size_t i = 0; i < stops.size(); ++i)
        scene.CameraStops[static_cast<int>(i)] = {stops[i].X, stops[i].Y, stops[i].Z};
    scene.LastStopIndex = stops.empty() ? 0 : static_cast<int>(stops.size()) - 1;
    return scene;
}

// Four stops at radius 20 and height 2, a quarter turn apart.
const std::vector<Vec> FourStops = {{0, 2, 20}, {-20, 2, 0}, {0, 2, -20}, {20, 2, 0}};

// Index is the tour's stop index when the move starts, that is, the stop being moved to.
struct Move {
    DWORD Index;
    D3DXVECTOR3 From;
    D3DXVECTOR3 To;
    DWORD StartedAt;
};

struct Arrival {
    DWORD Index;
    DWORD At;
    D3DXVECTOR3 Position;
    bool CaptionVisible;
    std::wstring CaptionText;
    TourRequest Request;
};

// The tour as the program's frame step drives it, on a clock the test sets:
// the caption's time, then the tour.
struct TourDriver {
    CameraTour tour;
    OrbitCamera camera;
    SceneDescriptor scene;
    AppSettings settings;
    std::vector<Move> moves;
    std::vector<Arrival> arrivals;
    // Cleared on the first frame after a recorded move start in which the tour is not moving.
    bool movingAfterEveryFrame = true;

    // The state a wallpaper load leaves, at `clock`.
    explicit TourDriver(DWORD clock)
    {
        BuildBuiltInStops(tour);
        tour.TourReferenceTime = clock - 10;
        tour.CaptionShownAt = clock - 1;
        camera.Position = D3DXVECTOR3(0.0f, 5.0f, 16.0f);
        settings.ChangeCamPos = true;
        settings.ChangeCamInterval = 2.0f;
        settings.UseCaptions = true;
    }

    TourRequest Frame(DWORD clock)
    {
        // Caption expiry runs before the tour step, as in the program's frame step; the reference
        // is saved so that a new move start can be detected.
        const bool wasMoving = tour.TourMoving;
        const DWORD reference = tour.TourReferenceTime;
        if (settings.UseCaptions)
            ExpireCaption(tour, clock);
        const TourRequest request = AdvanceTour(tour, camera, scene, settings, clock);
        // A move start sets a new reference. With interval zero a move can end and the next begin
        // in the same frame, so TourMoving never drops and the changed reference is the only sign
        // of the arrival.
        const bool started = tour.TourMoving && tour.TourReferenceTime != reference;
        if (wasMoving && (!tour.TourMoving || started))
            arrivals.push_back({moves.back().Index, clock, camera.Position, tour.CaptionVisible,
                                tour.CaptionText, request});
        // Pushed after the arrival is recorded, so that moves.back() above names the move that
        // just ended.
        if (started)
            moves.push_back({tour.TourStopIndex, tour.MoveFrom, tour.MoveTo, clock});
        if (!moves.empty() && !tour.TourMoving)
            movingAfterEveryFrame = false;
        return request;
    }

    // Frames of `frameTime` ms from `from` for `duration` ms; the clock may wrap.
    DWORD Run(DWORD from, DWORD duration, DWORD frameTime = 20)
    {
        DWORD clock = from;
        // Runs duration / frameTime + 1 frames, so a duration of 0 runs one frame at `from`. The
        // returned clock is one frame past the last frame run, and DWORD arithmetic wraps past
        // zero.
        for (DWORD spent = 0; spent <= duration; spent += frameTime, clock += frameTime)
            Frame(clock);
        return clock;
    }

    std::vector<DWORD> VisitedIndices() const
    {
        std::vector<DWORD> indices;
        for (const Move& move : moves)
            indices.push_back(move.Index);
        return indices;
    }
};

// The second start lies 65536 ms before the 32-bit clock wraps, so every timing check is also made
// across zero.
const DWORD ClockStarts[] = {1000u, 0xFFFF0000u};

TEST(TourOrder, FourStopsAreVisitedFromIndexOneAfterALoad)
{
    for (DWORD start : ClockStarts) {
        TourDriver driver(start);
        driver.scene = SceneWithStops(FourStops);
        // 640000 ms covers starts at 120000, 240000, 360000, 480000 and 600000 ms after the load,
        // the last arriving at 630000.
        driver.Run(start, 5 * 120000 + 40000);
        const std::string at = "clock from " + std::to_string(start);
        EXPECT_EQ((std::vector<DWORD>{1, 2, 3, 0, 1}), driver.VisitedIndices()) << at;
        ASSERT_EQ(5u, driver.arrivals.size()) << at;
        for (size_t i = 0; i < driver.moves.size(); ++i) {
            const Move& move = driver.moves[i];
            const Vec& stop = FourStops[move.Index];
            ExpectNear(stop, move.To, 0.0, at + ", target of move " + std::to_string(i));
            ExpectNear(stop, driver.arrivals[i].Position, 0.03, at + ", arrival " + std::to_string(i));
            // The reference is one ms before the start frame, so on 20 ms
            // frames the times come out whole.
            EXPECT_EQ(30000u, driver.arrivals[i].At - move.StartedAt) << at;
            if (i > 0) {
                EXPECT_EQ(120000u, move.StartedAt - driver.moves[i - 1].StartedAt)
                    << at << ": the interval runs from start to start";
            }
        }
        // With the reference 10 ms before the load, the frame at load + 120000 is the first more
        // than 120000 ms past it. Each start then sets the reference to one ms before itself, so
        // every later start comes exactly 120000 ms on.
        EXPECT_EQ(120000u, driver.moves[0].StartedAt - start) << at << ": due two minutes after the load";
    }
}

TEST(TourOrder, OneStopWallpaperTakesTheBuiltInStopsAndKeepsItsCaptionForStopZero)
{
    TourDriver driver(5000);
    driver.scene = SceneWithStops({{3, 4, 5}});
    driver.scene.Captions[0] = L"Harbour at dusk";
    driver.settings.ChangeCamInterval = 1.0f;
    // With a one-minute interval, 520000 ms holds eight starts about 60000 ms apart, the last
    // arriving before the run ends.
    driver.Run(5000, 8 * 60000 + 40000);

    ASSERT_EQ(8u, driver.moves.size());
    for (DWORD i = 0; i < 8; ++i) {
        // A one-stop scene takes the eight built-in stops, starting at 1 and wrapping round to 0
        // last.
        const DWORD index = (i + 1) % 8;
        EXPECT_EQ(index, driver.moves[i].Index);
        ExpectNear(BuiltIn[index], driver.moves[i].To, 0.0, "built-in stop " + std::to_string(index));
    }
    ASSERT_EQ(8u, driver.arrivals.size());
    for (const Arrival& arrival : driver.arrivals) {
        const std::string at = "arrival at " + std::to_string(arrival.Index);
        ExpectNear(BuiltIn[arrival.Index], arrival.Position, 0.03, at);
        // Only stop 0 has a caption, so only arrivals there show one.
        EXPECT_EQ(arrival.Index == 0, arrival.CaptionVisible) << at;
    }
    EXPECT_EQ(L"Harbour at dusk", driver.arrivals[7].CaptionText);
    EXPECT_EQ(driver.arrivals[7].At, driver.tour.CaptionShownAt);
}

TEST(TourTiming, IntervalZeroKeepsTheCameraMoving)
{
    for (DWORD frameTime : {20u, 35u}) {
        TourDriver driver(1000);
        driver.scene = SceneWithStops(FourStops);
        driver.settings.ChangeCamInterval = 0.0f;
        // With 35 ms frames the elapsed times are not whole multiples, and the next move must
        // still start in the arrival frame.
        driver.Run(1000, 200000, frameTime);
        const std::string with = std::to_string(frameTime) + " ms frames";
        EXPECT_TRUE(driver.movingAfterEveryFrame) << with;
        ASSERT_GE(driver.arrivals.size(), 5u) << with;
        for (size_t i = 0; i < driver.arrivals.size(); ++i) {
            const Move& next = driver.moves[i + 1];
            EXPECT_EQ(driver.arrivals[i].At, next.StartedAt) << with << ": the next move starts in the arrival frame";
            ExpectNear(Of(driver.arrivals[i].Position), next.From, 0.0, with + ": and from where the last one ended");
        }
    }
}

struct DueCase {
    float Interval;
    DWORD SinceLastStart;
    bool ChangeCamPos;
    bool StepRequest;
    bool Due;
};

TEST(TourTiming, NextMoveIsDueOnlyAfterTheWholeInterval)
{
    // 2.0 minutes is 120000 ms and a move is due only when strictly more has passed. 0.134 minutes
    // comes to just over 8040 ms, so 8040 is not due and 8041 is. With interval 0, 1 ms is enough.
    // With ChangeCamPos off, only a step request starts a move, even after 4000000000 ms.
    const DueCase cases[] = {
        {2.0f, 120000, true, false, false},  {2.0f, 120001, true, false, true},
        {0.134f, 8040, true, false, false},  {0.134f, 8041, true, false, true},
        {0.0f, 0, true, false, false},       {0.0f, 1, true, false, true},
        {1.0f, 60001, false, true, true},    {1.0f, 4000000000u, false, false, false},
    };
    for (const DueCase& c : cases) {
        for (DWORD clock : ClockStarts) {
            TourDriver driver(clock);
            driver.scene = SceneWithStops(FourStops);
            driver.settings.ChangeCamInterval = c.Interval;
            driver.settings.ChangeCamPos = c.ChangeCamPos;
            driver.tour.StepRequest = c.StepRequest;
            // Setting the reference relative to the clock makes the wrapped start subtract across
            // zero.
            driver.tour.TourReferenceTime = clock - c.SinceLastStart;
            driver.Frame(clock);
            EXPECT_EQ(c.Due, driver.tour.TourMoving)
                << "interval " << c.Interval << ", " << c.SinceLastStart << " ms since the last start, clock " << clock;
            if (c.Due) {
                // A due start moves the reference to one ms before the clock and starts from the
                // camera's current position.
                EXPECT_EQ(clock - 1, driver.tour.TourReferenceTime);
                ExpectNear({0.0f, 5.0f, 16.0f}, driver.tour.MoveFrom, 0.0, "a move starts where the camera is");
            }
        }
    }
}

struct LineCase {
    Vec From, To;
    DWORD Elapsed;
    Vec Expected;
};

TEST(TourMove, CameraFollowsTheStraightLineInThirtyTwoBitSteps)
{
    // Halfway through a 30000 ms move from (0,1,17) to (-12,1,12) is (-6,1,14.5), and a quarter is
    // (-3,1,15.75). At exactly 30000 ms the camera is at the stop but still moving, because
    // arrival needs more than the whole duration.
    const LineCase cases[] = {
        {{0, 1, 17}, {-12, 1, 12}, 15000, {-6.0f, 1.0f, 14.5f}},
        {{0, 1, 17}, {-12, 1, 12}, 7500, {-3.0f, 1.0f, 15.75f}},
        {{0, 1, 17}, {-12, 1, 12}, 30000, {-12.0f, 1.0f, 12.0f}},
        // Rounded after each step; worked out in double it would be -11.1999998.
        {{-17, 1, 0}, {-11, 1, 0}, 29000, {-11.2000008f, 1.0f, 0.0f}},
    };
    for (const LineCase& c : cases) {
        TourDriver driver(50000);
        driver.tour.TourMoving = true;
        driver.tour.MoveFrom = D3DXVECTOR3(c.From.X, c.From.Y, c.From.Z);
        driver.tour.MoveTo = D3DXVECTOR3(c.To.X, c.To.Y, c.To.Z);
        driver.tour.TourReferenceTime = 50000 - c.Elapsed;
        // 99 marks the radius so the test can see whether the orbit was touched.
        driver.camera.Radius = 99.0f;
        AdvanceTour(driver.tour, driver.camera, driver.scene, driver.settings, 50000);
        const std::string at = std::to_string(c.Elapsed) + " ms into the move";
        EXPECT_EQ(c.Expected.X, driver.camera.Position.x) << at;
        EXPECT_EQ(c.Expected.Y, driver.camera.Position.y) << at;
        EXPECT_EQ(c.Expected.Z, driver.camera.Position.z) << at;
        EXPECT_TRUE(driver.tour.TourMoving) << at << ": not arrived before the duration has passed";
        EXPECT_EQ(99.0f, driver.camera.Radius) << at << ": the orbit is left alone during the move";
    }
}

TEST(TourMove, LastFrameLandsJustPastTheStopAndHandsTheOrbitOver)
{
    TourDriver driver(50000);
    driver.tour.TourMoving = true;
    driver.tour.MoveFrom = D3DXVECTOR3(0.0f, 1.0f, 17.0f);
    driver.tour.MoveTo = D3DXVECTOR3(-12.0f, 1.0f, -12.0f);
    // 30019 of 30000 ms puts progress near 1.0006, a little past (-12,1,-12). The radius then
    // becomes the distance from the origin, and the azimuth 5/8 of a turn.
    driver.tour.TourReferenceTime = 50000 - 30019;
    driver.camera.Radius = 99.0f;
    AdvanceTour(driver.tour, driver.camera, driver.scene, driver.settings, 50000);
    EXPECT_FALSE(driver.tour.TourMoving);
    EXPECT_GT(driver.tour.MoveProgress, 1.0f);
    EXPECT_LT(driver.camera.Position.x, -12.0f) << "progress is not clamped";
    EXPECT_LT(driver.camera.Position.z, -12.0f);
    const D3DXVECTOR3& p = driver.camera.Position;
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), driver.camera.Radius, 1e-4);
    EXPECT_NEAR(TwoPi * 5 / 8, driver.camera.Azimuth, 1e-3) << "azimuth taken over in 0..2pi";
}

struct SpeedCase {
    float Left, Right, Up, Down;
    bool Cleared;
};

// Cleared when the four speeds sum above zero: 0.02, 0.01 and 0.01 - 0.0009 = 0.0091 are cleared,
// while -0.0011 and 0.0005 - 0.0009 = -0.0004 are kept.
const SpeedCase SpeedCases[] = {
    {0.02f, 0.0f, 0.0f, 0.0f, true},
    {0.0f, 0.0f, 0.0f, 0.01f, true},
    {0.01f, -0.0009f, 0.0f, 0.0f, true},
    {-0.0009f, 0.0f, -0.0002f, 0.0f, false},
    {0.0005f, -0.0009f, 0.0f, 0.0f, false},
};

void ExpectSpeeds(const SpeedCase& c, const OrbitCamera& camera, const std::string& what)
{
    EXPECT_EQ(c.Cleared ? 0.0f : c.Left, camera.BorderSpeedLeft) << what;
    EXPECT_EQ(c.Cleared ? 0.0f : c.Right, camera.BorderSpeedRight) << what;
    EXPECT_EQ(c.Cleared ? 0.0f : c.Up, camera.BorderSpeedUp) << what;
    EXPECT_EQ(c.Cleared ? 0.0f : c.Down, camera.BorderSpeedDown) << what;
}

void SetSpeeds(const SpeedCase& c, OrbitCamera& camera)
{
    camera.BorderSpeedLeft = c.Left;
    camera.BorderSpeedRight = c.Right;
    camera.BorderSpeedUp = c.Up;
    camera.BorderSpeedDown = c.Down;
}

TEST(TourMove, ArrivalStopsBorderRotationWhenTheSpeedsAddUpAboveZero)
{
    for (const SpeedCase& c : SpeedCases) {
        TourDriver driver(70000);
        driver.tour.TourMoving = true;
        driver.tour.MoveTo = D3DXVECTOR3(0.0f, 1.0f, 17.0f);
        driver.tour.TourReferenceTime = 70000 - 30001;
        // With automatic changes off, no new move starts after the arrival that the speeds are
        // checked on.
        driver.settings.ChangeCamPos = false;
        SetSpeeds(c, driver.camera);
        AdvanceTour(driver.tour, driver.camera, driver.scene, driver.settings, 70000);
        ASSERT_FALSE(driver.tour.TourMoving);
        ExpectSpeeds(c, driver.camera, "arrival with left speed " + std::to_string(c.Left));
    }
}

struct CancelCase {
    const char* Name;
    bool Moving;
    float Interval;
    DWORD Clock;
    DWORD ExpectedReference;
};

TEST(CancelTourMove, MovingEndsAtOnceWithTheNextMoveDueRestingKeepsItsTiming)
{
    const DWORD resting = 777;
    // A cancel while moving sets the reference to the interval plus 1000 ms before the clock, so
    // the next frame is due: 500000 - 120000 - 1000 = 379000. Near boot the unsigned subtraction
    // wraps, and the fractional 8040.0002 ms interval truncates, so -4040.0002 becomes -4040 and
    // wraps.
    const CancelCase cases[] = {
        {"resting", false, 2.0f, 500000, resting},
        {"moving", true, 2.0f, 500000, 500000 - 121000},
        {"moving, first-start interval", true, 0.134f, 100000, 90959},  // 100000 - 8040.0002 - 1000, truncated
        {"moving, shortly after boot", true, 2.0f, 5000, 5000u - 121000u},
        {"moving, below zero truncates toward zero", true, 0.134f, 5000, 0u - 4040u},
    };
    for (const CancelCase& c : cases) {
        for (const SpeedCase& speeds : SpeedCases) {
            TourDriver driver(c.Clock);
            driver.scene = SceneWithStops(FourStops);
            driver.settings.ChangeCamInterval = c.Interval;
            driver.tour.TourMoving = c.Moving;
            // A moving tour here is 3000 ms into its move.
            driver.tour.TourReferenceTime = c.Moving ? c.Clock - 3000 : resting;
            driver.tour.CaptionVisible = true;
            driver.tour.StepRequest = true;
            driver.camera.Position = D3DXVECTOR3(-12.0f, 1.0f, -12.0f);
            driver.camera.Radius = 99.0f;
            SetSpeeds(speeds, driver.camera);

            CancelTourMove(driver.tour, driver.camera, driver.settings, c.Clock);
            EXPECT_FALSE(driver.tour.TourMoving) << c.Name;
            EXPECT_FALSE(driver.tour.CaptionVisible) << c.Name;
            EXPECT_FALSE(driver.tour.StepRequest) << c.Name;
            EXPECT_EQ(c.ExpectedReference, driver.tour.TourReferenceTime) << c.Name;
            ExpectNear({-12.0f, 1.0f, -12.0f}, driver.camera.Position, 0.0, c.Name);
            if (c.Moving) {
                // The position (-12,1,-12) is sqrt(144 + 1 + 144) = 17 from the origin.
                EXPECT_NEAR(std::sqrt(289.0), driver.camera.Radius, 1e-4) << c.Name << ": orbit taken over";
                ExpectSpeeds(speeds, driver.camera, c.Name);
                driver.Frame(c.Clock + 20);
                EXPECT_TRUE(driver.tour.TourMoving) << c.Name << ": the next move starts on the next frame";
            } else {
                EXPECT_EQ(99.0f, driver.camera.Radius) << c.Name;
                // A resting cancel leaves the speeds as they were, whatever they sum to.
                ExpectSpeeds({speeds.Left, speeds.Right, speeds.Up, speeds.Down, false}, driver.camera, c.Name);
            }
        }
    }
}

TEST(TourStepRequest, TrayStepWithAutomaticChangesOffMakesExactlyOneMove)
{
    for (bool requested : {true, false}) {
        TourDriver driver(200000);
        driver.scene = SceneWithStops(FourStops);
        driver.settings.ChangeCamPos = false;
        // What the tray's middle click leaves behind.
        driver.settings.ChangeCamInterval = 1.0f;
        driver.tour.StepRequest = requested;
        // A reference 60000 ms back makes a one-minute step due on the first frame at 200020
        // (60020 ms elapsed).
        driver.tour.TourReferenceTime = 200000 - 60000;
        driver.Run(200020, 10 * 60000);
        // A request makes one move in ten minutes and is cleared; without a request, nothing
        // moves.
        EXPECT_EQ(requested ? 1u : 0u, driver.moves.size()) << (requested ? "requested" : "not requested");
        EXPECT_EQ(requested ? 1u : 0u, driver.arrivals.size());
        EXPECT_FALSE(driver.tour.StepRequest);
    }
}

TEST(Captions, ACaptionStaysItsTimeAndIsNotReplacedWhileShowing)
{
    TourDriver driver(1000);
    driver.scene = SceneWithStops(FourStops);
    driver.scene.Captions = {{0, L"zero"}, {1, L"one"}, {2, L"two"}, {3, L"three"}};
    driver.settings.ChangeCamInterval = 0.0f;
    driver.tour.MoveDuration = 8000;
    driver.tour.CaptionDuration = 23000;
    // With interval 0 and 8000 ms moves, arrivals at stops 1, 2, 3 and 0 come about 8000 ms apart.
    // The 23000 ms caption "one" from the first arrival still shows at the second and third, and
    // has gone by the fourth, which shows "zero".
    driver.Run(1000, 5 * 8020);
    ASSERT_GE(driver.arrivals.size(), 4u);
    const wchar_t* shown[] = {L"one", L"one", L"one", L"zero"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(driver.arrivals[i].CaptionVisible) << "arrival " << i;
        EXPECT_EQ(shown[i], driver.arrivals[i].CaptionText) << "arrival " << i;
    }
}

TEST(Captions, NoCaptionWhenCaptionsAreOff)
{
    TourDriver driver(1000);
    driver.scene = SceneWithStops(FourStops);
    driver.scene.Captions[1] = L"one";
    driver.settings.UseCaptions = false;
    // 160000 ms holds exactly one move, due at 120000 ms and done 30000 ms later.
    driver.Run(1000, 160000);
    ASSERT_EQ(1u, driver.arrivals.size());
    EXPECT_FALSE(driver.arrivals[0].CaptionVisible);
}

TEST(Captions, LongCaptionIsCutTo127Characters)
{
    // 127 characters fit whole; 128 and 300 are cut to their first 127.
    for (size_t length : {5u, 127u, 128u, 300u}) {
        std::wstring caption;
        for (size_t i = 0; i < length; ++i)
            caption += static_cast<wchar_t>(L'a' + i % 26);
        TourDriver driver(1000);
        driver.tour.TourMoving = true;
        driver.tour.TourStopIndex = 1;
        driver.tour.TourReferenceTime = 1000 - 30001;
        driver.scene = SceneWithStops(FourStops);
        driver.scene.Captions[1] = caption;
        AdvanceTour(driver.tour, driver.camera, driver.scene, driver.settings, 1000);
        ASSERT_TRUE(driver.tour.CaptionVisible);
        EXPECT_EQ(caption.substr(0, 127), std::wstring(driver.tour.CaptionText)) << length << " characters";
    }
}

struct ExpiryCase {
    DWORD ShownAt, Duration, Clock;
    bool Visible;
};

TEST(Captions, CaptionTimesOutAfterItsDurationAlsoAcrossTheClockWrap)
{
    // A caption hides on the frame after the first one that finds more than its duration passed.
    // 1000 + 23000 at 24000 is not over, so even the next frame shows it; 24001 is over, so the
    // frame 20 ms later hides it. 0xFFFFF000 is 4096 ms before the wrap, so 0xB58 is exactly 7000
    // ms later and 0xB59 is 7001.
    const ExpiryCase cases[] = {
        {1000, 23000, 24000, true},       {1000, 23000, 24001, false},
        {0xFFFFF000u, 7000, 0xB58, true}, {0xFFFFF000u, 7000, 0xB59, false},
        {1000, 7000, 1000, true},
    };
    for (const ExpiryCase& c : cases) {
        CameraTour tour;
        tour.CaptionVisible = true;
        tour.CaptionShownAt = c.ShownAt;
        tour.CaptionDuration = c.Duration;
        ExpireCaption(tour, c.Clock);
        EXPECT_TRUE(tour.CaptionVisible) << "the frame that finds its time over still shows it";
        ExpireCaption(tour, c.Clock + 20);
        EXPECT_EQ(c.Visible, tour.CaptionVisible) << "shown at " << c.ShownAt << ", now " << c.Clock;
    }
}

struct FirstStartCase {
    bool FirstStartTour;
    DWORD ArrivingAt;
    bool Post;
    DWORD Frames;
};

TEST(FirstStartTour, ArrivalAtStopZeroAsksForTheCommandAndTwoMoreFrames)
{
    // Only an arrival at stop 0 with FirstStartTour set asks for the command and two extra frames.
    const FirstStartCase cases[] = {
        {true, 0, true, 2},
        {true, 1, false, 0},
        {false, 0, false, 0},
    };
    for (const FirstStartCase& c : cases) {
        TourDriver driver(9000);
        driver.scene = SceneWithStops(FourStops);
        driver.settings.FirstStartTour = c.FirstStartTour;
        driver.tour.MoveDuration = 8000;
        driver.tour.TourMoving = true;
        driver.tour.TourStopIndex = c.ArrivingAt;
        driver.tour.TourReferenceTime = 9000 - 8001;
        const TourRequest request = AdvanceTour(driver.tour, driver.camera, driver.scene, driver.settings, 9000);
        EXPECT_EQ(c.Post, request.PostFirstStartDone) << "arriving at " << c.ArrivingAt;
        EXPECT_EQ(c.Frames, request.ExtraFrames) << "arriving at " << c.ArrivingAt;
    }
}

TEST(FirstStartTour, QuickRoundOverTheBuiltInStopsEndsBackAtStopZero)
{
    // As the settings load sets it up on the first start.
    TourDriver driver(300000);
    driver.settings.FirstStartTour = true;
    driver.settings.ChangeCamInterval = 0.134f;
    driver.tour.MoveDuration = 8000;
    driver.tour.CaptionDuration = 7000;
    // The reference lies 120000 ms back, far more than the 0.134-minute interval, so the first
    // frame starts a move.
    driver.tour.TourReferenceTime = 300000 - 120000;
    DWORD clock = 300000;
    TourRequest request;
    for (int frame = 0; frame < 10000 && !request.PostFirstStartDone; ++frame, clock += 20)
        request = driver.Frame(clock);
    ASSERT_TRUE(request.PostFirstStartDone);
    EXPECT_EQ(2u, request.ExtraFrames);
    // The scene is left with no stops of its own, so the round goes over the eight built-in stops
    // and ends at stop 0.
    EXPECT_EQ((std::vector<DWORD>{1, 2, 3, 4, 5, 6, 7, 0}), driver.VisitedIndices());
    for (size_t i = 0; i + 1 < driver.moves.size(); ++i)
        EXPECT_EQ(40u, driver.moves[i + 1].StartedAt - driver.arrivals[i].At) << "rest after move " << i;
}

TEST(TourFirstStop, ANewWallpaperStartsAtItsFirstStopAsIfTheTourHadJustArrivedThere)
{
    const struct {
        const char* What;
        std::vector<Vec> Stops;
        Vec Expected;
        bool Caption;
    } cases[] = {
        {"four stops", FourStops, FourStops[0], true},
        {"one stop", {{3, 4, 5}}, {3, 4, 5}, true},
        {"no stops of its own", {}, {0, 5, 16}, false},
    };
    for (const auto& c : cases)
        for (DWORD start : ClockStarts) {
            const std::string at = std::string(c.What) + ", clock from " + std::to_string(start);
            TourDriver driver(start);
            driver.scene = SceneWithStops(c.Stops);
            driver.scene.Captions[0] = L"Front";
            driver.camera.BorderSpeedLeft = 0.01f;
            // The last wallpaper's tour had its next move almost due.
            driver.tour.TourReferenceTime = start - 100000;
            // The first frame after StartAtFirstStop places the camera at stop 0, or leaves it at
            // (0,5,16) when the scene has no stops of its own. It also resets the reference set
            // above, so the next move comes a whole interval after this frame.
            StartAtFirstStop(driver.tour);
            const TourRequest request = driver.Frame(start);
            ExpectNear(c.Expected, driver.camera.Position, 0.0, at);
            EXPECT_FALSE(driver.tour.TourMoving) << at;
            EXPECT_EQ(c.Caption, driver.tour.CaptionVisible) << at;
            EXPECT_FALSE(request.PostFirstStartDone) << at;
            if (!c.Caption)
                continue;
            const double distance = std::sqrt(c.Expected.X * c.Expected.X + c.Expected.Y * c.Expected.Y +
                                              c.Expected.Z * c.Expected.Z);
            EXPECT_NEAR(distance, driver.camera.Radius, 1e-4) << at << ": the orbit takes over from there";
            EXPECT_EQ(0.0f, driver.camera.BorderSpeedLeft) << at << ": a border rotation ends as on any arrival";
            EXPECT_EQ(0u, driver.tour.TourStopIndex) << at;
            EXPECT_EQ(L"Front", std::wstring(driver.tour.CaptionText)) << at;

            // Frames up to start + 119980 start nothing; the frame at start + 120000 starts the
            // move to stop 1.
            driver.Run(start + 20, 119960);
            EXPECT_TRUE(driver.moves.empty()) << at;
            driver.Run(start + 120000, 0);
            ASSERT_EQ(1u, driver.moves.size()) << at << ": the next move comes one whole interval later";
            EXPECT_EQ(1u, driver.moves[0].Index) << at;
        }
}

TEST(TourFirstStop, TheFirstStartRoundStillGoesRoundBeforeItEnds)
{
    TourDriver driver(300000);
    driver.scene = SceneWithStops(FourStops);
    driver.settings.FirstStartTour = true;
    driver.settings.ChangeCamInterval = 0.134f;
    driver.tour.MoveDuration = 8000;
    driver.tour.TourReferenceTime = 300000 - 120000;
    StartAtFirstStop(driver.tour);
    DWORD clock = 300000;
    TourRequest request = driver.Frame(clock);
    // Being placed at stop 0 is no arrival, so the round still visits 1, 2, 3 and then 0 before it
    // reports done.
    EXPECT_FALSE(request.PostFirstStartDone) << "starting at stop 0 is no arrival of the round";
    for (int frame = 0; frame < 10000 && !request.PostFirstStartDone; ++frame)
        request = driver.Frame(clock += 20);
    ASSERT_TRUE(request.PostFirstStartDone);
    EXPECT_EQ((std::vector<DWORD>{1, 2, 3, 0}), driver.VisitedIndices());
}

struct RectCase {
    UINT Width, Height;
    RECT Expected;
};

TEST(Captions, CaptionRectangleSitsInTheLowerMiddleOfTheDisplay)
{
    // Each rectangle is centred across the width: 341 + 1579 = 1920 and 142 + 658 = 800.
    const RectCase cases[] = {
        {1920, 1080, {341, 834, 1579, 1019}},
        {1280, 720, {227, 556, 1053, 679}},
        {1024, 768, {181, 593, 843, 724}},  // 724.992 is truncated, not rounded
        {800, 600, {142, 463, 658, 566}},
    };
    for (const RectCase& c : cases) {
        const RECT got = CaptionRectFor(c.Width, c.Height);
        const std::string size = std::to_string(c.Width) + "x" + std::to_string(c.Height);
        EXPECT_EQ(c.Expected.left, got.left) << size;
        EXPECT_EQ(c.Expected.top, got.top) << size;
        EXPECT_EQ(c.Expected.right, got.right) << size;
        EXPECT_EQ(c.Expected.bottom, got.bottom) << size;
    }
}

}  // namespace
