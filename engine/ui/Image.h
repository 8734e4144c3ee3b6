#pragma once
// Shows a sprite (or a plain rectangle of its colour when it has none); can fill part of itself, as
// progress bars do. RawImage shows a texture through a window of texture coordinates.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Sprite.h"

namespace vl {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type : std::uint8_t { Simple, Sliced, Tiled, Filled };
    enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void set_sprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }
    // By name (Sprite::Find). An unknown name is an error logged naming this object; the image keeps
    // the sprite it had and returns false.
    bool SetSprite(std::string_view name);
    std::string_view spriteName() const;

    // 0..1: the part shown when type is Filled. Clamped; a value that is not finite is logged and ignored.
    float fillAmount() const;
    void set_fillAmount(float amount);

    // Sprite pixels per canvas unit.
    float pixelsPerUnit() const;
    // Size delta to the sprite's size in canvas units (nothing without a sprite).
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;

private:
    friend void VlDescribeFields(Image*, ::vl::FieldList<Image>&);
    std::shared_ptr<const Sprite> sprite_;
    float fillAmount_ = 1;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<const Texture2D>& texture() const { return texture_; }
    void set_texture(std::shared_ptr<const Texture2D> t) { texture_ = std::move(t); }
    bool SetTexture(std::string_view name);  // like Image::SetSprite

    // The window of the texture shown, in texture coordinates (0..1 covers it once); moving it past 1
    // repeats the texture.
    Rect uvRect() const { return {uvRect_.x, uvRect_.y, uvRect_.z, uvRect_.w}; }
    void set_uvRect(const Rect& r);  // values that are not finite are logged and ignored

    void SetNativeSize();

private:
    friend void VlDescribeFields(RawImage*, ::vl::FieldList<RawImage>&);
    std::shared_ptr<const Texture2D> texture_;
    Vector4 uvRect_{0, 0, 1, 1};  // x, y, width, height
};

}  // namespace vl
