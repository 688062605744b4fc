// Text at a world point.
#include "engine/render/WorldText.h"

#include "engine/render/ScenePass.h"

namespace engine {

// Hands the pass a centred item at the offset point, taken through the object's transform; empty
// text or zero alpha adds nothing to draw.
void WorldText::Collect(ScenePass& pass) {
    if (text.empty() || color.a <= 0.0f) return;
    TextItem item;
    item.text = text;
    item.fontSize = fontSize;
    item.color = color;
    item.outline = outline;
    item.bold = bold;
    item.align = HAlign::Center;
    item.valign = VAlign::Middle;
    pass.AddWorldText(transform().TransformPoint(offset), item);
}

}  // namespace engine
