// Images and texts of the UI.
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/render/SpriteShapes.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/RichText.h"

namespace engine {

// Draws images and texts into the UI's draw list, and measures texts for layout. An image is first
// cut to its fill share, then drawn as a plain rect, a picture or a styled shape, depending on its
// sprite key. A text is split into coloured spans and handed over as one item with sizes in
// pixels, while its measuring methods work on the text without tags. Both multiply their colours
// by the context's tint and alpha.
Rect Image::FilledRect(const Rect& rect, float amount, FillMethod method, bool fromEnd) {
    float share = std::clamp(amount, 0.0f, 1.0f);
    Rect r = rect;
    if (method == FillMethod::Horizontal) {
        r.width = rect.width * share;
        if (fromEnd) r.x = rect.xMax() - r.width;
    } else {
        // Screen y runs down: "from the bottom" keeps the lower part.
        r.height = rect.height * share;
        // For a rect at y 100 and 80 high, a share of 0.25 leaves a height of 20, and y moves to
        // 180 - 20 = 160.
        if (!fromEnd) r.y = rect.yMax() - r.height;
    }
    return r;
}

void Image::DrawUI(const UIDrawContext& context) {
    Rect rect = filled ? FilledRect(context.rect, fillAmount, fillMethod, fillFromEnd) : context.rect;
    // A fill amount of 0 ends here, so an empty bar draws nothing.
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    Color c = color * context.tint;
    c.a *= context.alpha;
    if (c.a <= 0.0f) return;
    if (sprite.empty()) {
        context.list.AddRectFilled(rect, c);
    } else if (const SpritePicture* picture = SpriteShapes::FindPicture(sprite)) {
        SpriteShapes::DrawPicture(context.list, *picture, rect, c);
    } else if (showSpriteLabel) {
        SpriteShapes::Draw(context.list, sprite, rect, c);
    } else {
        // Backgrounds and buttons: the key's shape and colour without its label.
        SpriteStyle style = SpriteShapes::StyleFor(sprite);
        Color shaped = style.color * c;
        float side = std::min(rect.width, rect.height);
        switch (style.shape) {
            case SpriteShape::Rect: context.list.AddRectFilled(rect, shaped); break;
            case SpriteShape::Circle: context.list.AddCircleFilled(rect.Center(), side * 0.5f, shaped); break;
            case SpriteShape::Diamond: {
                // The corners are the midpoints of the rect's sides, so the diamond stretches with
                // a rect that is not square.
                glm::vec2 m = rect.Center();
                context.list.AddQuad({m.x, rect.y}, {rect.xMax(), m.y}, {m.x, rect.yMax()}, {rect.x, m.y}, shaped);
                break;
            }
            default: context.list.AddRoundedRectFilled(rect, side * 0.18f, shaped); break;
        }
    }
}

void Text::SetText(std::string_view value) { text = std::string(value); }

std::vector<TextSpan> Text::Spans() const {
    // Plain text becomes one span in the base colour, and an empty text gives no spans rather than
    // one blank span.
    if (!richText) return text.empty() ? std::vector<TextSpan>{} : std::vector<TextSpan>{{text, color}};
    return ParseRichText(text, color);
}

std::string Text::PlainText() const { return richText ? StripRichText(text) : text; }

size_t Text::Length() const { return CodePointCount(PlainText()); }

float Text::PreferredWidth() const { return Render::MeasureText(PlainText(), fontSize, bold).x; }

float Text::PreferredHeight() const {
    // The wrap width comes from the object's current layout, so the height is only as current as
    // that; without an object the width is 0, the same value passed when wrapping is off.
    float width = gameObject ? RectTransform::FrameOf(gameObject).rectSize.x : 0.0f;
    return Render::MeasureText(PlainText(), fontSize, bold, wrap ? width : 0.0f).y * lineSpacing;
}

void Text::DrawUI(const UIDrawContext& context) {
    if (text.empty()) return;
    float pixels = context.frame.pixelsPerUnit * std::abs(context.frame.scale.y);
    // Text under one pixel high is skipped, as is any text whose scale has collapsed to 0.
    if (pixels <= 0.0f || fontSize * pixels < 1.0f) return;
    TextItem item;
    item.spans = Spans();
    for (TextSpan& span : item.spans) {
        span.color *= context.tint;
        span.color.a *= context.alpha;
    }
    item.color = color * context.tint;
    item.color.a *= context.alpha;
    item.fontSize = fontSize * pixels;
    if (outlineColor) {
        Color outline = *outlineColor;
        // The outline fades with the groups and the tint's alpha but keeps its own hue, unlike the
        // spans, which take the full tint.
        outline.a *= context.alpha * context.tint.a;
        item.outline = outline;
        // The outline is at least one pixel wide, so it stays visible on small screens.
        item.outlineWidth = std::max(1.0f, outlineWidth * pixels);
    }
    item.rect = context.rect;
    int a = static_cast<int>(alignment);
    // This relies on Anchor listing its values row by row, left to right: MiddleRight is 5, so 5 %
    // 3 = 2 gives Right and 5 / 3 = 1 gives Middle. Reordering the enum would break it.
    item.align = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
    item.valign = a / 3 == 0 ? VAlign::Top : a / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
    item.wrap = wrap;
    item.bold = bold;
    item.lineSpacing = lineSpacing;
    context.list.AddText(std::move(item));
}

}  // namespace engine
