// The screen-space draw list: coloured triangles, text and clip rects in painter's order, filled by
// the 3D pass and the UI, then drawn by a render backend. Also the text measurer and the contributors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"

namespace engine {

// A rectangle in screen pixels: origin top left, y down.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // The overlap of two rects (zero size when they do not meet).
    Rect Intersect(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

// One vertex of a triangle, laid out as the backends take it.
struct DrawVertex {
    glm::vec2 position{0.0f};  // pixels
    Color32 color;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A run of text in its own colour (rich text "<color=...>" is parsed into these).
struct TextSpan {
    std::string text;
    Color color = Colors::white;
};

// A block of text laid out in a rect.
struct TextItem {
    std::string text;             // UTF-8; "\n" breaks a line
    std::vector<TextSpan> spans;  // when not empty, drawn instead of `text` / `color`
    float fontSize = 24.0f;       // pixels
    Color color = Colors::white;
    std::optional<Color> outline;  // outlined when set
    float outlineWidth = 2.0f;     // pixels
    Rect rect;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = false;  // break lines at the rect's width (between words, or anywhere in Hangul)
    bool bold = false;
    float lineSpacing = 1.0f;  // multiplies the font's line height
};

class DrawList {
public:
    enum class CommandKind { Triangles, Text, PushClip, PopClip };
    struct Command {
        CommandKind kind = CommandKind::Triangles;
        uint32_t first = 0;  // Triangles: first index; Text: index into Texts()
        uint32_t count = 0;  // Triangles: number of indices
        bool opaque = true;  // Triangles: every vertex has alpha 255
        Rect clip;           // PushClip: the clip in force after the push (already intersected)
    };

    void Clear();

    // --- Triangles (any winding) ---
    void AddTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color color);
    void AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);
    // A convex quad a-b-c-d in order around its edge.
    void AddQuad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, Color color);
    // A convex polygon, points in order around its edge.
    void AddConvexPolygon(const glm::vec2* points, size_t count, Color color);
    void AddRectFilled(const Rect& rect, Color color);
    // The border of a rect, `thickness` pixels drawn inside it.
    void AddRect(const Rect& rect, Color color, float thickness = 1.0f);
    void AddRoundedRectFilled(const Rect& rect, float radius, Color color);
    void AddCircleFilled(glm::vec2 center, float radius, Color color, int segments = 0);
    void AddCircle(glm::vec2 center, float radius, Color color, float thickness = 1.0f, int segments = 0);
    void AddLine(glm::vec2 from, glm::vec2 to, Color color, float thickness = 1.0f);
    // Raw vertices and indices (indices relative to the first of `vertices`).
    void AddMesh(const DrawVertex* vertices, size_t vertexCount, const int* indices, size_t indexCount);

    // --- Text ---
    void AddText(TextItem item);
    // One line of text at a point, aligned around it as asked (world labels, debug text).
    void AddTextAt(std::string_view text, glm::vec2 point, float fontSize, Color color, HAlign align = HAlign::Center,
                   VAlign valign = VAlign::Middle, std::optional<Color> outline = std::nullopt);

    // --- Clipping (scroll views): items between a push and its pop are cut to the rect ---
    void PushClip(const Rect& rect);
    void PopClip();
    // The clip now in force, if any.
    std::optional<Rect> CurrentClip() const;

    const std::vector<Command>& Commands() const { return commands; }
    const std::vector<DrawVertex>& Vertices() const { return vertices; }
    const std::vector<int>& Indices() const { return indices; }
    const std::vector<TextItem>& Texts() const { return texts; }
    size_t TriangleCount() const { return indices.size() / 3; }

    // Reserves room for about this many triangles (the 3D pass knows its count).
    void Reserve(size_t triangles);
    // Appends vertices and indices in one go; the indices are relative to the returned base.
    // For the 3D pass: fill the returned spans directly.
    struct MeshSpan {
        DrawVertex* vertices;
        int* indices;
        int baseVertex;
    };
    MeshSpan Allocate(size_t vertexCount, size_t indexCount, bool opaque);

private:
    void ExtendTriangles(size_t indexCount, bool opaque);

    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<TextItem> texts;
    std::vector<Command> commands;
    std::vector<Rect> clipStack;
};

// Width and height of text at a size, for layout. The SDL backend measures with the real font;
// without it an estimate from the code points is used.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width and height in pixels of one line (no line breaks inside).
    virtual glm::vec2 MeasureLine(std::string_view utf8, float fontSize, bool bold) const = 0;
    // Distance from one line's top to the next one's.
    virtual float LineHeight(float fontSize, bool bold) const = 0;
};

// The estimate used headless: wide characters (Hangul, CJK) one em, others 0.55 em, lines 1.25 em.
class EstimatedTextMeasurer : public TextMeasurer {
public:
    glm::vec2 MeasureLine(std::string_view utf8, float fontSize, bool bold) const override;
    float LineHeight(float fontSize, bool bold) const override;
};

// Something that draws into the screen-space list after the 3D pass (the UI canvases).
// It unregisters itself when destroyed.
class DrawContributor {
public:
    virtual ~DrawContributor();
    virtual void Draw(DrawList& list, int screenWidth, int screenHeight) = 0;
    // Lower orders draw first (under higher ones); equal orders keep registration order.
    virtual int SortOrder() const { return 0; }
};

namespace Render {
// Size of a block of text as it would be laid out: lines broken at "\n", and at `wrapWidth` when > 0.
glm::vec2 MeasureText(std::string_view utf8, float fontSize, bool bold = false, float wrapWidth = 0.0f);
float LineHeight(float fontSize, bool bold = false);
// The measurer in use (the estimate unless a backend installed its own).
const TextMeasurer& Measurer();
// Installs a measurer (null: back to the estimate). The caller keeps it alive while installed.
void SetTextMeasurer(const TextMeasurer* measurer);

void AddContributor(DrawContributor* contributor);
void RemoveContributor(DrawContributor* contributor);
// The registered contributors by sort order, then registration order.
std::vector<DrawContributor*> Contributors();
}  // namespace Render

}  // namespace engine
