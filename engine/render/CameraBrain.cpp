/*
 * Picks the live virtual camera each frame and writes its pose and field of view to the main
 * camera, blending when the pick changes. All progress is kept in one shared Brain, which the
 * static queries read and UpdateCameras alone advances. An update refreshes the virtual cameras,
 * picks one, starts or advances a blend, then writes the result and remembers it as the start of a
 * possible next blend. The hooks registered here run that update after LateUpdate and clear the
 * state on an engine reset.
 */
#include "engine/render/CameraBrain.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace vl {

namespace {

struct Brain {
    Ref<Camera> output;
    Ref<VirtualCamera> live;
    bool hadLive = false;     // a virtual camera drove the output last frame
    Ref<VirtualCamera> from;  // the outgoing camera while it still moves; empty after a cut-short blend
    CameraState fromState;    // the pose blended from: `from`'s latest, or a frozen pose
    CameraState lastOutput;
    bool blending = false;
    float elapsed = 0.f;  // seconds into the blend
    float duration = 0.f;
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
};

Brain& B() {
    static Brain brain;
    return brain;
}

void Forget() { B() = Brain{}; }

// The highest Priority wins and a tie goes to the larger activation(): of two cameras at priority
// 10 with activations 3 and 7, the second is live. Null when no virtual camera is active.
VirtualCamera* Pick() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : VirtualCamera::ActiveCameras()) {
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->activation() > best->activation())) {
            best = v;
        }
    }
    return best;
}

CameraState Blend(const CameraState& a, const CameraState& b, float w) {
    return CameraState{Vector3::LerpUnclamped(a.position, b.position, w),
                       Quaternion::SlerpUnclamped(a.rotation, b.rotation, w),
                       Mathf::LerpUnclamped(a.fieldOfView, b.fieldOfView, w)};
}

// The constant exists for its initialiser, which registers the hooks during static initialisation.
const bool kHooks = [] {
    Engine::AddHook(
        Phase::AfterLateUpdate, 100, [] { CameraBrain::UpdateCameras(); }, "CameraBrain");
    Engine::AddResetHook(Forget);
    return true;
}();

}  // namespace

float CameraBrain::Ease(CameraBlendStyle style, float t) {
    // Keeps the weight within 0..1 for the unclamped interpolation in Blend. At t = 0.25,
    // EaseInOut gives 0.156, EaseIn 0.0625 and EaseOut 0.4375.
    t = Mathf::Clamp01(t);
    switch (style) {
        case CameraBlendStyle::Cut:
            return 1.f;
        case CameraBlendStyle::EaseInOut:
            return t * t * (3.f - 2.f * t);
        case CameraBlendStyle::EaseIn:
            return t * t;
        case CameraBlendStyle::EaseOut:
            return 1.f - (1.f - t) * (1.f - t);
        case CameraBlendStyle::Linear:
            return t;
    }
    return t;
}

VirtualCamera* CameraBrain::ActiveVirtualCamera() { return B().live.get(); }

bool CameraBrain::IsBlending() { return B().blending; }

float CameraBrain::BlendProgress() {
    const Brain& b = B();
    return b.blending && b.duration > 0.f ? Mathf::Clamp01(b.elapsed / b.duration) : 1.f;
}

void CameraBrain::UpdateCameras() {
    Brain& b = B();
    Camera* cam = Camera::main();
    if (!cam) {
        Forget();
        return;
    }
    // Another main camera starts from a clean state, so its first pose is a cut and not a blend
    // from the pose of the previous output.
    if (b.output.get() != cam) {
        Forget();
        b.output = cam;
    }

    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float blendTime = 2.f;
    bool unscaled = false;
    // A disabled brain component counts as none, leaving the defaults set above.
    if (const auto* s = cam->GetComponent<CameraBrain>(); s && s->enabled()) {
        style = s->defaultBlendStyle;
        blendTime = s->defaultBlendTime;
        unscaled = s->ignoreTimeScale;
    }

    // Every active camera is refreshed, not just the live one, because a blend also reads the
    // outgoing camera's State() below.
    for (VirtualCamera* v : VirtualCamera::ActiveCameras()) v->UpdateCameraState();
    VirtualCamera* best = Pick();
    if (!best) {
        b.live.reset();
        // Makes the next live camera a cut, since a blend needs hadLive.
        b.hadLive = false;
        b.blending = false;
        b.from.reset();
        return;
    }

    if (best != b.live.get() || !b.hadLive) {
        const bool blend =
            b.hadLive && style != CameraBlendStyle::Cut && std::isfinite(blendTime) && blendTime > 0.f;
        if (blend) {
            // A change during a blend leaves `from` empty, which freezes fromState at the last
            // output. If A to B is interrupted halfway by C, the new blend starts at that
            // midpoint, where following B would make the picture jump.
            b.from = b.blending ? Ref<VirtualCamera>() : b.live;
            b.fromState = b.lastOutput;
            // Time is not advanced on the starting frame, so its weight is 0 and the output begins
            // at the outgoing pose. With a duration of 2 and frames of 0.5 s, elapsed runs 0, 0.5,
            // 1, 1.5, and the frame that reaches 2 shows the new camera's pose alone.
            b.elapsed = 0.f;
            b.duration = blendTime;
            b.style = style;
        }
        b.blending = blend;
        b.live = best;
    } else if (b.blending) {
        b.elapsed += unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        if (b.elapsed >= b.duration) {
            b.blending = false;
            b.from.reset();
        }
    }

    CameraState out = best->State();
    if (b.blending) {
        // Once the outgoing camera is gone or inactive, fromState keeps its latest pose and the
        // blend carries on from there.
        if (VirtualCamera* f = b.from.get(); f && f->isActiveAndEnabled()) b.fromState = f->State();
        out = Blend(b.fromState, out, Ease(b.style, b.elapsed / b.duration));
    }
    cam->transform()->SetPositionAndRotation(out.position, out.rotation);
    cam->set_fieldOfView(out.fieldOfView);
    b.lastOutput = out;
    b.hadLive = true;
}

VL_ENUM(CameraBlendStyle, {"Cut", CameraBlendStyle::Cut}, {"EaseInOut", CameraBlendStyle::EaseInOut},
        {"EaseIn", CameraBlendStyle::EaseIn}, {"EaseOut", CameraBlendStyle::EaseOut},
        {"Linear", CameraBlendStyle::Linear});
VL_COMPONENT(CameraBrain, fields.Add("defaultBlendStyle", &CameraBrain::defaultBlendStyle)
                              .Add("defaultBlendTime", &CameraBrain::defaultBlendTime)
                              .Add("ignoreTimeScale", &CameraBrain::ignoreTimeScale));

}  // namespace vl
