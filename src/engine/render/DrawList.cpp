// The screen-space draw list, the estimated text measurer and the registry of draw contributors.
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/TextLayout.h"

namespace engine {

// Turns shapes, text and clip changes into one ordered command stream over shared vertex, index
// and text arrays, and supplies text sizes and the sorted contributors. Filled shapes end up in
// Allocate, which grows the arrays and lets ExtendTriangles join the new indices to the last
// command when it can. Clips nest through a stack whose top is already intersected with the outer
// ones. The installed measurer and the contributor list are process-wide state, held as borrowed
// pointers.
Rect Rect::Intersect(const Rect& other) const {
    float left = std::max(x, other.x), top = std::max(y, other.y);
    float right = std::min(xMax(), other.xMax()), bottom = std::min(yMax(), other.yMax());
    // Rects that do not meet would give a negative size: spans 0 to 10 and 20 to 30 yield 10 - 20,
    // which becomes 0.
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// The arrays keep their capacity, so refilling the list next time can reuse the memory. Clips
// still open are dropped too.
void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    texts.clear();
    commands.clear();
    clipStack.clear();
}

void DrawList::Reserve(size_t triangles) {
    // Two vertices per triangle matches quads, which use four vertices for two triangles. The room
    // is added to what the list already holds.
    vertices.reserve(vertices.size() + triangles * 2);
    indices.reserve(indices.size() + triangles * 3);
}

// Expects the indices to be appended already, since the start is counted back from the end of the
// array. Only the last command can grow: text or a clip change in between starts a new one, which
// keeps painter's order. Two opaque quads in a row make one command of 12 indices.
void DrawList::ExtendTriangles(size_t indexCount, bool opaque) {
    if (!commands.empty() && commands.back().kind == CommandKind::Triangles && commands.back().opaque == opaque) {
        commands.back().count += static_cast<uint32_t>(indexCount);
        return;
    }
    Command command;
    command.kind = CommandKind::Triangles;
    command.first = static_cast<uint32_t>(indices.size() - indexCount);
    command.count = static_cast<uint32_t>(indexCount);
    command.opaque = opaque;
    commands.push_back(command);
}

// The caller must fill both spans before adding anything else, because later growth may move the
// arrays and leave the pointers dangling. Stored indices are absolute, so baseVertex has to be
// added to each local one.
DrawList::MeshSpan DrawList::Allocate(size_t vertexCount, size_t indexCount, bool opaque) {
    int base = static_cast<int>(vertices.size());
    vertices.resize(vertices.size() + vertexCount);
    indices.resize(indices.size() + indexCount);
    ExtendTriangles(indexCount, opaque);
    return {vertices.data() + base, indices.data() + indices.size() - indexCount, base};
}

void DrawList::AddMesh(const DrawVertex* source, size_t vertexCount, const int* sourceIndices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    bool opaque = true;
    // A single vertex below alpha 255 marks the whole mesh as not opaque.
    for (size_t i = 0; i < vertexCount; ++i) opaque = opaque && source[i].color.a == 255;
    MeshSpan span = Allocate(vertexCount, indexCount, opaque);
    std::copy(source, source + vertexCount, span.vertices);
    for (size_t i = 0; i < indexCount; ++i) {
        int index = sourceIndices[i];
        // An index outside the mesh would read another item's vertex; it points at the first instead.
        if (index < 0 || static_cast<size_t>(index) >= vertexCount) index = 0;
        span.indices[i] = span.baseVertex + index;
    }
}

void DrawList::AddTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    DrawVertex v[3] = {a, b, c};
    static const int order[3] = {0, 1, 2};
    AddMesh(v, 3, order, 3);
}

void DrawList::AddTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color color) {
    Color32 c32 = ToColor32(color);
    AddTriangle(DrawVertex{a, c32}, DrawVertex{b, c32}, DrawVertex{c, c32});
}

void DrawList::AddConvexPolygon(const glm::vec2* points, size_t count, Color color) {
    if (count < 3) return;
    Color32 c32 = ToColor32(color);
    // Tested after rounding to a byte, so a faint alpha such as 0.001 also emits nothing.
    if (c32.a == 0) return;
    MeshSpan span = Allocate(count, (count - 2) * 3, c32.a == 255);
    for (size_t i = 0; i < count; ++i) span.vertices[i] = {points[i], c32};
    // Builds a fan around the first point: a quad becomes 0-1-2 and 0-2-3. This covers the shape
    // correctly only when it is convex.
    for (size_t i = 0; i + 2 < count; ++i) {
        span.indices[i * 3] = span.baseVertex;
        span.indices[i * 3 + 1] = span.baseVertex + static_cast<int>(i + 1);
        span.indices[i * 3 + 2] = span.baseVertex + static_cast<int>(i + 2);
    }
}

void DrawList::AddQuad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, Color color) {
    glm::vec2 points[4] = {a, b, c, d};
    AddConvexPolygon(points, 4, color);
}

void DrawList::AddRectFilled(const Rect& rect, Color color) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    AddQuad({rect.x, rect.y}, {rect.xMax(), rect.y}, {rect.xMax(), rect.yMax()}, {rect.x, rect.yMax()}, color);
}

void DrawList::AddRect(const Rect& rect, Color color, float thickness) {
    // Capping at half the smaller side keeps opposite strips from overlapping: a 10 by 4 rect with
    // thickness 3 uses 2, and its side strips then have no height and are dropped.
    float t = std::min({thickness, rect.width * 0.5f, rect.height * 0.5f});
    if (t <= 0.0f) return;
    AddRectFilled({rect.x, rect.y, rect.width, t}, color);
    AddRectFilled({rect.x, rect.yMax() - t, rect.width, t}, color);
    // The sides run only between the top and bottom strips, so a translucent border does not blend
    // twice at its corners.
    AddRectFilled({rect.x, rect.y + t, t, rect.height - 2 * t}, color);
    AddRectFilled({rect.xMax() - t, rect.y + t, t, rect.height - 2 * t}, color);
}

namespace {
// A count below 3 means the choice is left to the radius: 20 pixels gives 12 + 8 = 20 segments.
int SegmentsFor(float radius, int asked) {
    if (asked >= 3) return std::min(asked, 256);
    return std::clamp(static_cast<int>(radius * 0.6f) + 8, 8, 64);
}
}  // namespace

void DrawList::AddCircleFilled(glm::vec2 center, float radius, Color color, int segments) {
    // Written as a negated test so that a NaN radius is rejected as well.
    if (!(radius > 0.0f)) return;
    int n = SegmentsFor(radius, segments);
    std::vector<glm::vec2> points(n);
    for (int i = 0; i < n; ++i) {
        float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        points[i] = center + radius * glm::vec2(std::cos(angle), std::sin(angle));
    }
    AddConvexPolygon(points.data(), points.size(), color);
}

void DrawList::AddCircle(glm::vec2 center, float radius, Color color, float thickness, int segments) {
    if (!(radius > 0.0f) || !(thickness > 0.0f)) return;
    int n = SegmentsFor(radius, segments);
    // A thickness of at least the radius puts the inner edge at the centre, so the ring becomes a
    // full disc.
    float inner = std::max(0.0f, radius - thickness);
    for (int i = 0; i < n; ++i) {
        float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / static_cast<float>(n);
        glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        AddQuad(center + d0 * radius, center + d1 * radius, center + d1 * inner, center + d0 * inner, color);
    }
}

void DrawList::AddRoundedRectFilled(const Rect& rect, float radius, Color color) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    float r = std::min({radius, rect.width * 0.5f, rect.height * 0.5f});
    if (r <= 0.5f) {
        AddRectFilled(rect, color);
        return;
    }
    // A radius of 20 gives 6 + 3 = 9 steps, thus 10 points per corner and 40 in all.
    const int perCorner = std::clamp(static_cast<int>(r * 0.3f) + 3, 3, 16);
    std::vector<glm::vec2> points;
    points.reserve(perCorner * 4 + 4);
    // The order top right, bottom right, bottom left, top left matches the start angles -90, 0, 90
    // and 180 degrees. With y down this runs clockwise on screen, and the straight edges arise
    // from joining one corner's last point to the next one's first.
    const glm::vec2 centers[4] = {{rect.xMax() - r, rect.y + r},
                                  {rect.xMax() - r, rect.yMax() - r},
                                  {rect.x + r, rect.yMax() - r},
                                  {rect.x + r, rect.y + r}};
    for (int corner = 0; corner < 4; ++corner) {
        float start = -std::numbers::pi_v<float> * 0.5f + corner * std::numbers::pi_v<float> * 0.5f;
        for (int i = 0; i <= perCorner; ++i) {
            float angle = start + std::numbers::pi_v<float> * 0.5f * static_cast<float>(i) / perCorner;
            points.push_back(centers[corner] + r * glm::vec2(std::cos(angle), std::sin(angle)));
        }
    }
    AddConvexPolygon(points.data(), points.size(), color);
}

void DrawList::AddLine(glm::vec2 from, glm::vec2 to, Color color, float thickness) {
    glm::vec2 d = to - from;
    float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length <= 0.0f || !(thickness > 0.0f)) return;
    glm::vec2 n = glm::vec2(-d.y, d.x) / length * (thickness * 0.5f);
    AddQuad(from + n, to + n, to - n, from - n, color);
}

void DrawList::AddText(TextItem item) {
    if (item.text.empty() && item.spans.empty()) return;
    Command command;
    command.kind = CommandKind::Text;
    // Taken before the push, so it is the index the new item is about to get.
    command.first = static_cast<uint32_t>(texts.size());
    texts.push_back(std::move(item));
    commands.push_back(command);
}

void DrawList::AddTextAt(std::string_view text, glm::vec2 point, float fontSize, Color color, HAlign align,
                         VAlign valign, std::optional<Color> outline) {
    TextItem item;
    item.text = std::string(text);
    item.fontSize = fontSize;
    item.color = color;
    item.outline = outline;
    item.align = align;
    item.valign = valign;
    // A zero-size rect at the point: alignment places the text around it.
    item.rect = {point.x, point.y, 0.0f, 0.0f};
    AddText(std::move(item));
}

void DrawList::PushClip(const Rect& rect) {
    // Intersecting with the enclosing clip means a nested push can only narrow the area, and a
    // backend can apply the command's rect as it stands.
    Rect clip = clipStack.empty() ? rect : clipStack.back().Intersect(rect);
    clipStack.push_back(clip);
    Command command;
    command.kind = CommandKind::PushClip;
    command.clip = clip;
    commands.push_back(command);
}

void DrawList::PopClip() {
    if (clipStack.empty()) return;  // an unmatched pop does nothing
    clipStack.pop_back();
    Command command;
    command.kind = CommandKind::PopClip;
    // Carries the outer clip that is in force again. When none is left the rect keeps its zero
    // default, which stands for no clipping rather than an empty area.
    if (!clipStack.empty()) command.clip = clipStack.back();
    commands.push_back(command);
}

std::optional<Rect> DrawList::CurrentClip() const {
    if (clipStack.empty()) return std::nullopt;
    return clipStack.back();
}

// --- Text measuring ---

glm::vec2 EstimatedTextMeasurer::MeasureLine(std::string_view utf8, float fontSize, bool bold) const {
    // Widths are summed in ems and scaled at the end: "ab" at 20 pixels is 1.1 em, so 22 pixels,
    // or 23.1 in bold. The loop relies on NextCodePoint to move `at` forward.
    float ems = 0.0f;
    for (size_t at = 0; at < utf8.size();) {
        char32_t cp = NextCodePoint(utf8, at);
        ems += IsWideCodePoint(cp) ? 1.0f : 0.55f;
    }
    return {ems * fontSize * (bold ? 1.05f : 1.0f), LineHeight(fontSize, bold)};
}

float EstimatedTextMeasurer::LineHeight(float fontSize, bool) const { return fontSize * 1.25f; }

namespace {
const EstimatedTextMeasurer& Estimate() {
    static const EstimatedTextMeasurer estimate;
    return estimate;
}
const TextMeasurer* installedMeasurer = nullptr;

struct ContributorEntry {
    DrawContributor* contributor;
    uint64_t order;
};
std::vector<ContributorEntry>& ContributorList() {
    static std::vector<ContributorEntry> list;
    return list;
}
uint64_t nextContributorOrder = 0;
}  // namespace

// By now the derived part is gone, so removal must compare pointers only and never call a virtual
// method on the contributor.
DrawContributor::~DrawContributor() { Render::RemoveContributor(this); }

namespace Render {

const TextMeasurer& Measurer() { return installedMeasurer ? *installedMeasurer : Estimate(); }

void SetTextMeasurer(const TextMeasurer* measurer) { installedMeasurer = measurer; }

glm::vec2 MeasureText(std::string_view utf8, float fontSize, bool bold, float wrapWidth) {
    TextItem item;
    item.text = std::string(utf8);
    item.fontSize = fontSize;
    item.bold = bold;
    // A width of zero or less turns wrapping off, leaving only explicit line breaks.
    item.wrap = wrapWidth > 0.0f;
    item.rect = {0.0f, 0.0f, wrapWidth, 0.0f};
    return LayoutText(item, Measurer()).size;
}

float LineHeight(float fontSize, bool bold) { return Measurer().LineHeight(fontSize, bold); }

// Adding a contributor twice keeps its first place in the list, so it is not drawn twice.
void AddContributor(DrawContributor* contributor) {
    if (!contributor) return;
    auto& list = ContributorList();
    for (const auto& entry : list)
        if (entry.contributor == contributor) return;
    list.push_back({contributor, nextContributorOrder++});
}

// An unknown pointer is ignored, so removing a contributor by hand before its destructor runs does
// no harm.
void RemoveContributor(DrawContributor* contributor) {
    std::erase_if(ContributorList(), [&](const ContributorEntry& e) { return e.contributor == contributor; });
}

std::vector<DrawContributor*> Contributors() {
    // Sorts a copy, leaving the registry in registration order for the stable sort to keep among
    // equals. Sort orders are asked for anew on each call, so changes take effect at the next one.
    // The returned pointers are borrowed, and a contributor must not be destroyed while the result
    // is still being walked.
    std::vector<ContributorEntry> sorted = ContributorList();
    std::stable_sort(sorted.begin(), sorted.end(), [](const ContributorEntry& a, const ContributorEntry& b) {
        return a.contributor->SortOrder() < b.contributor->SortOrder();
    });
    std::vector<DrawContributor*> result;
    result.reserve(sorted.size());
    for (const auto& e : sorted) result.push_back(e.contributor);
    return result;
}

}  // namespace Render

}  // namespace engine
