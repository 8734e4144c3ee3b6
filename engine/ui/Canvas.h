#pragma once
// A canvas: the root of a UI hierarchy that is drawn (and hit) as one. A root canvas in a screen-space
// mode is placed over the screen: its rectangle is the screen divided by the scale factor, so one canvas
// unit is scaleFactor pixels. For an overlay canvas, world coordinates are screen pixels.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"

namespace vl {

class Camera;
class RectTransform;
template <class T>
class FieldList;

enum class RenderMode : std::uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Drawing rank among canvases: higher is drawn later, on top (and hit first). A nested canvas uses
    // its own only with overrideSorting; otherwise it draws as part of its parent canvas.
    int sortingOrder = 0;
    bool overrideSorting = false;
    // The camera of a ScreenSpaceCamera or WorldSpace canvas. A ScreenSpaceCamera canvas without one
    // behaves as an overlay.
    Ref<Camera> worldCamera;
    float planeDistance = 100;           // world units in front of the camera (ScreenSpaceCamera)
    float referencePixelsPerUnit = 100;  // sprite pixels per canvas unit at their own pixels-per-unit
    bool pixelPerfect = false;           // kept for data; nothing is drawn headless

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Pixels per canvas unit; a nested canvas reads its root's. A CanvasScaler on the root sets it;
    // without one, set it here (a value that is not positive and finite is logged and ignored).
    float scaleFactor() const;
    void set_scaleFactor(float factor);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;
    // The order this canvas is drawn with: its own at the root or with overrideSorting, else its
    // parent canvas's.
    int renderSortingOrder() const;
    // The camera events on this canvas are seen through: none for an overlay (or a camera canvas
    // without a camera).
    Camera* eventCamera() const;
    // Overlay-like: placed in screen pixels.
    bool IsScreenSpaceOverlayLike() const;

    // Places the root canvases, applies rect values set by data and rebuilds layouts now. The engine
    // does it every frame before pointer events and after LateUpdate.
    static void ForceUpdateCanvases();

private:
    friend void VlDescribeFields(Canvas*, ::vl::FieldList<Canvas>&);
    float scaleFactor_ = 1;
};

enum class ScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode : std::uint8_t { MatchWidthOrHeight, Expand, Shrink };
enum class PhysicalUnit : std::uint8_t { Centimeters, Millimeters, Inches, Points, Picas };

// Sets its root canvas's scale factor from the screen, every canvas update.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;                  // ConstantPixelSize
    Vector2 referenceResolution{800, 600};  // ScaleWithScreenSize: the layout's design size in pixels
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 follows the width, 1 the height, between blends (in log space)
    PhysicalUnit physicalUnit = PhysicalUnit::Points;
    float fallbackScreenDPI = 96;  // ConstantPhysicalSize when the screen reports no dpi
    float defaultSpriteDPI = 96;
    float referencePixelsPerUnit = 100;

    // The factor for the current screen; a reference resolution that is not positive is an error
    // logged (once) and gives 1.
    float ComputeScaleFactor() const;
    void OnEnable() override;

private:
    mutable bool badReferenceLogged_ = false;
};

// Fades and gates everything below it: alpha multiplies, interactable and blocksRaycasts switch off
// interaction and hits for the whole subtree, unless a group below sets ignoreParentGroups.
class CanvasGroup : public Component {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const;
    void set_alpha(float a);  // clamped to 0..1; a value that is not finite is logged and ignored

    // Over the enabled groups on `go` and its parents, up to the first that ignores its parents.
    static float EffectiveAlpha(const GameObject* go);
    static bool AllowsInteraction(const GameObject* go);
    static bool AllowsRaycasts(const GameObject* go);

private:
    friend void VlDescribeFields(CanvasGroup*, ::vl::FieldList<CanvasGroup>&);
    float alpha_ = 1;
};

}  // namespace vl
