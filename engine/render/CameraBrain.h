#pragma once
// The brain puts the live virtual camera on the main camera, every frame after LateUpdate. When the
// live camera changes, the main camera blends from the pose it had to the new camera's pose (the old
// camera keeps moving during the blend if it is still active); a change during a blend starts a new
// blend from the pose of that moment. The first live camera, or one after none was live, is a cut.
// While no virtual camera is live the main camera keeps whatever pose it has.
//
// Blend settings come from a CameraBrain component on the main camera's object; without one the
// defaults below apply.
#include <cstdint>

#include "engine/core/Component.h"

namespace vl {

class Camera;
class VirtualCamera;

enum class CameraBlendStyle : std::uint8_t { Cut, EaseInOut, EaseIn, EaseOut, Linear };

class CameraBrain final : public Component {
public:
    CameraBlendStyle defaultBlendStyle = CameraBlendStyle::EaseInOut;
    float defaultBlendTime = 2.f;  // seconds; 0 or less cuts
    bool ignoreTimeScale = false;  // blends on unscaled time when set

    // The live virtual camera, or null.
    static VirtualCamera* ActiveVirtualCamera();
    static bool IsBlending();
    // Of the current blend: elapsed seconds over its duration, 0..1 (1 when not blending).
    static float BlendProgress();
    // The blend weight at a progress t (0..1) for a style.
    static float Ease(CameraBlendStyle style, float t);
    // Runs the brain once now (the frame loop does this after LateUpdate).
    static void UpdateCameras();
};

}  // namespace vl
