/*
 * Checks how the main camera maps between world, viewport and screen, and how virtual cameras
 * drive its pose and field of view. The first fixture resets the engine and builds a tagged camera
 * on a screen of known size; the second adds virtual cameras and advances the engine in fixed
 * steps. Tests of the second kind set priorities or targets, run some frames, then read the main
 * camera, since changes show only after a frame. A change of live camera takes one frame to start
 * its blend at the old pose, so blend times count from the frame after.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/ScreenSize.h"
#include "engine/render/VirtualCamera.h"
#include "tests/support/CaseName.h"

using namespace vl;

namespace {

// Compares each axis separately, so the tolerance is per component and not a distance. A failure
// is reported at these lines, not at the caller's.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears objects and state left by earlier tests; another tagged camera could otherwise be
        // picked as the main one.
        Engine::Reset();
        // Gives an aspect of 2 and a centre of (400, 200), the numbers that the projection tests
        // expect.
        ScreenSize::SetSize(800, 400);
        auto* go = GameObject::Create("Main Camera");
        go->set_tag("MainCamera");
        cam = go->AddComponent<Camera>();
    }
    void TearDown() override {
        Engine::Reset();
        // The screen size is shared, so it is changed from 800 x 400 before other tests in the
        // same process run.
        ScreenSize::SetSize(2400, 1080);
    }
    Camera* cam = nullptr;
};

TEST_F(CameraTest, MainIsTheActiveCameraTaggedMainCamera) {
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    cam->gameObject()->SetActive(false);
    // The remaining camera is active but untagged, and it must not be used as a fallback.
    EXPECT_EQ(Camera::main(), nullptr);
    other->gameObject()->set_tag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
}

TEST_F(CameraTest, WorldToScreenPutsTheViewAxisAtTheCentreAndTheFovEdgeAtTheTop) {
    cam->set_fieldOfView(90.f);
    ExpectNear(cam->WorldToScreenPoint({0, 0, 10}), {400, 200, 10});
    // tan(45) = 1: at depth 10 the top edge is 10 up, the right edge 20 across (aspect 2).
    ExpectNear(cam->WorldToScreenPoint({0, 10, 10}), {400, 400, 10});
    // Half the width at depth 10 is 10 * 2 = 20, so x = 400 + 400 = 800. The z result is the
    // distance along the view axis, not a normalized depth.
    ExpectNear(cam->WorldToScreenPoint({20, 0, 10}), {800, 200, 10});
    ExpectNear(cam->WorldToViewportPoint({-20, -10, 10}), {0, 0, 10});
}

TEST_F(CameraTest, ProjectionFollowsTheCameraPose) {
    // The yaw of 90 degrees turns forward from +z to +x, so the point at x = 15 lies 10 ahead on
    // the axis.
    cam->transform()->SetPositionAndRotation({5, 1, 0}, Quaternion::Euler(0, 90, 0));  // looks along +x
    ExpectNear(cam->WorldToScreenPoint({15, 1, 0}), {400, 200, 10});
    EXPECT_LT(cam->WorldToScreenPoint({-5, 1, 0}).z, 0.f);  // behind the camera
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    cam->transform()->SetPositionAndRotation({1, 2, 3}, Quaternion::Euler(20, -35, 5));
    // The inverse relies on the depth kept in s.z. Both projections are tried because perspective
    // scales x and y with depth and orthographic does not.
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        const Vector3 p(4, -1, 12);
        const Vector3 s = cam->WorldToScreenPoint(p);
        ExpectNear(cam->ScreenToWorldPoint(s), p);
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p);
    }
}

TEST_F(CameraTest, APointOnTheCameraPlaneStaysFinite) {
    // The camera is at the origin looking along +z, so this point has depth 0 and a plain
    // perspective divide would give infinity.
    const Vector3 s = cam->WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST_F(CameraTest, FieldOfViewIsClampedAndNonFiniteRefused) {
    LogCapture log;
    cam->set_fieldOfView(500.f);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 179.f);
    // NaN has to be caught apart from the clamp, since comparisons against the limits do not stop
    // it; the earlier 179 must remain.
    cam->set_fieldOfView(std::nanf(""));
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 179.f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Main Camera'"));
}

// ---------------------------------------------------------------- virtual cameras

class VirtualCameraTest : public CameraTest {
protected:
    static constexpr float kDt = 0.05f;
    // The new camera competes for the view as soon as a frame runs, so tests create all their
    // cameras before the first Run.
    VirtualCamera* Make(const char* name, int priority, Vector3 pos, float fov = 60.f) {
        auto* go = GameObject::Create(name);
        go->transform()->set_position(pos);
        auto* v = go->AddComponent<VirtualCamera>();
        v->Priority = priority;
        v->fieldOfView = fov;
        return v;
    }
    static void Run(float seconds) { Engine::RunSeconds(seconds, kDt); }
    // Reads the main camera, which is what the blend moves, not the pose of a virtual camera.
    Vector3 CamPos() const { return cam->transform()->position(); }
};

TEST_F(VirtualCameraTest, HighestPriorityTakesTheViewAtOnceAtFirst) {
    Make("Low", 0, {0, 0, -50});
    auto* high = Make("High", 10, {0, 5, -10}, 40.f);
    Run(kDt);
    EXPECT_TRUE(high->IsLive());
    // With no earlier virtual camera to blend from, the first one is taken over directly, field of
    // view included.
    EXPECT_FALSE(CameraBrain::IsBlending());
    ExpectNear(CamPos(), {0, 5, -10});
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 40.f);
}

TEST_F(VirtualCameraTest, HandoverBlendsOverTwoSecondsEaseInOut) {
    auto* a = Make("A", 10, {0, 0, 0}, 60.f);
    auto* b = Make("B", 0, {10, 0, 0}, 40.f);
    Run(kDt);
    a->Priority = 0;
    b->Priority = 10;
    Run(kDt);  // the switch: the blend starts at the old pose
    EXPECT_TRUE(b->IsLive());
    EXPECT_TRUE(CameraBrain::IsBlending());
    ExpectNear(CamPos(), {0, 0, 0});
    Run(0.5f);  // a quarter: smoothstep(0.25) = 0.15625
    ExpectNear(CamPos(), {1.5625f, 0, 0}, 1e-2f);
    Run(0.5f);  // half way
    ExpectNear(CamPos(), {5, 0, 0}, 1e-2f);
    // The field of view follows the same curve as the position: half way from 60 to 40 is 50.
    EXPECT_NEAR(cam->fieldOfView(), 50.f, 0.1f);
    // The remaining second plus one extra frame, so rounding in the summed steps cannot leave the
    // blend just short of its end.
    Run(1.05f);
    EXPECT_FALSE(CameraBrain::IsBlending());
    ExpectNear(CamPos(), {10, 0, 0});
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 40.f);
}

struct BlendCase {
    const char* name;
    CameraBlendStyle style;
    float time;
    float afterHalfSecond;  // x of the camera half a second after the switch (target at x = 10)
};
void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.name << " blend over " << c.time << " s: x " << c.afterHalfSecond << " after half a second";
}
class BrainSettings : public VirtualCameraTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BrainSettings, BlendFollowsTheBrainOnTheMainCamera) {
    // Its settings replace the two-second ease-in-out that applies when the main camera carries no
    // brain.
    auto* brain = cam->gameObject()->AddComponent<CameraBrain>();
    brain->defaultBlendStyle = GetParam().style;
    brain->defaultBlendTime = GetParam().time;
    auto* a = Make("A", 10, {0, 0, 0});
    auto* b = Make("B", 0, {10, 0, 0});
    Run(kDt);
    b->Priority = 20;
    // The switch frame, kept apart so that the next run measures exactly half a second of
    // blending.
    Run(kDt);
    Run(0.5f);
    EXPECT_NEAR(CamPos().x, GetParam().afterHalfSecond, 1e-2f) << GetParam().name;
    (void)a;
}

// Half way through one second, linear gives 0.5, ease in 0.5 * 0.5 = 0.25 and ease out 1 - 0.25 =
// 0.75, each times 10. Cut must ignore its time of 1, and a zero time must finish at once rather
// than divide by zero.
INSTANTIATE_TEST_SUITE_P(Styles, BrainSettings,
                         ::testing::Values(BlendCase{"linear", CameraBlendStyle::Linear, 1.f, 5.f},
                                           BlendCase{"cut", CameraBlendStyle::Cut, 1.f, 10.f},
                                           BlendCase{"zero time", CameraBlendStyle::Linear, 0.f, 10.f},
                                           BlendCase{"ease in", CameraBlendStyle::EaseIn, 1.f, 2.5f},
                                           BlendCase{"ease out", CameraBlendStyle::EaseOut, 1.f, 7.5f}),
                         vl::test::CaseName{});

TEST_F(VirtualCameraTest, ABlendCutShortStartsAgainFromThePoseOfThatMoment) {
    cam->gameObject()->AddComponent<CameraBrain>()->defaultBlendStyle = CameraBlendStyle::Linear;
    auto* a = Make("A", 10, {0, 0, 0});
    auto* b = Make("B", 0, {10, 0, 0});
    Run(kDt);
    b->Priority = 20;
    Run(kDt);
    Run(1.f);         // half way: x = 5
    // A still has priority 10, so it wins again while the first blend is only half done.
    b->Priority = 0;  // back to A
    Run(kDt);
    ExpectNear(CamPos(), {5, 0, 0}, 1e-2f);
    Run(1.f);
    // The way back starts at x = 5 and takes a full two seconds of its own: after one of them,
    // half of the 5 units remain.
    ExpectNear(CamPos(), {2.5f, 0, 0}, 1e-2f);
    EXPECT_TRUE(a->IsLive());
}

TEST_F(VirtualCameraTest, DisablingTheLiveCameraHandsOverToTheNextAndTimeScaleZeroHoldsTheBlend) {
    auto* a = Make("A", 10, {0, 0, 0});
    Make("B", 5, {10, 0, 0});
    Run(kDt);
    a->set_enabled(false);
    // Set before the next frame, so the handover itself must happen while time stands still: the
    // blend begins but makes no progress.
    Time::set_timeScale(0.f);
    Run(1.f);
    EXPECT_TRUE(CameraBrain::IsBlending());
    ExpectNear(CamPos(), {0, 0, 0});
    Time::set_timeScale(1.f);
    Run(2.1f);
    ExpectNear(CamPos(), {10, 0, 0});
}

TEST_F(VirtualCameraTest, EqualPrioritiesGoToTheOneEnabledLast) {
    auto* a = Make("A", 10, {0, 0, 0});
    auto* b = Make("B", 10, {10, 0, 0});
    Run(kDt);
    EXPECT_TRUE(b->IsLive());
    a->set_enabled(false);
    // Re-enabling makes A the most recent again, which reverses the order of creation that had
    // favoured B.
    a->set_enabled(true);
    Run(kDt);
    EXPECT_TRUE(a->IsLive());
}

TEST_F(VirtualCameraTest, FollowSitsBehindTheTargetAtTheCameraDistance) {
    auto* target = GameObject::Create("Target")->transform();
    target->SetPositionAndRotation({3, 1, 0}, Quaternion::Euler(0, 90, 0));  // faces +x
    auto* v = Make("Follow", 10, {0, 0, 0});
    v->Follow = target;
    v->followOffset = {0, 1, 0};
    v->cameraDistance = 4.f;
    Run(kDt);
    // The offset lifts the target point to (3, 2, 0); going back 4 along the target's forward, +x,
    // gives (-1, 2, 0).
    ExpectNear(CamPos(), {-1, 2, 0});
    ExpectNear(cam->transform()->forward(), {1, 0, 0});
    // The virtual camera's own transform is moved as well, not just the main camera.
    ExpectNear(v->transform()->position(), {-1, 2, 0});
    target->set_position({10, 1, 0});
    Run(kDt);
    // One frame is enough to catch up, 10 - 4 = 6, so following has no lag at these settings.
    ExpectNear(CamPos(), {6, 2, 0});
}

TEST_F(VirtualCameraTest, LookAtTurnsTheCameraToItsTarget) {
    auto* target = GameObject::Create("Target")->transform();
    target->set_position({0, 0, 10});
    auto* v = Make("Look", 10, {10, 0, 10});
    v->LookAt = target;
    Run(kDt);
    // From (10, 0, 10) the target at (0, 0, 10) lies straight along -x; only the rotation is
    // driven here, as Follow is unset.
    ExpectNear(cam->transform()->forward(), {-1, 0, 0});
}

TEST_F(VirtualCameraTest, WithoutVirtualCamerasTheMainCameraKeepsItsPose) {
    cam->transform()->set_position({1, 2, 3});
    Run(0.5f);
    // With no virtual camera to take a pose from, the frames must leave a position set by hand
    // alone.
    ExpectNear(CamPos(), {1, 2, 3});
    EXPECT_EQ(CameraBrain::ActiveVirtualCamera(), nullptr);
}

}  // namespace
