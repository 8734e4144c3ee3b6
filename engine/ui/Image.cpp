/*
 * Implements the two picture graphics: one shows a sprite and reports its size to layout, the
 * other shows a window of a texture. Lookups by name replace the held resource after they succeed,
 * and setters refuse values that are not finite, so a bad call leaves the previous state in place.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vl {

VL_ENUM(Image::Type, {"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced},
        {"Tiled", Image::Type::Tiled}, {"Filled", Image::Type::Filled});
VL_ENUM(Image::FillMethod, {"Horizontal", Image::FillMethod::Horizontal},
        {"Vertical", Image::FillMethod::Vertical}, {"Radial90", Image::FillMethod::Radial90},
        {"Radial180", Image::FillMethod::Radial180}, {"Radial360", Image::FillMethod::Radial360});

// The sprite and fill amount are registered as raw fields, so a value written through these
// pointers does not pass the setters.
VL_COMPONENT(Image, fields.Base<Graphic>()
                        .Add("sprite", &Image::sprite_)
                        .Add("type", &Image::type)
                        .Add("fillMethod", &Image::fillMethod)
                        .Add("fillAmount", &Image::fillAmount_)
                        .Add("fillOrigin", &Image::fillOrigin)
                        .Add("fillClockwise", &Image::fillClockwise)
                        .Add("preserveAspect", &Image::preserveAspect));
VL_COMPONENT(RawImage,
             fields.Base<Graphic>().Add("texture", &RawImage::texture_).Add("uvRect", &RawImage::uvRect_));

bool Image::SetSprite(std::string_view name) {
    auto s = Sprite::Find(name);
    if (!s) {
        LogErrorFormat(gameObject(), "Image '{}': no sprite named '{}'; kept '{}'", gameObject()->name(),
                       name, spriteName());
        return false;
    }
    sprite_ = std::move(s);
    return true;
}

// The view points into the sprite's own name, so it must not outlive that sprite; it is empty
// without one.
std::string_view Image::spriteName() const {
    return sprite_ ? std::string_view(sprite_->name) : std::string_view{};
}

// Clamped again on reading because the registered field can be written without the setter.
float Image::fillAmount() const { return Mathf::Clamp01(fillAmount_); }

void Image::set_fillAmount(float amount) {
    // Tested before clamping, since comparisons with NaN are false and a clamp cannot be relied on
    // to catch it.
    if (!std::isfinite(amount)) {
        LogErrorFormat(gameObject(), "Image '{}': fill amount is not finite; kept {:.6f}",
                       gameObject()->name(), fillAmount_);
        return;
    }
    fillAmount_ = Mathf::Clamp01(amount);
}

// A missing or non-positive density falls back to 100 on either side, which also keeps the
// division away from zero. A sprite of 200 on a canvas of 100 gives 2, so 400 pixels take 200
// units.
float Image::pixelsPerUnit() const {
    const float spritePpu = sprite_ && sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100.f;
    const Canvas* c = canvas();
    const float reference = c && c->referencePixelsPerUnit > 0 ? c->referencePixelsPerUnit : 100.f;
    return spritePpu / reference;
}

float Image::preferredWidth() const { return sprite_ ? sprite_->width / pixelsPerUnit() : 0.f; }
float Image::preferredHeight() const { return sprite_ ? sprite_->height / pixelsPerUnit() : 0.f; }

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!sprite_ || !rt) return;
    // With both anchors at one point the size delta is the whole size, not an addition to the
    // parent's.
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta(Vector2(preferredWidth(), preferredHeight()));
}

bool RawImage::SetTexture(std::string_view name) {
    auto t = Texture2D::Find(name);
    if (!t) {
        LogErrorFormat(gameObject(), "RawImage '{}': no texture named '{}'; kept '{}'", gameObject()->name(),
                       name, texture_ ? texture_->name : std::string());
        return false;
    }
    texture_ = std::move(t);
    return true;
}

void RawImage::set_uvRect(const Rect& r) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) {
        LogErrorFormat(gameObject(), "RawImage '{}': uvRect with values that are not finite; ignored",
                       gameObject()->name());
        return;
    }
    uvRect_ = Vector4(r.x, r.y, r.width, r.height);
}

void RawImage::SetNativeSize() {
    auto* rt = rectTransform();
    if (!texture_ || !rt) return;
    rt->set_anchorMax(rt->anchorMin());
    // z and w hold the window's width and height: a 256 by 256 texture with a 0.5 by 1 window
    // becomes 128 by 256.
    rt->set_sizeDelta(Vector2(static_cast<float>(texture_->width) * uvRect_.z,
                              static_cast<float>(texture_->height) * uvRect_.w));
}

}  // namespace vl
