/*
 * Sizes and places root canvases for the screen or a camera, works out their scale, and answers
 * what canvases and groups further up the hierarchy impose on an object. Enabled canvases sit in a
 * shared list that UpdateCanvases goes through: it places the roots, applies rect values down
 * their subtrees, then rebuilds layouts, each step relying on the one before. A CanvasScaler feeds
 * its factor into the canvas just before placement. Nested canvases take scale, render mode and
 * camera from their topmost canvas.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/detail/UISystem.h"

namespace vl {

VL_ENUM(RenderMode, {"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
        {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera}, {"WorldSpace", RenderMode::WorldSpace});
VL_ENUM(ScaleMode, {"ConstantPixelSize", ScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize},
        {"ConstantPhysicalSize", ScaleMode::ConstantPhysicalSize});
VL_ENUM(ScreenMatchMode, {"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
        {"Expand", ScreenMatchMode::Expand}, {"Shrink", ScreenMatchMode::Shrink});
VL_ENUM(PhysicalUnit, {"Centimeters", PhysicalUnit::Centimeters}, {"Millimeters", PhysicalUnit::Millimeters},
        {"Inches", PhysicalUnit::Inches}, {"Points", PhysicalUnit::Points}, {"Picas", PhysicalUnit::Picas});

VL_COMPONENT(Canvas, fields.Add("renderMode", &Canvas::renderMode)
                         .Add("sortingOrder", &Canvas::sortingOrder)
                         .Add("overrideSorting", &Canvas::overrideSorting)
                         .Add("worldCamera", &Canvas::worldCamera)
                         .Add("planeDistance", &Canvas::planeDistance)
                         .Add("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
                         .Add("pixelPerfect", &Canvas::pixelPerfect)
                         .Add("scaleFactor", &Canvas::scaleFactor_));

VL_COMPONENT(CanvasScaler, fields.Add("uiScaleMode", &CanvasScaler::uiScaleMode)
                               .Add("scaleFactor", &CanvasScaler::scaleFactor)
                               .Add("referenceResolution", &CanvasScaler::referenceResolution)
                               .Add("screenMatchMode", &CanvasScaler::screenMatchMode)
                               .Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
                               .Add("physicalUnit", &CanvasScaler::physicalUnit)
                               .Add("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
                               .Add("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI)
                               .Add("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit));

// alpha_ is registered as the bare field, past set_alpha and its clamp; alpha() therefore clamps
// again when it is read.
VL_COMPONENT(CanvasGroup, fields.Add("alpha", &CanvasGroup::alpha_)
                              .Add("interactable", &CanvasGroup::interactable)
                              .Add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                              .Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups));

namespace ui::detail {

// Replaces the object's transform when it is not a RectTransform and keeps an existing one, so a
// second call replaces nothing.
RectTransform* EnsureRectTransform(Component* c) {
    auto* rt = dynamic_cast<RectTransform*>(c->transform());
    if (!rt) rt = c->gameObject()->ReplaceTransform<RectTransform>();
    // Data sets rect values before the objects wake: put them in place before anyone reads the pose.
    rt->ForceUpdateRectTransforms();
    return rt;
}

void SyncSubtree(Transform* top) {
    // Static so that its capacity is kept between calls. A walk needs the stack to itself until it
    // is empty: a nested call would clear the entries still waiting.
    static std::vector<Transform*> stack;
    stack.clear();
    stack.push_back(top);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (auto* rt = dynamic_cast<RectTransform*>(t)) {
            rt->ForceUpdateRectTransforms();
            rt->ReportBadSize();
        }
        // Children go on the stack after their parent was updated, so a rect is worked out against
        // a parent that is already current. Plain transforms are not updated, but the walk still
        // passes through them to rects below. Siblings come off last first.
        for (Transform* child : t->children()) stack.push_back(child);
    }
}

// Expects a root canvas; the callers check that. World space canvases keep the pose they were
// given. On a 1920x1080 screen with a factor of 2, an overlay canvas gets size 960x540, centre
// (960, 540) and scale 2, and so covers the whole screen.
void PlaceRootCanvas(Canvas* canvas) {
    RectTransform* rt = canvas->rectTransform();
    if (!rt || canvas->renderMode == RenderMode::WorldSpace) return;
    // This must come before the factor is read below. A computed factor that is zero or not finite
    // is refused by set_scaleFactor, which leaves the previous one in force.
    if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
        canvas->set_scaleFactor(scaler->ComputeScaleFactor());
    const float s = canvas->scaleFactor();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Vector2 size(w / s, h / s);
    // Null in overlay mode, and also in camera mode with no camera set; both are then placed in
    // screen pixels.
    Camera* cam = canvas->eventCamera();
    if (!cam) {
        rt->DriveAsRootCanvas(size, Vector3(w * 0.5f, h * 0.5f, 0), Quaternion::identity, s);
        return;
    }
    // In front of the camera at planeDistance, facing it, one screen pixel wide per scaleFactor units.
    const float d = canvas->planeDistance;
    // Projects the screen centre and the points one pixel to its right and above it. The
    // differences are the world vectors of one pixel at distance d, whatever the camera's
    // projection.
    const Vector3 centre = cam->ScreenToWorldPoint(Vector3(w * 0.5f, h * 0.5f, d));
    const Vector3 px = cam->ScreenToWorldPoint(Vector3(w * 0.5f + 1, h * 0.5f, d)) - centre;
    const Vector3 py = cam->ScreenToWorldPoint(Vector3(w * 0.5f, h * 0.5f + 1, d)) - centre;
    const float unit = py.magnitude();
    // Written as !(x > 0) so that NaN fails too. Points that coincide give no direction to build a
    // rotation from, so the canvas falls back to the overlay placement.
    if (!(unit > 0) || !std::isfinite(unit) || !(px.magnitude() > 0)) {
        rt->DriveAsRootCanvas(size, Vector3(w * 0.5f, h * 0.5f, 0), Quaternion::identity, s);
        return;
    }
    // Right cross up gives the forward axis. If a pixel is 0.01 world units high and the factor is
    // 2, the scale is 0.02; a 1080 pixel screen gives a canvas 540 high, which spans 10.8 units,
    // just the height of 1080 pixels.
    const Quaternion rot = Quaternion::LookRotation(Vector3::Cross(px, py).normalized(), py.normalized());
    rt->DriveAsRootCanvas(size, centre, rot, unit * s);
}

void UpdateCanvases() {
    auto& list = Canvases();
    // Indexing and reading the size again each time keeps the loop valid if OnEnable appends a
    // canvas meanwhile, which could invalidate iterators.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->isRootCanvas()) PlaceRootCanvas(list[i]);
    }
    // Rect values written by data land here at the latest, parents before children.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->isRootCanvas()) SyncSubtree(list[i]->transform());
    }
    RebuildAllLayouts();
}

}  // namespace ui::detail

// ---- Canvas ----
void Canvas::Awake() { ui::detail::EnsureRectTransform(this); }

// Placement comes before the subtree sync, so that children are measured against the root's new
// size. A nested canvas skips placement and syncs its own subtree only.
void Canvas::OnEnable() {
    ui::detail::Canvases().push_back(this);
    if (isRootCanvas()) ui::detail::PlaceRootCanvas(this);
    // A canvas built from data wakes with its rect values set but not yet applied.
    ui::detail::SyncSubtree(transform());
}

void Canvas::OnDisable() { ui::detail::Remove(ui::detail::Canvases(), this); }

// A nested canvas reports the root's factor; its own scaleFactor_ is stored but not used while it
// is nested. The recursion is one level deep, since the root is its own root.
float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root && root != this ? root->scaleFactor() : scaleFactor_;
}

void Canvas::set_scaleFactor(float factor) {
    // The negated test also refuses NaN. PlaceRootCanvas divides the screen size by this value, so
    // zero must not get in. An accepted factor shows at the next placement.
    if (!(factor > 0) || !std::isfinite(factor)) {
        LogErrorFormat(gameObject(), "Canvas '{}': scale factor {:.6f} must be positive; kept {:.6f}",
                       gameObject()->name(), factor, scaleFactor_);
        return;
    }
    scaleFactor_ = factor;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

// Climbs to the top without stopping at the first hit, so the highest canvas wins. With none
// above, the result is this canvas, never null. Whether a canvas is enabled is not looked at.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent()) {
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    }
    return root;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

// The nearest canvas, from this one upwards, that overrides sorting or is the root decides. With a
// root order of 5 and a nested order of 9, the nested canvas gives 5, or 9 once overrideSorting is
// set.
int Canvas::renderSortingOrder() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        auto* c = t->gameObject()->GetComponent<Canvas>();
        if (!c) continue;
        if (c->overrideSorting || c->isRootCanvas()) return c->sortingOrder;
    }
    return sortingOrder;
}

// Mode and camera both come from the root, so those set on a nested canvas have no effect here. A
// world space root returns its camera too, which may be null.
Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->worldCamera.get();
}

// Matches the fallback in PlaceRootCanvas: camera mode without a camera is laid out in screen
// pixels. A world space canvas without a camera does not count.
bool Canvas::IsScreenSpaceOverlayLike() const {
    const Canvas* root = rootCanvas();
    return root->renderMode == RenderMode::ScreenSpaceOverlay ||
           (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera);
}

void Canvas::ForceUpdateCanvases() { ui::detail::UpdateCanvases(); }

// ---- CanvasScaler ----
void CanvasScaler::OnEnable() {
    // Applies the scaler at once when the canvas is already enabled. If the canvas is enabled
    // later, its own OnEnable does the placement.
    if (auto* c = GetComponent<Canvas>(); c && c->isActiveAndEnabled() && c->isRootCanvas())
        ui::detail::PlaceRootCanvas(c);
}

float CanvasScaler::ComputeScaleFactor() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor > 0 && std::isfinite(scaleFactor) ? scaleFactor : 1.f;
        case ScaleMode::ScaleWithScreenSize: {
            if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) ||
                !std::isfinite(referenceResolution.x) || !std::isfinite(referenceResolution.y)) {
                // Logs once per run of bad values, as this is computed at each placement. A good
                // resolution clears the flag, so a later bad one is reported again.
                if (!badReferenceLogged_) {
                    LogErrorFormat(gameObject(),
                                   "CanvasScaler '{}': reference resolution ({:.6f}, {:.6f}) must be "
                                   "positive; scale 1 used",
                                   gameObject()->name(), referenceResolution.x, referenceResolution.y);
                    badReferenceLogged_ = true;
                }
                return 1.f;
            }
            badReferenceLogged_ = false;
            const float rw = w / referenceResolution.x, rh = h / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::MatchWidthOrHeight: {
                    // Blending in log space keeps a match of 0.5 symmetric between the two.
                    const float m = Mathf::Clamp01(matchWidthOrHeight);
                    const float lw = std::log2(rw), lh = std::log2(rh);
                    // With rw = 2, rh = 0.5 and m = 0.5, the logs 1 and -1 blend to 0 and the
                    // factor is 1, where a plain average would give 1.25. A match of 0 follows the
                    // width alone, 1 the height.
                    return std::exp2(lw + (lh - lw) * m);
                }
                // The smaller ratio keeps the whole reference area visible. For 800x600 on a
                // 1600x900 screen the ratios are 2 and 1.5; 1.5 gives a canvas about 1067x600,
                // never below the reference on either side.
                case ScreenMatchMode::Expand:
                    return Mathf::Min(rw, rh);
                // The larger ratio, 2 in the same case, gives 800x450: neither side exceeds the
                // reference, and part of its height is lost.
                case ScreenMatchMode::Shrink:
                    return Mathf::Max(rw, rh);
            }
            return 1.f;
        }
        case ScaleMode::ConstantPhysicalSize: {
            const float dpi = Screen::dpi() > 0 ? Screen::dpi() : fallbackScreenDPI;
            // How many of the chosen unit make an inch, so dpi / target is pixels per unit: 144
            // dpi in points gives 144 / 72 = 2.
            float target = 72;
            switch (physicalUnit) {
                case PhysicalUnit::Centimeters:
                    target = 2.54f;
                    break;
                case PhysicalUnit::Millimeters:
                    target = 25.4f;
                    break;
                case PhysicalUnit::Inches:
                    target = 1;
                    break;
                case PhysicalUnit::Points:
                    target = 72;
                    break;
                case PhysicalUnit::Picas:
                    target = 6;
                    break;
            }
            return dpi / target;
        }
    }
    return 1.f;
}

// ---- CanvasGroup ----
float CanvasGroup::alpha() const { return Mathf::Clamp01(alpha_); }

// Values out of range are clamped, so 1.2 becomes 1, but NaN and infinities are refused and the
// old alpha stays.
void CanvasGroup::set_alpha(float a) {
    if (!std::isfinite(a)) {
        LogErrorFormat(gameObject(), "CanvasGroup '{}': alpha is not finite; kept {:.6f}",
                       gameObject()->name(), alpha_);
        return;
    }
    alpha_ = Mathf::Clamp01(a);
}

namespace {
// Calls f on the enabled groups from go upwards until f returns false. A null go visits nothing,
// which leaves callers with their starting value.
template <class F>
void WalkGroups(const GameObject* go, F&& f) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (const auto& c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            if (!f(*g)) return;
            // Only noted here, not acted on: other groups on the same object still count, and the
            // walk ends before the parent.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

// The product of the groups passed: 0.5 inside 0.8 gives 0.4, or 0.5 if the inner group ignores
// its parents. Without groups it is 1.
float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1;
    WalkGroups(go, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    // The assignment is intended: it stores the answer and returns it, so the first group that
    // forbids interaction ends the walk with false.
    WalkGroups(go, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

// Allowed unless a visited group has blocksRaycasts off; no groups, or a null object, means true.
bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    WalkGroups(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace vl
