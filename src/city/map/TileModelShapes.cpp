// The shapes of the city's buildings. Homes wear pitched roofs in warm colours, shops and offices
// flat roofs with signs, awnings and glass, industry sawtooth halls, chimneys and tanks, and each
// special building a form of its own (cooling towers, tanks, parks, buses, crosses, domes, neon).
// Sizes grow in footprint and height; the variations of a size differ in form and colours.
#include "city/map/TileModelShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace tileshapes {

using engine::Color;
using engine::PanelFacing;
using engine::ShapePart;
using Kind = engine::ShapePart::Kind;

// The cache is keyed by the name alone. `color` and `emission` count only on the first call with a
// name; a later call with the same name and another colour gets the first material back, so two
// looks need two names. The material is one shared object, and a change made through one holder
// shows wherever that name is used. The returned reference stays valid because an unordered_map
// keeps its elements in place as it grows and nothing here erases one.
const engine::MaterialPtr& SharedMaterial(const std::string& name, Color color, Color emission) {
    static std::unordered_map<std::string, engine::MaterialPtr> materials;
    auto found = materials.find(name);
    if (found == materials.end()) {
        auto material = std::make_shared<engine::Material>(color, name);
        material->emission = emission;
        // emplace hands back the iterator of the new entry, so `found` can be used the same way
        // whether the material was cached or has just been made.
        found = materials.emplace(name, std::move(material)).first;
    }
    return found->second;
}

// --- The builder ---

namespace {

// A part of `kind` and `size` standing on `base` (the middle of its foot).
ShapePart StandingOn(Kind kind, glm::vec3 size, glm::vec3 base) {
    ShapePart part;
    part.kind = kind;
    part.size = size;
    // A part is placed by its centre, while callers think in feet, so half the height is added:
    // base y 2.4 with height 4.0 gives centre 4.4 and a part from 2.4 to 6.4. Parts stack without
    // a gap when the next base is this base plus this height.
    part.center = base + glm::vec3(0.0f, size.y * 0.5f, 0.0f);
    return part;
}

}  // namespace

// The builder keeps the raw pointer and adds its parts to that visual, so the visual must outlive
// it. A seed of 0 is replaced by 1 because a xorshift started at 0 stays at 0, which would make
// NextLit return true for each window.
Builder::Builder(engine::ShapeVisual* shapes, engine::MaterialPtr windowLight, uint32_t seed)
    : shapes(shapes), windowLight(std::move(windowLight)), seed(seed ? seed : 1u) {}

// The one way into the visual: the shape methods below all end here, so `top` follows the highest
// point of the building, also for parts that are drawn near only. The returned index names the
// part, and the panel methods take it as their host. Only a solid whose lod is still kLodAll is
// cut down to near: a 0.2 x 1.6 x 0.2 post is, while a 0.55 x 2.4 x 0.55 chimney is tall enough to
// stay and a 1.0 x 0.6 x 0.8 roof unit wide enough.
int Builder::Add(const ShapePart& part) {
    top = std::max(top, part.center.y + part.size.y * 0.5f);
    // Small or thin solids (posts, poles, drums, boxes on the roof) are drawn near only.
    if (part.kind != Kind::Panel && part.lod == engine::kLodAll &&
        (std::max(part.size.x, part.size.z) < 0.3f ||
         (std::max(part.size.x, part.size.z) < 0.9f && part.size.y < 1.3f))) {
        ShapePart small = part;
        small.lod = engine::kLodNear;
        return shapes->Add(small);
    }
    return shapes->Add(part);
}

// Each call moves the seed on, so the result depends on how many windows came before it; adding or
// dropping one window reshuffles the lights of those after it. Seed 1 becomes 8193 after the first
// step, is unchanged by the second and becomes 270369 after the third; the remainder 69 is below
// 70, so that window is lit. About seven windows in ten are.
bool Builder::NextLit() {
    // A small xorshift: the same key lights the same windows every time.
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed % 100u < 70u;
}

// Returns the index that SidePanel, RoofPanel, Windows and Door need as their host. The callers
// below pass `openTop` as true where a roof shape will cover the block; a block with a visible
// flat top leaves it false and may give that top its own colour.
int Builder::Block(glm::vec3 size, glm::vec3 base, Color side, std::optional<Color> topColor, bool openTop) {
    ShapePart part = StandingOn(Kind::Box, size, base);
    part.color = side;
    part.topColor = topColor;
    part.openTop = openTop;
    return Add(part);
}

// `size.y` is the rise of the roof alone, since `base` is the top of the walls below it. The gable
// ends take the part's main colour and the slopes its top colour, so passing the wall colour as
// `end` makes the wall seem to run on up into the gable.
void Builder::Gable(glm::vec3 size, glm::vec3 base, Color end, Color roof, bool alongZ) {
    ShapePart part = StandingOn(Kind::Gable, size, base);
    part.color = end;
    part.topColor = roof;
    part.ridgeAlongZ = alongZ;
    Add(part);
}

// The roof has one colour, with no separate top colour. `inset` sets its form: the pyramids and
// tree tops here use 0.5, the hipped roofs that keep a ridge use 0.3 or less.
void Builder::Hip(glm::vec3 size, glm::vec3 base, Color roof, float inset, bool alongZ) {
    ShapePart part = StandingOn(Kind::Hip, size, base);
    part.color = roof;
    part.inset = inset;
    part.ridgeAlongZ = alongZ;
    Add(part);
}

// The arguments come roof first, but the glass goes into the part's main colour and the roof into
// its top colour. Swapping the two at a call puts the glass on the slope.
void Builder::Shed(glm::vec3 size, glm::vec3 base, Color roof, Color glass, bool alongZ) {
    ShapePart part = StandingOn(Kind::Shed, size, base);
    part.color = glass;
    part.topColor = roof;
    part.ridgeAlongZ = alongZ;
    Add(part);
}

// `rx` and `rz` are radii, while the part stores full extents, hence the doubling; unequal radii
// give a flattened drum.
void Builder::Prism(float rx, float rz, float height, glm::vec3 base, int sides, Color side,
                    std::optional<Color> topColor) {
    ShapePart part;
    part.kind = Kind::Prism;
    part.size = {rx * 2.0f, height, rz * 2.0f};
    part.center = base + glm::vec3(0.0f, height * 0.5f, 0.0f);
    // The clamp works on the int, before the cast to eight bits: 2 becomes 3 and 20 becomes 16.
    // Cast first, 260 would wrap to 4 and pass as a valid count.
    part.sides = static_cast<uint8_t>(std::clamp(sides, 3, 16));
    part.color = side;
    part.topColor = topColor;
    Add(part);
}

// A panel is flat, so one extent is zero: height for a panel facing up, where `size.y` runs along
// z, and depth for one on a wall. On walls facing x the length still sits in `size.x`, so the
// extents must be read together with `facing`. A null `glow` means the panel has no light. Add
// leaves the lod of panels as given here.
int Builder::Panel(int host, PanelFacing facing, glm::vec3 center, glm::vec2 size, Color color, uint8_t lod,
                   const engine::MaterialPtr& glow, Color glowTint) {
    ShapePart part;
    part.kind = Kind::Panel;
    part.facing = facing;
    part.center = center;
    part.size = facing == PanelFacing::Up ? glm::vec3(size.x, 0.0f, size.y) : glm::vec3(size.x, size.y, 0.0f);
    part.color = color;
    // The host is stored in 16 bits, so a part index must not pass 32767. The shipyard passes -1
    // for water that lies on the ground and hangs on no part.
    part.host = static_cast<int16_t>(host);
    part.lod = lod;
    part.glow = glow;
    part.glowTint = glowTint;
    return Add(part);
}

// Turns a place on a side into a point in space. `along` counts from the middle of the side and
// `y` is the absolute height, not the height above the block's foot. The signs make a positive
// `along` run the same way round the block: +x on the front, -z on the right, -x on the back, +z
// on the left. A block 4.2 wide at the origin gives x 2.1, z -1 for PlusX and `along` 1. Any other
// facing lands on the top and ignores `y`.
glm::vec3 Builder::OnSide(int block, PanelFacing facing, float along, float y) const {
    const ShapePart& host = shapes->Parts()[static_cast<size_t>(block)];
    const glm::vec3 c = host.center, h = host.size * 0.5f;
    switch (facing) {
        case PanelFacing::PlusZ: return {c.x + along, y, c.z + h.z};
        case PanelFacing::MinusZ: return {c.x - along, y, c.z - h.z};
        case PanelFacing::PlusX: return {c.x + h.x, y, c.z - along};
        case PanelFacing::MinusX: return {c.x - h.x, y, c.z + along};
        default: return {c.x + along, c.y + h.y, c.z};
    }
}

// `y` is an absolute height here, unlike the first row of a WindowPlan, which counts from the
// block's foot; for a raised block the caller must add the base itself. With `detail` the panel is
// left out in the far distance, without it the panel shows at each distance. `lit` decides the
// light directly and draws nothing from NextLit, so adding such a panel does not change which
// windows shine.
int Builder::SidePanel(int block, PanelFacing facing, float along, float y, glm::vec2 size, Color color, bool detail,
                       bool lit) {
    const uint8_t lod = detail ? engine::kLodNear | engine::kLodMiddle : engine::kLodAll;
    return Panel(block, facing, OnSide(block, facing, along, y), size, color, lod, lit ? windowLight : nullptr,
                 kWindowGlow);
}

// `offset` and `size` are in x and z, measured from the middle of the block's top, so the panel
// follows the block when its height or place changes.
int Builder::RoofPanel(int block, glm::vec2 offset, glm::vec2 size, Color color) {
    const ShapePart& host = shapes->Parts()[static_cast<size_t>(block)];
    const glm::vec3 center = host.center + glm::vec3(offset.x, host.size.y * 0.5f, offset.y);
    return Panel(block, PanelFacing::Up, center, size, color);
}

// Each chosen side gets two sets of glass: single windows for near and larger bands for the middle
// distance. No far panels are added, so from there the walls are plain. The sides run in a fixed
// order, front, back, right, left, which together with NextLit keeps the lights repeatable; a side
// left out of `plan.sides` uses up no random numbers. `plan.columns` must be at least 1, since the
// front and back divide by it.
void Builder::Windows(int block, const WindowPlan& plan) {
    // A copy and not a reference, because the Panel calls below add parts to the same visual while
    // the host's size is still being read.
    const ShapePart host = shapes->Parts()[static_cast<size_t>(block)];
    const float base = host.center.y - host.size.y * 0.5f;
    const struct {
        Side side;
        PanelFacing facing;
        float length;
    } sides[4] = {{kFront, PanelFacing::PlusZ, host.size.x},
                  {kBack, PanelFacing::MinusZ, host.size.x},
                  {kRight, PanelFacing::PlusX, host.size.z},
                  {kLeft, PanelFacing::MinusX, host.size.z}};
    // Keeps the division for the side columns away from zero on a block with almost no width.
    const float frontLength = std::max(host.size.x, 0.1f);
    for (const auto& s : sides) {
        if (!(plan.sides & s.side)) continue;
        // The sides get as many windows per length as the front has.
        const int columns = s.side == kFront || s.side == kBack
                                ? plan.columns
                                : std::max(1, static_cast<int>(std::lround(plan.columns * s.length / frontLength)));
        // The wall is cut into equal cells with a window in the middle of each. A house 4.2 wide
        // and 3.8 deep with 2 columns gets spacing 2.1 on the front; its sides get round(2 x 3.8 /
        // 4.2) = 2 columns with spacing 1.9.
        const float spacing = s.length / static_cast<float>(columns);
        // At least a fifth of each cell stays wall, so neighbouring windows cannot merge. Tower
        // asks for 85 percent of its width in one column and is held here: on a front of 5.2 it
        // asks for 4.42 and gets 4.16.
        const float width = std::min(plan.width, spacing * 0.8f);
        // Near, every window; lit ones shine at night.
        std::array<std::array<int8_t, 16>, 16> lit{};  // -1: no window (the door's place)
        // The counts are held to the size of `lit`. The spacing above still comes from the full
        // column count, so columns past the sixteenth would be left out and not squeezed in.
        const int floors = std::min(plan.floors, 16), cols = std::min(columns, 16);
        for (int floor = 0; floor < floors; ++floor) {
            // `y` is the middle of the window row, counted from the block's foot. A two-floor
            // house 4.2 high has floors of 2.1 and a first row at 1.155, so its rows sit at 1.155
            // and 3.255.
            const float y = base + plan.firstRow + plan.floorHeight * static_cast<float>(floor);
            for (int c = 0; c < cols; ++c) {
                const float along = -s.length * 0.5f + spacing * (static_cast<float>(c) + 0.5f);
                // The gap is fixed around the middle of the front and does not know where Door is
                // put. Three columns on a front of 4.4 lie at -1.47, 0 and 1.47, so the middle one
                // is dropped; two columns on 4.2 lie at -1.05 and 1.05, and both stay. A dropped
                // window also skips NextLit.
                if (plan.doorGap && floor == 0 && s.side == kFront && std::abs(along) < 0.75f) {
                    lit[static_cast<size_t>(floor)][static_cast<size_t>(c)] = -1;
                    continue;
                }
                const bool on = NextLit();
                lit[static_cast<size_t>(floor)][static_cast<size_t>(c)] = on ? 1 : 0;
                Panel(block, s.facing, OnSide(block, s.facing, along, y), {width, plan.height}, kGlass,
                      engine::kLodNear, on ? windowLight : nullptr, kWindowGlow);
            }
        }
        // In the middle distance a band of glass stands for each row of windows, or for each column
        // when there are more rows than columns; a band is lit when most of its windows are.
        const auto band = [&](int fromFloor, int toFloor, int fromCol, int toCol) {
            // The same lights as near are counted, so a wall keeps its look when the eye moves
            // away. Two lit of three give 4 >= 3 and a lit band; a tie, one lit of two, counts as
            // lit as well.
            int on = 0, windows = 0;
            for (int f = fromFloor; f <= toFloor; ++f)
                for (int c = fromCol; c <= toCol; ++c) {
                    const int8_t w = lit[static_cast<size_t>(f)][static_cast<size_t>(c)];
                    // The whole band is given up, not just the part at the door. A one-floor front
                    // with three columns loses its middle window to the door and so has no band at
                    // all in the middle distance.
                    if (w < 0) return;  // the door's place breaks the band
                    on += w;
                    ++windows;
                }
            // The band runs from the outer edge of its first window to the outer edge of its last.
            // On a front of 5.2 with four windows 0.75 wide the spacing is 1.3, so it reaches from
            // -2.325 to 2.325 and is 4.65 wide.
            const float left = -s.length * 0.5f + spacing * (static_cast<float>(fromCol) + 0.5f) - width * 0.5f;
            const float right = -s.length * 0.5f + spacing * (static_cast<float>(toCol) + 0.5f) + width * 0.5f;
            const float bottom = base + plan.firstRow + plan.floorHeight * static_cast<float>(fromFloor) - plan.height * 0.5f;
            // This `top` is the upper edge of the band and hides the builder's member of the same
            // name, which only Add raises.
            const float top = base + plan.firstRow + plan.floorHeight * static_cast<float>(toFloor) + plan.height * 0.5f;
            Panel(block, s.facing, OnSide(block, s.facing, (left + right) * 0.5f, (bottom + top) * 0.5f),
                  {right - left, top - bottom}, kGlass, engine::kLodMiddle, 2 * on >= windows ? windowLight : nullptr,
                  kWindowGlow);
        };
        // The smaller number of bands wins: two floors by four columns give two rows, five floors
        // by three columns give three upright bands in place of fifteen windows. Equal counts give
        // rows.
        if (floors <= cols) {
            for (int floor = 0; floor < floors; ++floor) band(floor, floor, 0, cols - 1);
        } else {
            // There are more floors than columns here, so at least two floors, and a column whose
            // ground window gave way to the door can start its band at floor 1 and still have one
            // to cover.
            for (int c = 0; c < cols; ++c) {
                const bool door = lit[0][static_cast<size_t>(c)] < 0;
                band(door ? 1 : 0, floors - 1, c, c);
            }
        }
    }
}

// The door stands on the foot of the block, also when the block is raised, and is placed on the
// front only. It is drawn near only, so further away the gap left by `doorGap` shows plain wall.
void Builder::Door(int block, float along, glm::vec2 size, Color color) {
    const ShapePart& host = shapes->Parts()[static_cast<size_t>(block)];
    const float base = host.center.y - host.size.y * 0.5f;
    Panel(block, PanelFacing::PlusZ, OnSide(block, PanelFacing::PlusZ, along, base + size.y * 0.5f), size, color,
          engine::kLodNear);
}

// For scale 1 the trunk ends at 0.8, the crown runs from 0.7 to 1.6 and the tip from 1.6 to 2.4;
// the crown starts a little low so that no gap shows over the trunk. The cone for the distance is
// 1.7 wide and runs from 0.5 to 2.4, the same width and top as the detailed tree, so the change
// between them is small.
void Builder::Tree(glm::vec3 base, float scale, Color leaves) {
    const Color trunk{0.45f, 0.30f, 0.18f, 1.0f};
    // The last factor is 1 so that only the colour darkens and the alpha stays.
    const Color darker = leaves * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
    // Remembers where this tree's parts begin. The loop below then reaches just the parts added
    // since, which works because the index of a part is its place in Parts().
    const size_t first = shapes->Parts().size();
    Prism(0.16f * scale, 0.16f * scale, 0.8f * scale, base, 5, trunk);
    Prism(0.85f * scale, 0.85f * scale, 0.9f * scale, base + glm::vec3(0.0f, 0.7f * scale, 0.0f), 6, darker, leaves);
    Hip({1.2f * scale, 0.8f * scale, 1.2f * scale}, base + glm::vec3(0.0f, 1.6f * scale, 0.0f), leaves, 0.5f);
    // Away from the eye a tree is one cone of leaves.
    for (size_t i = first; i < shapes->Parts().size(); ++i) shapes->SetLod(i, engine::kLodNear);
    ShapePart cone;
    cone.kind = Kind::Hip;
    cone.size = {1.7f * scale, 1.9f * scale, 1.7f * scale};
    cone.center = base + glm::vec3(0.0f, 0.5f * scale + cone.size.y * 0.5f, 0.0f);
    cone.color = leaves;
    cone.inset = 0.5f;
    // The cone leaves out the near level, where the three parts above already stand. As its lod is
    // not kLodAll, Add keeps it whatever the scale.
    cone.lod = engine::kLodMiddle | engine::kLodFar;
    Add(cone);
}

// --- Colours ---

namespace {

constexpr Color Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// Walls and roofs of homes.
constexpr Color kCream = Rgb(0.95f, 0.88f, 0.72f), kPeach = Rgb(0.94f, 0.76f, 0.62f),
                kBrick = Rgb(0.74f, 0.42f, 0.33f), kWhite = Rgb(0.94f, 0.94f, 0.91f), kSage = Rgb(0.76f, 0.82f, 0.67f),
                kSand = Rgb(0.87f, 0.80f, 0.62f), kLightGrey = Rgb(0.82f, 0.82f, 0.84f);
constexpr Color kTerracotta = Rgb(0.78f, 0.32f, 0.22f), kSlate = Rgb(0.33f, 0.36f, 0.44f),
                kBrownRoof = Rgb(0.52f, 0.33f, 0.22f), kGreenRoof = Rgb(0.26f, 0.48f, 0.36f),
                kBlueRoof = Rgb(0.30f, 0.42f, 0.68f), kDarkRoof = Rgb(0.25f, 0.26f, 0.30f);
constexpr Color kChimney = Rgb(0.55f, 0.30f, 0.24f), kWood = Rgb(0.42f, 0.28f, 0.18f);
// Shops, offices.
constexpr Color kFlatRoof = Rgb(0.55f, 0.56f, 0.58f), kConcrete = Rgb(0.78f, 0.78f, 0.76f),
                kOfficeGlass = Rgb(0.45f, 0.62f, 0.82f), kTeal = Rgb(0.30f, 0.62f, 0.66f), kNavy = Rgb(0.20f, 0.27f, 0.45f),
                kStone = Rgb(0.88f, 0.85f, 0.78f);
constexpr Color kSignRed = Rgb(0.90f, 0.18f, 0.18f), kSignYellow = Rgb(1.0f, 0.82f, 0.15f),
                kSignGreen = Rgb(0.18f, 0.72f, 0.35f), kSignOrange = Rgb(1.0f, 0.55f, 0.10f),
                kSignPink = Rgb(0.95f, 0.45f, 0.65f), kSignPurple = Rgb(0.62f, 0.35f, 0.88f),
                kSignBlue = Rgb(0.15f, 0.45f, 0.90f), kSignWhite = Rgb(0.97f, 0.97f, 0.97f);
// Industry.
constexpr Color kOchre = Rgb(0.78f, 0.62f, 0.38f), kSteel = Rgb(0.62f, 0.64f, 0.66f), kRust = Rgb(0.62f, 0.38f, 0.25f),
                kIndustrialRoof = Rgb(0.42f, 0.44f, 0.46f), kSawGlass = Rgb(0.55f, 0.68f, 0.78f),
                kTank = Rgb(0.86f, 0.87f, 0.86f), kPipe = Rgb(0.50f, 0.52f, 0.55f), kSmokeBand = Rgb(0.92f, 0.20f, 0.18f);
constexpr Color kGrass = Rgb(0.36f, 0.68f, 0.30f), kLeaves = Rgb(0.22f, 0.56f, 0.25f), kWater = Rgb(0.25f, 0.55f, 0.85f);
constexpr Color kDoor = Rgb(0.36f, 0.23f, 0.15f), kGarage = Rgb(0.70f, 0.71f, 0.72f);

// --- Homes: pitched roofs ---

enum class Roof { Gable, Hip, Pyramid };

// Filled by position in the calls below, so the order of the fields matters; a new field belongs
// at the end with a default, as the optional ones are. `floors` must be at least 1, because
// HouseBlock divides by it. `wallHeight` leaves out the roof: the ridge lies at `wallHeight` +
// `rise` above the foot.
struct House {
    float width, depth, wallHeight;
    int floors;
    Color wall, roof;
    Roof roofKind;
    float rise;
    bool alongZ = false;
    int columns = 2;
    bool chimney = false;
    // Counted on each edge, so the roof is wider and deeper than the walls by twice this value.
    float overhang = 0.3f;
};

// A block with its windows and door and its roof on top; returns the block.
int HouseBlock(Builder& b, const House& h, glm::vec3 base = {0.0f, 0.0f, 0.0f}, bool door = true) {
    // The top is left open because the roof covers it in each of the three forms below.
    const int block = b.Block({h.width, h.wallHeight, h.depth}, base, h.wall, std::nullopt, true);
    const float floorHeight = h.wallHeight / static_cast<float>(h.floors);
    // `door` goes in twice: here it keeps the ground-floor middle of the front free of windows,
    // and on the next line it places the door there. A house raised on another block, or one whose
    // neighbour has the door, passes false and gets the full row.
    b.Windows(block, {h.floors, floorHeight, floorHeight * 0.55f, h.columns, 0.75f, 0.8f, kAllSides, door});
    if (door) b.Door(block);
    // Walls of 4.2 by 3.8 with the usual overhang of 0.3 get a roof of 4.8 by 4.4.
    const glm::vec3 roofSize{h.width + 2.0f * h.overhang, h.rise, h.depth + 2.0f * h.overhang};
    const glm::vec3 roofBase = base + glm::vec3(0.0f, h.wallHeight, 0.0f);
    switch (h.roofKind) {
        case Roof::Gable: b.Gable(roofSize, roofBase, h.wall, h.roof, h.alongZ); break;
        case Roof::Hip: b.Hip(roofSize, roofBase, h.roof, 0.25f, h.alongZ); break;
        case Roof::Pyramid: b.Hip(roofSize, roofBase, h.roof, 0.5f, h.alongZ); break;
    }
    // The chimney starts at the top of the walls, inside the roof, and is 0.6 taller than the
    // rise, so it clears the ridge whatever the pitch. With walls of 2.4 and a rise of 1.8 the
    // ridge is at 4.2 and the chimney ends at 4.8. It stands off the middle, toward the right and
    // the back.
    if (h.chimney)
        b.Block({0.55f, h.rise + 0.6f, 0.55f}, base + glm::vec3(h.width * 0.28f, h.wallHeight, -h.depth * 0.18f),
                kChimney, Rgb(0.3f, 0.25f, 0.22f));
    return block;
}

// Size and variation are joined into one number, size 2 with variation 3 giving 23. This is unique
// only while `v` stays below 10. BuildShapes holds the size to 1..3 and the variation to 0..4, so
// the default case stands for 34 alone. Commercial and Industrial choose in the same way.
void Residential(Builder& b, int size, int v) {
    switch (size * 10 + v) {
        case 10:  // a detached house with a chimney
            HouseBlock(b, {4.2f, 3.8f, 2.4f, 1, kCream, kTerracotta, Roof::Gable, 1.8f, false, 2, true});
            break;
        case 11: {  // a country house, steep roof, a porch
            HouseBlock(b, {3.8f, 4.2f, 2.6f, 1, kWhite, kGreenRoof, Roof::Gable, 2.4f, true, 2, false});
            // The posts end at 1.6, where the porch roof begins. At 0.2 thick they are near parts
            // by the rule in Add, so further away the porch roof is drawn without them.
            b.Block({0.2f, 1.6f, 0.2f}, {-0.9f, 0.0f, 2.7f}, kWood);
            b.Block({0.2f, 1.6f, 0.2f}, {0.9f, 0.0f, 2.7f}, kWood);
            b.Shed({2.4f, 0.5f, 1.0f}, {0.0f, 1.6f, 2.4f}, kGreenRoof, kWhite);
            break;
        }
        case 12:  // a dormitory: long, two floors, a low hipped roof
            HouseBlock(b, {5.2f, 3.4f, 4.2f, 2, kSand, kSlate, Roof::Hip, 1.3f, false, 4, false});
            break;
        case 13: {  // a multi-family house with an outside stair
            const int block = HouseBlock(b, {4.4f, 4.2f, 4.4f, 2, kBrick, kBrownRoof, Roof::Gable, 1.5f, false, 3, false});
            (void)block;
            // Its inner face is at 2.55 - 0.35 = 2.2, just on the side wall of a house 4.4 wide.
            b.Block({0.7f, 2.2f, 2.2f}, {2.55f, 0.0f, 0.6f}, kLightGrey, kLightGrey);
            break;
        }
        case 14: {  // a hanok: a stone base, dark posts, a broad hipped roof of dark tiles
            b.Block({5.0f, 0.45f, 3.8f}, {0.0f, 0.0f, 0.0f}, Rgb(0.62f, 0.60f, 0.56f));
            // The heights build on each other: the base ends at 0.45, the walls at 2.35 and the
            // roof, which starts there, at 3.85. The ridge piece starts at 3.8, slightly sunk in.
            // The posts are panels 1.9 high centred on 1.4, so they cover the wall from 0.45 to
            // 2.35. A change to one height has to be carried through the rest.
            const int block = b.Block({4.4f, 1.9f, 3.2f}, {0.0f, 0.45f, 0.0f}, Rgb(0.96f, 0.93f, 0.84f), std::nullopt, true);
            for (float x : {-2.1f, -0.7f, 0.7f, 2.1f}) b.SidePanel(block, PanelFacing::PlusZ, x, 1.4f, {0.22f, 1.9f}, kWood);
            b.SidePanel(block, PanelFacing::PlusZ, -1.4f, 1.35f, {1.0f, 0.9f}, Rgb(0.93f, 0.86f, 0.66f), true, true);
            b.SidePanel(block, PanelFacing::PlusZ, 1.4f, 1.35f, {1.0f, 0.9f}, Rgb(0.93f, 0.86f, 0.66f), true, true);
            b.Hip({6.2f, 1.5f, 5.0f}, {0.0f, 2.35f, 0.0f}, Rgb(0.27f, 0.29f, 0.33f), 0.2f);
            b.Block({4.2f, 0.25f, 0.3f}, {0.0f, 3.8f, 0.0f}, Rgb(0.2f, 0.21f, 0.24f));
            break;
        }
        case 20: {  // a villa: three floors, hipped roof, balconies
            const int block = HouseBlock(b, {5.0f, 4.6f, 6.0f, 3, kPeach, kTerracotta, Roof::Hip, 1.6f, false, 3, false});
            // The 2.0 repeats the floor height of this house, 6.0 over 3 floors. The balconies lie
            // at 2.35 and 4.35, just under the window rows at 3.1 and 5.1; the loop starts at 1
            // because the ground floor has none.
            for (int floor = 1; floor < 3; ++floor)
                b.SidePanel(block, PanelFacing::PlusZ, 0.0f, 2.0f * floor + 0.35f, {4.2f, 0.5f}, kWhite);
            break;
        }
        case 21: {  // row houses: one block, three gables, three doors
            const int block = b.Block({5.9f, 4.2f, 4.0f}, {0.0f, 0.0f, 0.0f}, kCream, std::nullopt, true);
            b.Windows(block, {2, 2.1f, 1.2f, 3, 0.7f, 0.8f, kAllSides, false});
            for (int unit = 0; unit < 3; ++unit) {
                // The units stand at -1.97, 0 and 1.97, and three gables of 1.97 make 5.91, enough
                // to close the top of a block 5.9 wide that was left open.
                const float x = -1.97f + 1.97f * static_cast<float>(unit);
                b.Door(block, x + 0.55f, {0.7f, 1.4f});
                b.Gable({1.97f, 1.6f, 4.5f}, {x, 4.2f, 0.0f}, kCream, unit == 1 ? kTerracotta : kBrownRoof, true);
            }
            break;
        }
        case 22: {  // a company apartment: a four-floor slab with a water tank on its low roof
            HouseBlock(b, {5.8f, 3.6f, 7.6f, 4, kSage, kSlate, Roof::Gable, 1.0f, false, 4, false});
            // The roof runs from 7.6 to 8.6, so a foot at 8.0 sinks the tank into the slope and no
            // gap shows under it. It ends at 8.9, a little above the ridge.
            b.Prism(0.5f, 0.5f, 0.9f, {-1.6f, 8.0f, 0.0f}, 8, kTank, kTank);
            break;
        }
        case 23:  // an officetel: a slim five-floor block under a pyramid roof
            HouseBlock(b, {4.6f, 4.6f, 9.0f, 5, kLightGrey, kBlueRoof, Roof::Pyramid, 1.6f, false, 3, false});
            break;
        case 24: {  // terrace houses: a low front with roof gardens, a taller back under a gable
            const int front = b.Block({5.8f, 2.6f, 2.4f}, {0.0f, 0.0f, 1.6f}, kWhite, Rgb(0.5f, 0.52f, 0.5f));
            // The back gets no windows, because the taller house stands right behind it.
            b.Windows(front, {1, 2.6f, 1.3f, 3, 0.9f, 1.0f, kFront | kRight | kLeft, true});
            b.Door(front);
            for (float x : {-1.9f, 0.0f, 1.9f}) b.RoofPanel(front, {x, 0.0f}, {1.4f, 1.6f}, kGrass);
            HouseBlock(b, {5.8f, 2.8f, 5.4f, 2, kWhite, kTerracotta, Roof::Gable, 1.3f, false, 3, false},
                       {0.0f, 0.0f, -1.2f}, false);
            break;
        }
        case 30: {  // an apartment complex: two slabs side by side
            for (float x : {-1.65f, 1.65f}) {
                const int block = b.Block({2.6f, 11.0f, 5.8f}, {x, 0.0f, 0.0f}, kCream, std::nullopt, true);
                // The single front column lies at 0 and so falls in the door gap, which leaves the
                // ground floor free for the door panel below. With six floors and one column the
                // middle distance shows one upright band from the second floor up. That door is a
                // SidePanel and not a Door, so it is still seen there.
                b.Windows(block, {6, 1.8f, 1.0f, 1, 0.9f, 0.8f, kAllSides, true});
                b.SidePanel(block, PanelFacing::PlusZ, 0.0f, 0.8f, {0.9f, 1.4f}, kDoor, true);
                b.Hip({2.9f, 1.2f, 6.1f}, {x, 11.0f, 0.0f}, kBrownRoof, 0.3f, true);
            }
            break;
        }
        case 31: {  // a mixed-use tower: shops below, homes above
            const int podium = b.Block({6.2f, 2.4f, 6.2f}, {0.0f, 0.0f, 0.0f}, kOfficeGlass, kFlatRoof);
            b.SidePanel(podium, PanelFacing::PlusZ, 0.0f, 1.2f, {5.0f, 1.3f}, kGlass, true, true);
            b.SidePanel(podium, PanelFacing::PlusZ, 0.0f, 2.1f, {5.2f, 0.4f}, kSignOrange);
            // The tower stands on the shops at 2.4. Its first window row is counted from its own
            // foot: floors of 1.92 put it at 1.056, which is 3.456 above the ground, with no
            // correction needed for the raised base.
            HouseBlock(b, {4.0f, 4.0f, 9.6f, 5, kWhite, kTerracotta, Roof::Hip, 1.4f, false, 2, false},
                       {0.0f, 2.4f, 0.0f}, false);
            break;
        }
        case 32: {  // homes by the industrial park: an L of two gabled blocks
            HouseBlock(b, {6.0f, 2.6f, 7.0f, 4, kSand, kSlate, Roof::Gable, 1.2f, false, 4, false}, {0.0f, 0.0f, -1.9f},
                       false);
            // Only this wing has a door, so the entrance is at its front end. Its ridge runs along
            // z, across that of the block behind, which makes the L.
            HouseBlock(b, {2.6f, 3.4f, 7.0f, 4, kSand, kSlate, Roof::Gable, 1.2f, true, 1, true}, {-1.7f, 0.0f, 1.3f});
            break;
        }
        case 33: {  // a luxury apartment: a tall tower with balconies and a dark pyramid roof
            const int block = b.Block({4.6f, 13.0f, 4.6f}, {0.0f, 0.0f, 0.0f}, kWhite, std::nullopt, true);
            b.Windows(block, {7, 1.8f, 1.0f, 2, 1.1f, 0.8f, kAllSides, true});
            b.Door(block);
            // The 1.8 must match the floor height in the plan above. The first balcony is centred
            // at 2.1 and ends at 2.275, just below the windows that start at 2.4; the last of the
            // six is at 11.1.
            for (int floor = 1; floor < 7; ++floor)
                b.SidePanel(block, PanelFacing::PlusZ, 0.0f, 1.8f * floor + 0.3f, {4.0f, 0.35f}, Rgb(0.85f, 0.72f, 0.45f));
            b.Hip({5.0f, 2.6f, 5.0f}, {0.0f, 13.0f, 0.0f}, kDarkRoof, 0.5f);
            break;
        }
        default: {  // a high-rise: a slim, very tall tower with a spire
            const int block = b.Block({3.8f, 17.0f, 3.8f}, {0.0f, 0.0f, 0.0f}, Rgb(0.78f, 0.82f, 0.88f), std::nullopt, true);
            b.Windows(block, {9, 1.8f, 1.0f, 2, 0.9f, 0.9f, kAllSides, true});
            b.Door(block);
            b.Hip({4.2f, 2.4f, 4.2f}, {0.0f, 17.0f, 0.0f}, kBlueRoof, 0.5f);
            // The roof ends at 19.4, so the spire starts 0.4 inside it and reaches 21. It is thin
            // enough to be a near part, yet it still raises `top`.
            b.Prism(0.1f, 0.1f, 2.0f, {0.0f, 19.0f, 0.0f}, 4, kSteel);
            break;
        }
    }
}

// --- Shops and offices: flat roofs, signs, glass ---

// A flat-roofed block with a glass front, a sign band over it and the door; returns the block.
int Shop(Builder& b, glm::vec3 size, Color wall, Color sign, glm::vec3 base = {0.0f, 0.0f, 0.0f}) {
    const int block = b.Block(size, base, wall, kFlatRoof);
    // SidePanel takes absolute heights, so the foot of the block is added to both the glass and
    // the sign.
    const float ground = base.y;
    b.SidePanel(block, PanelFacing::PlusZ, 0.0f, ground + 1.0f, {size.x * 0.8f, 1.3f}, kGlass, true, true);
    // The sign hangs at 2.2 over the glass, or lower on a low wall so that it stays under the roof
    // edge: a wall of 2.4 puts its middle at 1.95 and its upper edge at 2.225. Walls of 2.65 and
    // more get 2.2.
    b.SidePanel(block, PanelFacing::PlusZ, 0.0f, ground + std::min(size.y - 0.45f, 2.2f), {size.x * 0.9f, 0.55f}, sign);
    b.Door(block, 0.0f, {0.9f, 1.4f}, Rgb(0.25f, 0.3f, 0.35f));
    return block;
}

// An awning over the front of a block: teeth in two colours taking turns.
void Awning(Builder& b, float width, float depth, glm::vec3 base, Color a, Color c, int stripes) {
    // `stripes` must be at least 1. A width of 3.6 in 5 stripes gives teeth of 0.72, the first at
    // -1.44. The depth is centred on `base`, so callers put `base` half a depth before the wall:
    // the cafe's front is at z 2.0, its awning is 1.0 deep and stands at 2.5.
    const float stripe = width / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i)
        b.Shed({stripe, 0.45f, depth}, base + glm::vec3(-width * 0.5f + stripe * (static_cast<float>(i) + 0.5f), 0.0f, 0.0f),
               i % 2 == 0 ? a : c, i % 2 == 0 ? a : c);
}

// An office tower: floors of ribbon windows between bands; returns the block.
int Tower(Builder& b, glm::vec3 size, glm::vec3 base, Color wall, int floors, float floorHeight) {
    const int block = b.Block(size, base, wall, kFlatRoof);
    // One column makes each window a ribbon along the wall. Windows trims its width to 80 percent
    // of the side, and as there are more floors than columns, one tall band stands for them in the
    // middle distance.
    b.Windows(block, {floors, floorHeight, floorHeight * 0.55f, 1, size.x * 0.85f, floorHeight * 0.55f, kAllSides, false});
    return block;
}

void Commercial(Builder& b, int size, int v) {
    switch (size * 10 + v) {
        case 10: {  // a convenience store: white, a blue and green band, roof units
            const int block = Shop(b, {5.0f, 2.8f, 4.0f}, kWhite, kSignBlue);
            // The green strip covers 2.56 to 2.74, between the upper edge of the blue sign at
            // 2.475 and the roof at 2.8.
            b.SidePanel(block, PanelFacing::PlusZ, 0.0f, 2.65f, {4.5f, 0.18f}, kSignGreen);
            b.Block({1.0f, 0.6f, 0.8f}, {-1.4f, 2.8f, -0.8f}, kSteel, kSteel);
            b.Block({1.0f, 0.6f, 0.8f}, {0.2f, 2.8f, -0.8f}, kSteel, kSteel);
            break;
        }
        case 11: {  // a cafe: brown, a striped awning, a round sign on a post
            Shop(b, {4.0f, 3.0f, 4.0f}, Rgb(0.55f, 0.38f, 0.26f), kSignWhite);
            Awning(b, 3.6f, 1.0f, {0.0f, 1.8f, 2.5f}, kSignRed, kSignWhite, 5);
            b.Block({0.12f, 1.6f, 0.12f}, {1.9f, 0.0f, 2.9f}, kDarkRoof);
            b.Prism(0.4f, 0.1f, 0.8f, {1.9f, 1.6f, 2.9f}, 8, kSignGreen, kSignGreen);
            break;
        }
        case 12: {  // a snack bar: yellow walls, a big red sign and awning
            const int block = Shop(b, {4.4f, 2.8f, 3.8f}, Rgb(0.98f, 0.80f, 0.38f), kSignRed);
            b.SidePanel(block, PanelFacing::PlusX, 0.0f, 2.0f, {2.4f, 0.9f}, kSignRed);
            Awning(b, 4.0f, 0.8f, {0.0f, 1.75f, 2.3f}, kSignRed, kSignRed, 1);
            break;
        }
        case 13: {  // a flower shop: pink, a green awning, flower boxes
            Shop(b, {3.8f, 3.0f, 3.8f}, Rgb(0.96f, 0.74f, 0.80f), kSignGreen);
            Awning(b, 3.4f, 0.9f, {0.0f, 1.8f, 2.35f}, kSignGreen, kSignWhite, 4);
            // Comparing floats with == works here because `x` is taken unchanged from the list and
            // not computed.
            for (float x : {-1.2f, 0.0f, 1.2f})
                b.Block({0.8f, 0.5f, 0.5f}, {x, 0.0f, 2.6f}, kWood, x == 0.0f ? kSignYellow : kSignPink);
            break;
        }
        case 14: {  // a bookshop: navy, a yellow sign, a second floor of windows
            const int block = Shop(b, {4.6f, 4.0f, 4.0f}, kNavy, kSignYellow);
            // One row at 3.3 makes the upper floor, clear of the sign that ends at 2.475. The
            // floor height of 1.0 has no effect with a single floor, as it is multiplied by floor
            // 0; other one-row plans here do the same. No door gap is needed, since the row lies
            // above the door.
            b.Windows(block, {1, 1.0f, 3.3f, 3, 0.8f, 0.8f, kFront | kRight | kLeft, false});
            break;
        }
        case 20: {  // a supermarket: wide and low, a billboard on the roof
            const int block = Shop(b, {6.2f, 3.4f, 5.0f}, kLightGrey, kSignRed);
            (void)block;
            // The posts run from the roof at 3.4 to 4.2, where the board begins. They are thin and
            // so near parts, while the board itself is wide enough to be seen from afar.
            b.Block({0.15f, 0.8f, 0.15f}, {-1.2f, 3.4f, 1.6f}, kSteel);
            b.Block({0.15f, 0.8f, 0.15f}, {1.2f, 3.4f, 1.6f}, kSteel);
            b.Block({3.6f, 1.3f, 0.2f}, {0.0f, 4.2f, 1.6f}, kSignRed);
            break;
        }
        case 21: {  // a restaurant row: two floors, signs hung out from the front
            const int block = Shop(b, {5.6f, 5.6f, 4.8f}, kSand, kSignOrange);
            b.Windows(block, {1, 1.0f, 4.2f, 4, 0.8f, 0.9f, kAllSides, false});
            const Color signs[3] = {kSignRed, kSignGreen, kSignPurple};
            // Each sign is 0.7 deep and centred at z 2.75, so it starts at the front wall, 2.4,
            // and sticks out to 3.1.
            for (int i = 0; i < 3; ++i)
                b.Block({0.15f, 1.6f, 0.7f}, {-2.0f + 2.0f * static_cast<float>(i), 3.4f, 2.75f}, signs[i]);
            break;
        }
        case 22: {  // a shopping building: four floors of ribbon windows, a sign up the corner
            const int block = Tower(b, {5.2f, 8.0f, 5.2f}, {0.0f, 0.0f, 0.0f}, kConcrete, 4, 2.0f);
            b.Door(block, 0.0f, {1.2f, 1.5f}, Rgb(0.25f, 0.3f, 0.35f));
            // The inner face is at 2.605, just clear of the side wall at 2.6, so the two do not
            // lie in one plane.
            b.Block({0.35f, 5.0f, 0.9f}, {2.78f, 2.5f, 1.8f}, kSignPink);
            b.Block({3.0f, 1.0f, 0.25f}, {0.0f, 8.0f, 2.3f}, kSignYellow);
            break;
        }
        case 23: {  // a cinema: no windows, posters, a bright marquee
            const int block = b.Block({6.0f, 6.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, Rgb(0.35f, 0.28f, 0.42f), kFlatRoof);
            b.SidePanel(block, PanelFacing::PlusZ, 0.0f, 3.6f, {5.4f, 1.2f}, kSignYellow);
            const Color posters[3] = {kSignRed, kSignBlue, kSignGreen};
            // Only the middle poster shines at night. Nothing here asks NextLit, so the look of
            // this building does not depend on the seed.
            for (int i = 0; i < 3; ++i)
                b.SidePanel(block, PanelFacing::PlusZ, -1.8f + 1.8f * static_cast<float>(i), 1.4f, {1.1f, 1.6f},
                            posters[i], true, i == 1);
            b.Block({1.2f, 1.8f, 1.2f}, {-2.0f, 6.0f, 1.2f}, kSignPurple, kSignYellow);
            break;
        }
        case 24: {  // a bank: stone, columns and a pediment over the door
            // The block is set back by 0.4, which puts its front at z 1.8 and leaves room for the
            // columns at 2.4. They end at 3.6, the beam on them at 4.0, and the pediment starts
            // there; the beam reaches back to 1.6 and so into the wall.
            const int block = b.Block({5.6f, 4.6f, 4.4f}, {0.0f, 0.0f, -0.4f}, kStone, kFlatRoof);
            b.Windows(block, {2, 2.0f, 1.2f, 4, 0.6f, 1.0f, kBack | kRight | kLeft, false});
            b.Door(block, 0.0f, {1.2f, 2.0f}, kDoor);
            for (float x : {-1.8f, -0.6f, 0.6f, 1.8f}) b.Prism(0.2f, 0.2f, 3.6f, {x, 0.0f, 2.4f}, 6, kWhite);
            b.Block({4.6f, 0.4f, 1.2f}, {0.0f, 3.6f, 2.2f}, kWhite);
            b.Gable({4.6f, 0.9f, 1.2f}, {0.0f, 4.0f, 2.2f}, kWhite, kStone);
            b.SidePanel(block, PanelFacing::PlusX, 0.0f, 3.8f, {1.4f, 0.5f}, kSignYellow);
            break;
        }
        case 30: {  // a department store: a stepped block, sign strips, a crown sign
            const int lower = b.Block({6.2f, 6.0f, 6.2f}, {0.0f, 0.0f, 0.0f}, Rgb(0.92f, 0.84f, 0.80f), kFlatRoof);
            b.SidePanel(lower, PanelFacing::PlusZ, 0.0f, 1.1f, {5.0f, 1.4f}, kGlass, true, true);
            for (float x : {-2.2f, 2.2f}) b.SidePanel(lower, PanelFacing::PlusZ, x, 3.8f, {0.5f, 3.4f}, kSignPink);
            b.Door(lower, 0.0f, {1.4f, 1.4f}, Rgb(0.25f, 0.3f, 0.35f));
            const int upper = b.Block({4.8f, 4.0f, 4.8f}, {0.0f, 6.0f, 0.0f}, Rgb(0.92f, 0.84f, 0.80f), kFlatRoof);
            // The rows count from the foot of the upper block at 6.0, so they lie at 7.0 and 9.0,
            // and the crown sign follows at 10.0.
            b.Windows(upper, {2, 2.0f, 1.0f, 3, 0.9f, 0.9f, kAllSides, false});
            b.Block({3.2f, 1.0f, 0.3f}, {0.0f, 10.0f, 2.2f}, kSignRed);
            break;
        }
        case 31: {  // a shopping mall: wide and low with a glass dome in the middle
            const int block = Shop(b, {6.4f, 4.4f, 5.6f}, kWhite, kSignPurple);
            b.Windows(block, {1, 1.0f, 3.4f, 4, 1.0f, 0.7f, kAllSides, false});
            b.Prism(1.6f, 1.6f, 0.7f, {0.0f, 4.4f, -0.4f}, 10, kOfficeGlass, kOfficeGlass);
            b.Hip({2.4f, 0.9f, 2.4f}, {0.0f, 5.1f, -0.4f}, kOfficeGlass, 0.5f);
            break;
        }
        case 32: {  // an office tower: glass, floor bands, a crown and a mast
            Tower(b, {4.2f, 16.0f, 4.2f}, {0.0f, 0.0f, 0.0f}, kOfficeGlass, 8, 2.0f);
            // Each base is the sum of the heights below it: 16.0 for the tower, 17.2 with the
            // crown, and the mast ends at 20.2. A new tower height has to be carried into both.
            b.Block({3.6f, 1.2f, 3.6f}, {0.0f, 16.0f, 0.0f}, kConcrete, kFlatRoof);
            b.Prism(0.12f, 0.12f, 3.0f, {0.0f, 17.2f, 0.0f}, 4, kSteel);
            break;
        }
        case 33: {  // a hotel: a cream tower, a red name sign down the front, a crown
            const int block = b.Block({5.0f, 13.0f, 4.0f}, {0.0f, 0.0f, 0.0f}, kCream, kFlatRoof);
            b.Windows(block, {7, 1.8f, 1.0f, 4, 0.7f, 0.9f, kAllSides, false});
            b.SidePanel(block, PanelFacing::PlusZ, 0.0f, 7.5f, {0.6f, 7.0f}, kSignRed);
            b.Door(block, 0.0f, {1.4f, 1.5f}, Rgb(0.7f, 0.55f, 0.3f));
            b.Block({5.6f, 0.3f, 1.2f}, {0.0f, 2.0f, 2.5f}, kSignRed);
            b.Block({3.0f, 1.4f, 2.4f}, {0.0f, 13.0f, 0.0f}, kCream, kSignYellow);
            break;
        }
        default: {  // a convention hall: white, a broad teal glass roof, flags
            const int block = Shop(b, {6.4f, 3.6f, 5.4f}, kWhite, kTeal);
            // The front is left out because Shop has already filled it with glass.
            b.Windows(block, {1, 1.0f, 1.4f, 5, 0.8f, 1.2f, kBack | kRight | kLeft, false});
            b.Hip({6.8f, 1.6f, 5.8f}, {0.0f, 3.6f, 0.0f}, kTeal, 0.15f);
            const Color flags[3] = {kSignRed, kSignYellow, kSignBlue};
            for (int i = 0; i < 3; ++i) {
                const float x = -1.6f + 1.6f * static_cast<float>(i);
                b.Block({0.1f, 3.2f, 0.1f}, {x, 0.0f, 3.1f}, kSteel);
                // The flag is 0.7 wide and moved by half of that, so its edge lies on the axis of
                // the pole. It hangs from 3.15 down to 2.7 on a pole of 3.2.
                b.Block({0.7f, 0.45f, 0.05f}, {x + 0.35f, 2.7f, 3.1f}, flags[i]);
            }
            break;
        }
    }
}

// --- Industry: halls with sawtooth roofs, chimneys, tanks ---

// A hall with `teeth` sawtooth roofs running across it; returns the hall.
// The teeth run from front to back, their glass toward -x.
int SawtoothHall(Builder& b, glm::vec3 size, glm::vec3 base, Color wall, int teeth) {
    // The hall is open on top only when teeth will cover it. With no teeth it stays a closed flat
    // box, and the early return below also keeps the division by `teeth` away from zero.
    const int hall = b.Block(size, base, wall, std::nullopt, teeth > 0);
    if (teeth <= 0) return hall;
    // The teeth share the width of the hall evenly but have a fixed height of 1.1. A hall 4.4 wide
    // with 3 teeth gets teeth of 1.467 at -1.467, 0 and 1.467 from its middle; with walls of 3.2
    // it ends at 4.3.
    const float tooth = size.x / static_cast<float>(teeth);
    for (int i = 0; i < teeth; ++i)
        b.Shed({tooth, 1.1f, size.z},
               base + glm::vec3(-size.x * 0.5f + tooth * (static_cast<float>(i) + 0.5f), size.y, 0.0f), kIndustrialRoof,
               kSawGlass, true);
    return hall;
}

// A round chimney with a red band at its top.
void Smokestack(Builder& b, glm::vec3 base, float radius, float height, Color body = kLightGrey) {
    // `height` is the whole chimney with its band, so it must be more than 0.8: 7.0 gives a shaft
    // of 6.2 and a band of 0.8. At a radius of 0.4 the band is small enough for Add to draw it
    // near only, while the taller shaft stays.
    b.Prism(radius, radius, height - 0.8f, base, 6, body);
    b.Prism(radius, radius, 0.8f, base + glm::vec3(0.0f, height - 0.8f, 0.0f), 6, kSmokeBand, Rgb(0.15f, 0.15f, 0.15f));
}

void Tank(Builder& b, glm::vec3 base, float radius, float height, Color body = kTank) {
    // The lid is a tenth darker than the wall so that the edge shows; the alpha is kept.
    b.Prism(radius, radius, height, base, 8, body, body * glm::vec4(0.9f, 0.9f, 0.9f, 1.0f));
}

void BigDoor(Builder& b, int block, float along, float width, float height) {
    // The height is counted from y 0, so the block must stand on the ground. A door of 1.8 has its
    // middle at 0.91, which lifts its lower edge 0.01 off the ground. The darker strip is added
    // after it, at 1.35.
    b.SidePanel(block, PanelFacing::PlusZ, along, height * 0.5f + 0.01f, {width, height}, kGarage, true);
    b.SidePanel(block, PanelFacing::PlusZ, along, height * 0.75f, {width, 0.12f}, Rgb(0.5f, 0.5f, 0.52f), true);
}

void Industrial(Builder& b, int size, int v) {
    switch (size * 10 + v) {
        case 10: {  // a workshop: a small sawtooth shed with a stovepipe
            const int hall = SawtoothHall(b, {4.0f, 2.4f, 3.6f}, {0.0f, 0.0f, 0.0f}, kOchre, 1);
            BigDoor(b, hall, -0.6f, 1.6f, 1.8f);
            b.SidePanel(hall, PanelFacing::PlusX, 0.0f, 1.3f, {1.2f, 0.7f}, kGlass, true, true);
            b.Prism(0.15f, 0.15f, 1.8f, {1.3f, 2.4f, 1.2f}, 6, kPipe);
            break;
        }
        case 11: {  // a printing house: grey, roof vents, a blue sign
            const int hall = b.Block({4.6f, 3.0f, 3.8f}, {0.0f, 0.0f, 0.0f}, kSteel, kIndustrialRoof);
            b.SidePanel(hall, PanelFacing::PlusZ, 0.0f, 2.4f, {3.4f, 0.5f}, kSignBlue);
            b.Windows(hall, {1, 1.0f, 1.2f, 3, 0.8f, 0.7f, kAllSides, true});
            b.Door(hall);
            for (float x : {-1.2f, 0.0f, 1.2f}) b.Prism(0.25f, 0.25f, 0.6f, {x, 3.0f, -0.6f}, 6, kPipe, kDarkRoof);
            break;
        }
        case 12: {  // a repair garage: two shutters, oil drums
            const int hall = b.Block({4.8f, 2.8f, 4.0f}, {0.0f, 0.0f, 0.0f}, Rgb(0.45f, 0.52f, 0.62f), kIndustrialRoof);
            BigDoor(b, hall, -1.2f, 1.8f, 2.0f);
            BigDoor(b, hall, 1.2f, 1.8f, 2.0f);
            b.SidePanel(hall, PanelFacing::PlusZ, 0.0f, 2.5f, {4.2f, 0.4f}, kSignYellow);
            for (float x : {2.0f, 2.6f}) b.Prism(0.25f, 0.25f, 0.7f, {x, 0.0f, 2.5f}, 8, kSignRed, kDarkRoof);
            break;
        }
        case 13: {  // a sawmill: an open shed on posts and stacks of logs
            // There is no hall under this roof, just four posts that end at 2.4, where the gable
            // starts. The posts are near parts, so from further off the roof and the stacks of
            // logs are what is seen.
            for (float x : {-2.0f, 2.0f})
                for (float z : {-1.6f, 1.6f}) b.Block({0.25f, 2.4f, 0.25f}, {x, 0.0f, z}, kWood);
            b.Gable({4.8f, 1.3f, 4.0f}, {0.0f, 2.4f, 0.0f}, kWood, kBrownRoof);
            b.Block({3.0f, 0.6f, 1.2f}, {-0.4f, 0.0f, 0.2f}, Rgb(0.62f, 0.45f, 0.28f), Rgb(0.82f, 0.66f, 0.45f));
            b.Block({2.4f, 0.5f, 1.0f}, {-0.4f, 0.6f, 0.2f}, Rgb(0.62f, 0.45f, 0.28f), Rgb(0.82f, 0.66f, 0.45f));
            b.Block({1.0f, 0.8f, 2.6f}, {2.9f, 0.0f, 0.0f}, Rgb(0.66f, 0.48f, 0.30f), Rgb(0.82f, 0.66f, 0.45f));
            break;
        }
        case 14: {  // a brick works: a brick hall, a kiln and a tall brick chimney
            const int hall = b.Block({4.2f, 2.6f, 3.4f}, {-0.6f, 0.0f, 0.4f}, kBrick, kIndustrialRoof);
            // `along` counts from the middle of the hall and not of the tile, so 0 puts this door
            // at x -0.6.
            BigDoor(b, hall, 0.0f, 1.6f, 1.8f);
            b.Prism(0.9f, 0.9f, 1.4f, {1.9f, 0.0f, -1.6f}, 8, kBrick, kDarkRoof);
            Smokestack(b, {2.2f, 0.0f, 1.6f}, 0.4f, 7.0f, kChimney);
            break;
        }
        case 20: {  // a food factory: a white sawtooth hall and two silos
            const int hall = SawtoothHall(b, {4.4f, 3.2f, 4.8f}, {-0.8f, 0.0f, 0.0f}, kCream, 3);
            BigDoor(b, hall, 0.0f, 2.0f, 2.2f);
            // Windows go on the left only: the door fills the front, and the silos stand close to
            // the right wall, 1.55 against 1.4.
            b.Windows(hall, {1, 1.0f, 1.6f, 2, 0.9f, 0.7f, kLeft, false});
            Tank(b, {2.3f, 0.0f, -1.3f}, 0.75f, 6.0f);
            Tank(b, {2.3f, 0.0f, 0.9f}, 0.75f, 6.0f);
            break;
        }
        case 21: {  // a textile mill: a long brick hall of four teeth and a chimney
            const int hall = SawtoothHall(b, {6.0f, 3.0f, 4.8f}, {0.0f, 0.0f, 0.0f}, kBrick, 4);
            // Five columns on 6.0 lie 1.2 apart. The door gap removes just the one at 0; the next
            // windows begin at 0.9, beside a door that ends at 0.6.
            b.Windows(hall, {1, 1.0f, 1.5f, 5, 0.6f, 1.0f, kFront | kRight | kLeft, true});
            b.Door(hall, 0.0f, {1.2f, 1.8f}, kDoor);
            Smokestack(b, {-2.4f, 0.0f, -2.0f}, 0.35f, 7.5f, kChimney);
            break;
        }
        case 22: {  // a parts factory: a gabled hall, an office wing, a chimney
            const int hall = b.Block({4.2f, 4.0f, 4.6f}, {0.8f, 0.0f, 0.0f}, Rgb(0.48f, 0.55f, 0.64f), std::nullopt, true);
            BigDoor(b, hall, 0.0f, 2.2f, 2.6f);
            b.Gable({4.4f, 1.4f, 4.8f}, {0.8f, 4.0f, 0.0f}, Rgb(0.48f, 0.55f, 0.64f), kIndustrialRoof, true);
            // The right wall of the office is at -1.3, where the hall's left wall stands, so the
            // two touch and neither needs windows there.
            const int office = b.Block({1.8f, 3.0f, 3.0f}, {-2.2f, 0.0f, 0.6f}, kConcrete, kFlatRoof);
            b.Windows(office, {2, 1.4f, 0.8f, 1, 1.0f, 0.7f, kFront | kLeft, false});
            Smokestack(b, {-2.3f, 0.0f, -1.8f}, 0.35f, 8.0f);
            break;
        }
        case 23: {  // a chemical plant: three white tanks, pipes and a thin flare stack
            Tank(b, {-1.8f, 0.0f, -1.4f}, 1.0f, 3.6f);
            Tank(b, {0.6f, 0.0f, -1.6f}, 1.0f, 3.6f);
            Tank(b, {-1.8f, 0.0f, 1.4f}, 0.9f, 2.8f, Rgb(0.92f, 0.88f, 0.62f));
            // The pipe reaches from x -2.3 to 1.1, past the middles of both tanks, so its ends are
            // hidden inside them. The next one does the same along z, from -1.4 to 1.4, at a
            // height below the top of the lower tank.
            b.Block({3.4f, 0.25f, 0.25f}, {-0.6f, 2.6f, -1.5f}, kPipe);
            b.Block({0.25f, 0.25f, 2.8f}, {-1.8f, 2.2f, 0.0f}, kPipe);
            const int house = b.Block({2.2f, 2.4f, 2.0f}, {1.6f, 0.0f, 1.6f}, kConcrete, kFlatRoof);
            b.Windows(house, {1, 1.0f, 1.3f, 2, 0.6f, 0.6f, kFront | kRight, true});
            b.Door(house);
            b.Prism(0.12f, 0.12f, 7.0f, {2.6f, 0.0f, -2.4f}, 4, kSteel);
            b.Prism(0.2f, 0.2f, 0.5f, {2.6f, 7.0f, -2.4f}, 6, kSignOrange, kSignYellow);
            break;
        }
        case 24: {  // a steel works: a rust furnace, a hall, a chimney
            // The furnace narrows in a step: the lower drum ends at 6.0 and the upper one stands
            // on it and ends at 7.5.
            b.Prism(1.3f, 1.3f, 6.0f, {-1.6f, 0.0f, -1.2f}, 10, kRust, Rgb(0.25f, 0.2f, 0.18f));
            b.Prism(0.8f, 0.8f, 1.5f, {-1.6f, 6.0f, -1.2f}, 10, kRust, Rgb(0.9f, 0.45f, 0.1f));
            const int hall = SawtoothHall(b, {3.6f, 3.4f, 3.6f}, {1.2f, 0.0f, 1.0f}, kSteel, 2);
            BigDoor(b, hall, 0.0f, 1.8f, 2.4f);
            Smokestack(b, {2.3f, 0.0f, -2.2f}, 0.4f, 9.0f);
            b.Block({0.5f, 0.4f, 3.0f}, {-1.6f, 3.0f, 1.3f}, kPipe);
            break;
        }
        case 30: {  // a car factory: a great sawtooth hall and two tall chimneys
            const int hall = SawtoothHall(b, {6.4f, 4.0f, 5.6f}, {0.0f, 0.0f, 0.0f}, kSteel, 5);
            for (float x : {-1.8f, 0.6f}) BigDoor(b, hall, x, 1.8f, 2.6f);
            b.Windows(hall, {1, 1.0f, 2.0f, 3, 0.9f, 1.0f, kRight | kLeft, false});
            b.SidePanel(hall, PanelFacing::PlusZ, 2.3f, 3.2f, {1.4f, 0.6f}, kSignBlue);
            // These chimneys stand on the roof. Their height counts from the base at 5.0, so they
            // end at 11.0.
            Smokestack(b, {-2.6f, 5.0f, -2.2f}, 0.35f, 6.0f);
            Smokestack(b, {-1.6f, 5.0f, -2.2f}, 0.35f, 6.0f);
            break;
        }
        case 31: {  // a shipyard: a ship in its dock under a yellow gantry crane, the ship hall behind
            // The water lies 0.02 above the ground so that the two are not in one plane. It runs
            // from z -0.6 to 3.0 and so begins just at the front of the hall behind.
            b.Panel(-1, PanelFacing::Up, {0.0f, 0.02f, 1.2f}, {6.4f, 3.6f}, kWater);
            b.Block({5.0f, 1.8f, 2.0f}, {0.0f, 0.0f, 1.2f}, Rgb(0.62f, 0.18f, 0.16f), Rgb(0.35f, 0.36f, 0.4f));
            b.Block({1.4f, 1.6f, 1.6f}, {-1.5f, 1.8f, 1.2f}, kWhite, kWhite);
            // The outer faces of the legs are at 3.1 on either side, which is half the beam's 6.2.
            // The beam rests on them at 8.0, and the orange trolley fills 7.1 to 8.0, so that it
            // hangs right under the beam.
            for (float x : {-2.9f, 2.9f}) b.Block({0.4f, 8.0f, 0.4f}, {x, 0.0f, 0.6f}, kSignYellow);
            b.Block({6.2f, 0.6f, 0.6f}, {0.0f, 8.0f, 0.6f}, kSignYellow);
            b.Block({0.9f, 0.9f, 0.9f}, {0.8f, 7.1f, 0.6f}, kSignOrange);
            const int hall = b.Block({6.4f, 4.2f, 2.6f}, {0.0f, 0.0f, -1.9f}, kSteel, std::nullopt, true);
            b.Gable({6.6f, 1.2f, 2.8f}, {0.0f, 4.2f, -1.9f}, kSteel, kIndustrialRoof);
            BigDoor(b, hall, 0.0f, 3.0f, 3.2f);
            break;
        }
        case 32: {  // a semiconductor plant: clean white, a blue band, roof plant
            const int hall = b.Block({6.0f, 5.0f, 5.6f}, {0.0f, 0.0f, 0.0f}, kWhite, Rgb(0.85f, 0.86f, 0.88f));
            // The band here and the one on the right side share one height and each spans its
            // whole wall, 6.0 and 5.6, so the stripe runs on round the corner.
            b.SidePanel(hall, PanelFacing::PlusZ, 0.0f, 3.6f, {6.0f, 0.6f}, kSignBlue);
            b.SidePanel(hall, PanelFacing::PlusX, 0.0f, 3.6f, {5.6f, 0.6f}, kSignBlue);
            b.SidePanel(hall, PanelFacing::PlusZ, 0.0f, 1.2f, {2.4f, 1.6f}, kGlass, true, true);
            for (float x : {-1.8f, 0.0f, 1.8f}) b.Block({1.2f, 0.7f, 1.4f}, {x, 5.0f, -1.2f}, kSteel, kLightGrey);
            break;
        }
        case 33: {  // a refinery: tanks of every size, a tall column and a flare
            Tank(b, {-1.8f, 0.0f, -1.8f}, 1.35f, 3.2f);
            Tank(b, {0.9f, 0.0f, -1.8f}, 1.35f, 3.2f);
            Tank(b, {-1.9f, 0.0f, 1.3f}, 1.0f, 2.2f, Rgb(0.92f, 0.88f, 0.62f));
            Tank(b, {0.3f, 0.0f, 1.5f}, 0.8f, 1.8f, Rgb(0.92f, 0.88f, 0.62f));
            b.Prism(0.45f, 0.45f, 10.0f, {2.4f, 0.0f, 0.4f}, 8, kSteel, kPipe);
            b.Prism(0.12f, 0.12f, 9.0f, {2.6f, 0.0f, -2.6f}, 4, kPipe);
            b.Prism(0.25f, 0.25f, 0.6f, {2.6f, 9.0f, -2.6f}, 6, kSignOrange, kSignYellow);
            b.Block({4.6f, 0.25f, 0.25f}, {0.0f, 1.6f, -0.2f}, kPipe);
            break;
        }
        default: {  // a high-tech park: glass blocks, solar panels, a bridge between them
            const int a = b.Block({3.0f, 6.0f, 5.6f}, {-1.6f, 0.0f, 0.0f}, kTeal, kLightGrey);
            // The width asked for just fits the front, 80 percent of 3.0. The sides are 5.6 long
            // and get round(5.6 / 3.0) = 2 columns, where the same limit cuts the windows to 2.24.
            b.Windows(a, {3, 2.0f, 1.0f, 1, 2.4f, 1.0f, kAllSides, false});
            const int c = b.Block({2.6f, 3.6f, 4.0f}, {1.8f, 0.0f, 0.8f}, kWhite, kLightGrey);
            b.Windows(c, {2, 1.8f, 0.9f, 2, 0.9f, 0.8f, kAllSides, true});
            b.Door(c);
            // The blocks leave a gap from -0.1 to 0.5. The bridge covers -0.3 to 0.7, so both of
            // its ends are buried in the walls.
            b.Block({1.0f, 0.8f, 1.0f}, {0.2f, 2.6f, 0.6f}, kOfficeGlass);
            for (float z : {-1.6f, 0.0f, 1.6f}) b.RoofPanel(a, {0.0f, z}, {2.4f, 1.2f}, Rgb(0.12f, 0.18f, 0.42f));
            break;
        }
    }
}

// --- Special buildings: a form of their own ---

void Special(Builder& b, char letter, int size, int v) {
    // Larger sizes of a special building are the same form grown a little.
    const float s = 1.0f + 0.12f * static_cast<float>(std::max(0, size - 1));
    // Variation 0 keeps the full colours and variation 4 has 76 percent of them. `v` is used for
    // nothing else here, so a case that does not call `shade` has the same form and colours in
    // each variation, and only the seeded window lights can differ.
    const float tint = 1.0f - 0.06f * static_cast<float>(v);
    const auto shade = [tint](Color c) { return c * glm::vec4(tint, tint, tint, 1.0f); };
    switch (letter) {
        case 'p': {  // power: a plant hall, a lightning sign; cooling towers when large
            // The width grows with `s`: 3.6 for size 1, 4.032 for size 2 and 4.464 for size 3.
            // From size 2 on the hall also moves to the right and forward to make room for the
            // cooling towers behind it.
            const int hall = b.Block({3.6f * s, 3.0f, 3.2f}, {size >= 2 ? 1.2f : 0.0f, 0.0f, size >= 2 ? 1.4f : 0.4f},
                                     shade(kSteel), kIndustrialRoof);
            b.SidePanel(hall, PanelFacing::PlusZ, 0.0f, 2.0f, {1.2f, 1.2f}, kSignYellow);
            b.SidePanel(hall, PanelFacing::PlusZ, 0.0f, 2.0f, {0.3f, 1.0f}, kDarkRoof);
            b.Door(hall, 1.2f);
            if (size >= 2) {
                // Each tower is two drums, the narrower one standing on the other at 3.0, and ends
                // at 5.0. Only the upper one gets a dark top, as the mouth.
                for (float x : {-1.9f, 0.5f}) {
                    b.Prism(1.25f, 1.25f, 3.0f, {x, 0.0f, -1.6f}, 12, shade(kLightGrey));
                    b.Prism(1.0f, 1.0f, 2.0f, {x, 3.0f, -1.6f}, 12, shade(kLightGrey), Rgb(0.3f, 0.3f, 0.32f));
                }
                Smokestack(b, {2.6f, 0.0f, -1.6f}, 0.35f, 9.0f);
            } else {
                for (float x : {-1.0f, 0.2f}) b.Block({0.8f, 1.2f, 0.8f}, {x, 0.0f, -1.9f}, kPipe, kDarkRoof);
                Smokestack(b, {1.5f, 0.0f, -1.8f}, 0.3f, 5.5f);
            }
            break;
        }
        case 's': {  // water: a round tank; basins of water when large
            if (size >= 2) {
                for (float x : {-1.5f, 1.5f}) {
                    const int basin = b.Block({2.6f, 0.6f, 3.0f}, {x, 0.0f, -1.2f}, kConcrete, kConcrete);
                    // The water is 0.4 smaller than the basin both ways, which leaves a concrete
                    // rim of 0.2 all round.
                    b.RoofPanel(basin, {0.0f, 0.0f}, {2.2f, 2.6f}, kWater);
                }
                b.Prism(1.3f, 1.3f, 0.6f, {-1.5f, 0.0f, 1.9f}, 12, kConcrete, kWater);
                b.Prism(0.9f, 0.9f, 3.0f, {2.4f, 0.0f, -2.3f}, 10, Rgb(0.70f, 0.82f, 0.92f), kSignBlue);
                const int house = b.Block({2.4f, 2.6f, 2.2f}, {1.6f, 0.0f, 1.8f}, shade(kWhite), kBlueRoof);
                b.Windows(house, {1, 1.0f, 1.3f, 2, 0.6f, 0.6f, kFront | kRight, true});
                b.Door(house);
            } else {
                b.Prism(1.6f, 1.6f, 2.4f, {-0.8f, 0.0f, -0.6f}, 12, Rgb(0.70f, 0.82f, 0.92f), kSignBlue);
                const int house = b.Block({2.0f, 2.2f, 1.8f}, {1.6f, 0.0f, 1.4f}, shade(kWhite), kBlueRoof);
                b.Door(house);
                // Long enough to end inside the tank on one side and the house on the other, so no
                // open end shows.
                b.Block({2.2f, 0.3f, 0.3f}, {0.6f, 1.4f, 0.6f}, kPipe);
            }
            break;
        }
        case 'q': {  // parks: lawn, trees; a slide for the small one, a pond, a fountain and a pavilion
            // The lawn is 0.15 thick, and what stands on it starts at y 0.15 for that reason.
            const int lawn = b.Block({6.4f, 0.15f, 6.4f}, {0.0f, 0.0f, 0.0f}, Rgb(0.3f, 0.55f, 0.25f), kGrass);
            b.RoofPanel(lawn, {0.0f, 2.4f}, {1.0f, 1.6f}, Rgb(0.82f, 0.76f, 0.6f));
            if (size == 1) {
                b.Tree({-2.2f, 0.15f, -2.2f}, 1.0f, kLeaves);
                b.Tree({2.2f, 0.15f, -1.8f}, 0.9f, kLeaves);
                b.Block({1.0f, 1.8f, 1.0f}, {-0.6f, 0.15f, 0.2f}, kSignRed, kSignYellow);
                // The slope starts at z 0.7, the front face of the red tower, and has the same
                // height of 1.8, so it comes down from the tower's top.
                b.Shed({1.0f, 1.8f, 2.2f}, {-0.6f, 0.15f, 1.8f}, kSignYellow, kSignYellow, false);
                for (float x : {1.2f, 2.4f}) b.Block({0.12f, 1.6f, 0.12f}, {x, 0.15f, 0.8f}, kSignBlue);
                b.Block({1.4f, 0.12f, 0.12f}, {1.8f, 1.75f, 0.8f}, kSignBlue);
            } else {
                b.RoofPanel(lawn, {-1.2f, -0.6f}, {2.6f, 2.2f}, kWater);
                const float trees[6][2] = {{-2.4f, -2.4f}, {2.4f, -2.4f}, {2.4f, 0.6f}, {-2.6f, 1.6f}, {0.6f, -2.6f}, {1.0f, 2.6f}};
                // Size 2 takes the first four places of the table and size 3 all six, so the order
                // of the rows decides which trees the smaller park has. The scale takes turns
                // between 0.9 and 1.0.
                const int count = size == 2 ? 4 : 6;
                for (int i = 0; i < count; ++i) b.Tree({trees[i][0], 0.15f, trees[i][1]}, 0.9f + 0.1f * (i % 2), kLeaves);
                if (size >= 3) {
                    b.Prism(0.9f, 0.9f, 0.4f, {1.0f, 0.15f, 0.2f}, 10, kStone, kWater);
                    b.Prism(0.15f, 0.15f, 1.2f, {1.0f, 0.15f, 0.2f}, 6, kWhite);
                    // The posts stand round the middle of the pond, so the pavilion is built over
                    // the water. They end at 1.65, which is the base of its roof.
                    for (float x : {-0.7f, 0.7f})
                        for (float z : {-0.7f, 0.7f}) b.Block({0.15f, 1.5f, 0.15f}, {-1.2f + x, 0.15f, -0.6f + z + 0.0f}, kWood);
                    b.Hip({2.2f, 0.9f, 2.2f}, {-1.2f, 1.65f, -0.6f}, kTerracotta, 0.5f);
                } else {
                    b.Block({1.2f, 0.4f, 0.4f}, {1.2f, 0.15f, 0.8f}, kWood);
                }
            }
            break;
        }
        case 'b': {  // buses: a shelter and a bus; a terminal and a canopy when large
            // `at` is the point on the ground under the middle of the bus; the body starts 0.25
            // above it. `alongX` swaps length and width, and the windows and wheels follow it, so
            // both ways of parking use one set of numbers.
            const auto bus = [&](glm::vec3 at, bool alongX) {
                // Inside the lambda this `size` hides the size of the building.
                const glm::vec3 size = alongX ? glm::vec3(4.0f, 1.5f, 1.4f) : glm::vec3(1.4f, 1.5f, 4.0f);
                const int body = b.Block(size, at + glm::vec3(0.0f, 0.25f, 0.0f), Rgb(0.25f, 0.62f, 0.35f), kWhite);
                // The two long sides are picked, because the window strip of 3.4 fits the length
                // of 4.0 and not the width of 1.4.
                const engine::PanelFacing faces[2] = {alongX ? PanelFacing::PlusZ : PanelFacing::PlusX,
                                                      alongX ? PanelFacing::MinusZ : PanelFacing::MinusX};
                for (engine::PanelFacing f : faces)
                    b.SidePanel(body, f, 0.0f, at.y + 1.25f, {3.4f, 0.55f}, kGlass, true, true);
                for (float w : {-1.3f, 1.3f})
                    b.Prism(0.3f, 0.3f, 0.5f, at + (alongX ? glm::vec3(w, 0.0f, 0.0f) : glm::vec3(0.0f, 0.0f, w)), 8,
                            Rgb(0.15f, 0.15f, 0.15f));
            };
            if (size >= 2) {
                const int hall = b.Block({6.2f, 3.2f, 2.6f}, {0.0f, 0.0f, -2.0f}, shade(kConcrete), kFlatRoof);
                b.Windows(hall, {1, 1.0f, 1.4f, 4, 1.0f, 1.2f, kFront, false});
                b.SidePanel(hall, PanelFacing::PlusZ, 0.0f, 2.7f, {3.0f, 0.5f}, kSignGreen);
                for (float x : {-2.8f, 2.8f}) b.Block({0.2f, 2.6f, 0.2f}, {x, 0.0f, 2.0f}, kSteel);
                // The canopy lies on the posts at 2.6 and reaches back to z -0.9, past the hall's
                // front at -0.7, so no gap opens between them.
                b.Block({6.2f, 0.2f, 3.4f}, {0.0f, 2.6f, 0.8f}, kLightGrey, kWhite);
                bus({-1.6f, 0.0f, 0.8f}, false);
                bus({1.6f, 0.0f, 0.8f}, false);
            } else {
                for (float x : {-1.4f, 1.4f}) b.Block({0.15f, 2.2f, 0.15f}, {x, 0.0f, -1.6f}, kSteel);
                const int back = b.Block({3.0f, 1.8f, 0.1f}, {0.0f, 0.2f, -2.1f}, kSawGlass);
                (void)back;
                b.Block({3.4f, 0.15f, 1.4f}, {0.0f, 2.2f, -1.8f}, kSignGreen, kSignGreen);
                b.Block({1.6f, 0.35f, 0.4f}, {0.0f, 0.0f, -1.7f}, kWood);
                bus({0.0f, 0.0f, 1.2f}, true);
                b.Block({0.1f, 2.4f, 0.1f}, {2.6f, 0.0f, 0.0f}, kSteel);
                b.Block({0.6f, 0.6f, 0.08f}, {2.6f, 2.4f, 0.0f}, kSignBlue);
            }
            break;
        }
        case 'h': {  // health: white, a red cross; a tall block with a helipad when large
            if (size >= 2) {
                const int tower = b.Block({4.0f, 9.0f, 4.0f}, {-0.8f, 0.0f, -0.6f}, kWhite, kLightGrey);
                b.Windows(tower, {5, 1.7f, 1.0f, 3, 0.8f, 0.8f, kAllSides, false});
                // The cross is two panels with one middle, their sizes swapped. Both must move
                // together.
                b.SidePanel(tower, PanelFacing::PlusZ, 0.0f, 8.0f, {1.4f, 0.4f}, kSignRed);
                b.SidePanel(tower, PanelFacing::PlusZ, 0.0f, 8.0f, {0.4f, 1.4f}, kSignRed);
                // The dark pad is added before the white strokes on it. The uprights have their
                // inner edges at -0.35 and 0.35 and the bar reaches 0.4 each way, so the strokes
                // join.
                b.RoofPanel(tower, {0.0f, 0.0f}, {2.6f, 2.6f}, Rgb(0.3f, 0.3f, 0.32f));
                b.RoofPanel(tower, {-0.5f, 0.0f}, {0.3f, 1.6f}, kWhite);
                b.RoofPanel(tower, {0.5f, 0.0f}, {0.3f, 1.6f}, kWhite);
                b.RoofPanel(tower, {0.0f, 0.0f}, {0.8f, 0.3f}, kWhite);
                const int wing = b.Block({2.4f, 3.0f, 5.6f}, {2.2f, 0.0f, 0.2f}, kWhite, kFlatRoof);
                b.Windows(wing, {1, 1.0f, 1.6f, 1, 0.8f, 0.8f, kAllSides, false});
                b.SidePanel(wing, PanelFacing::PlusZ, 0.0f, 0.9f, {1.6f, 1.6f}, kGlass, true, true);
                b.Block({2.6f, 0.2f, 1.2f}, {2.2f, 2.2f, 3.5f}, kSignRed);
            } else {
                const int block = b.Block({4.6f, 3.4f, 4.0f}, {0.0f, 0.0f, 0.0f}, kWhite, kLightGrey);
                b.Windows(block, {1, 1.0f, 1.6f, 3, 0.8f, 0.9f, kAllSides, true});
                b.Door(block, 0.0f, {1.2f, 1.6f}, kGlass);
                b.SidePanel(block, PanelFacing::PlusZ, 0.0f, 2.8f, {1.2f, 0.35f}, kSignRed);
                b.SidePanel(block, PanelFacing::PlusZ, 0.0f, 2.8f, {0.35f, 1.0f}, kSignRed);
                b.RoofPanel(block, {0.0f, 0.0f}, {2.6f, 0.8f}, kSignRed);
                b.RoofPanel(block, {0.0f, 0.0f}, {0.8f, 2.6f}, kSignRed);
            }
            break;
        }
        case 'g': {  // police: white and navy, a light bar on the roof; a flag when large
            // The size is chosen once, and the bands, the light bar and the roof parts are placed
            // from `size3`, so a new height needs no other change to them. The bands end 0.2 below
            // the roof edge.
            const glm::vec3 size3 = size >= 2 ? glm::vec3(5.6f, 6.0f, 4.6f) : glm::vec3(4.2f, 3.0f, 3.8f);
            const int block = b.Block(size3, {0.0f, 0.0f, 0.0f}, kWhite, kFlatRoof);
            b.SidePanel(block, PanelFacing::PlusZ, 0.0f, size3.y - 0.5f, {size3.x, 0.6f}, kNavy);
            b.SidePanel(block, PanelFacing::PlusX, 0.0f, size3.y - 0.5f, {size3.z, 0.6f}, kNavy);
            b.Windows(block, {size >= 2 ? 2 : 1, 2.4f, 1.4f, 3, 0.8f, 0.9f, kAllSides, true});
            b.Door(block, 0.0f, {1.0f, 1.6f}, kNavy);
            b.Block({0.6f, 0.3f, 0.5f}, {-0.35f, size3.y, 0.0f}, kSignRed, kSignRed);
            b.Block({0.6f, 0.3f, 0.5f}, {0.35f, size3.y, 0.0f}, kSignBlue, kSignBlue);
            if (size >= 2) {
                b.Prism(0.08f, 0.08f, 5.0f, {3.2f, 0.0f, 2.6f}, 4, kSteel);
                b.Block({1.2f, 0.7f, 0.05f}, {3.8f, 4.2f, 2.6f}, kSignBlue);
            }
            break;
        }
        case 'f': {  // fire: red with white shutters and a hose tower
            const glm::vec3 size3 = size >= 2 ? glm::vec3(5.2f, 4.2f, 4.6f) : glm::vec3(4.0f, 3.2f, 4.0f);
            const int block = b.Block(size3, {size >= 2 ? -0.5f : -0.6f, 0.0f, 0.0f}, Rgb(0.82f, 0.16f, 0.14f), kFlatRoof);
            const int doors = size >= 2 ? 3 : 2;
            for (int i = 0; i < doors; ++i) {
                // The front is split into equal bays with a shutter in the middle of each. Two
                // bays on 4.0 lie at -1.0 and 1.0 with shutters 1.6 wide; three on 5.2 lie at
                // -1.733, 0 and 1.733 with shutters of about 1.39.
                const float along = -size3.x * 0.5f + size3.x / doors * (static_cast<float>(i) + 0.5f);
                BigDoor(b, block, along, size3.x / doors * 0.8f, 2.3f);
            }
            b.SidePanel(block, PanelFacing::PlusZ, 0.0f, size3.y - 0.5f, {size3.x, 0.4f}, kWhite);
            const float towerHeight = size >= 2 ? 8.0f : 5.5f;
            b.Block({1.2f, towerHeight, 1.2f}, {2.5f, 0.0f, -1.4f}, Rgb(0.82f, 0.16f, 0.14f), kWhite);
            // The ring is 0.01 wider than the tower so that its faces stand just in front of the
            // tower's and are not in one plane with them. The index from Block goes straight into
            // Windows, whose single row at 0.3 is the middle of a ring 0.6 high.
            b.Windows(b.Block({1.21f, 0.6f, 1.21f}, {2.5f, towerHeight - 1.2f, -1.4f}, kWhite, kWhite),
                      {1, 1.0f, 0.3f, 1, 0.5f, 0.3f, kFront | kRight, false});
            break;
        }
        case 't': {  // research: a white lab under a silver dome; an antenna dish when large
            const glm::vec3 size3 = size >= 2 ? glm::vec3(6.0f, 5.0f, 4.4f) : glm::vec3(4.8f, 3.4f, 4.0f);
            const int block = b.Block(size3, {0.0f, 0.0f, 0.0f}, kWhite, kLightGrey);
            b.SidePanel(block, PanelFacing::PlusZ, 0.0f, 1.4f, {size3.x * 0.85f, 0.9f}, kGlass, true, true);
            b.SidePanel(block, PanelFacing::PlusX, 0.0f, 1.4f, {size3.z * 0.85f, 0.9f}, kGlass, true, true);
            b.Door(block, 0.0f, {1.0f, 1.2f}, kSignBlue);
            const float y = size3.y;
            const float r = size >= 2 ? 1.6f : 1.3f;
            // The dome is three drums that shrink to 80 and then 50 percent of the radius. Their
            // bases add up the heights below: 0, then 0.6, then 1.1 above the roof. For size 1 the
            // radii are 1.3, 1.04 and 0.65.
            b.Prism(r, r, 0.6f, {-0.8f, y, -0.4f}, 12, Rgb(0.8f, 0.82f, 0.86f));
            b.Prism(r * 0.8f, r * 0.8f, 0.5f, {-0.8f, y + 0.6f, -0.4f}, 12, Rgb(0.8f, 0.82f, 0.86f));
            b.Prism(r * 0.5f, r * 0.5f, 0.4f, {-0.8f, y + 1.1f, -0.4f}, 12, Rgb(0.8f, 0.82f, 0.86f), kWhite);
            if (size >= 2) {
                b.Prism(0.1f, 0.1f, 1.6f, {2.0f, y, 0.8f}, 4, kSteel);
                b.Shed({1.6f, 0.8f, 1.2f}, {2.0f, y + 1.6f, 0.8f}, kWhite, kLightGrey);
            }
            break;
        }
        // BuildShapes sends letters it does not know to Special as well, so an unknown letter ends
        // up with this form.
        default: {  // fun: an arcade of neon signs; a casino with a golden dome when large
            if (size >= 2) {
                const int block = b.Block({6.0f, 5.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, Rgb(0.55f, 0.12f, 0.16f), kFlatRoof);
                // Lit, but not marked as detail, so this sign is the part of the front that still
                // shines from far away; the glass below it is left out there.
                b.SidePanel(block, PanelFacing::PlusZ, 0.0f, 4.2f, {5.6f, 0.8f}, kSignYellow, false, true);
                b.SidePanel(block, PanelFacing::PlusZ, 0.0f, 1.3f, {3.0f, 1.8f}, kGlass, true, true);
                b.Door(block, 0.0f, {1.2f, 1.5f}, Rgb(0.8f, 0.62f, 0.2f));
                for (float x : {-2.5f, 2.5f}) b.Prism(0.3f, 0.3f, 5.0f, {x, 0.0f, 2.5f}, 8, Rgb(0.9f, 0.75f, 0.3f));
                const Color gold = Rgb(0.95f, 0.78f, 0.25f);
                // The same stepped dome as on the lab, in gold: each base is the one before plus
                // its height, 5.0, 5.8 and 6.4.
                b.Prism(1.8f, 1.8f, 0.8f, {0.0f, 5.0f, -0.4f}, 12, gold);
                b.Prism(1.4f, 1.4f, 0.6f, {0.0f, 5.8f, -0.4f}, 12, gold);
                b.Prism(0.8f, 0.8f, 0.5f, {0.0f, 6.4f, -0.4f}, 12, gold, Rgb(1.0f, 0.9f, 0.5f));
            } else {
                const int block = b.Block({4.4f, 3.2f, 3.8f}, {0.0f, 0.0f, 0.0f}, Rgb(0.36f, 0.20f, 0.50f), kFlatRoof);
                b.SidePanel(block, PanelFacing::PlusZ, 0.0f, 2.5f, {3.8f, 0.7f}, kSignPink, false, true);
                b.SidePanel(block, PanelFacing::PlusZ, -1.2f, 1.2f, {1.0f, 1.2f}, Rgb(0.3f, 0.9f, 0.95f), true, true);
                b.SidePanel(block, PanelFacing::PlusZ, 1.2f, 1.2f, {1.0f, 1.2f}, kSignYellow, true, true);
                b.Door(block, 0.0f, {0.9f, 1.4f}, Rgb(0.15f, 0.1f, 0.2f));
                b.Block({0.3f, 1.8f, 1.2f}, {2.0f, 3.2f, 1.0f}, kSignYellow);
                b.Block({2.0f, 0.6f, 0.3f}, {-0.8f, 3.2f, 1.6f}, Rgb(0.3f, 0.9f, 0.95f));
            }
            break;
        }
    }
}

}  // namespace

// The way in for callers. The clamps come first because the branches rely on them: size 0 builds
// as 1 and size 9 as 3, variation 7 builds as 4, and a negative one as 0. The letter is compared
// as it is, so a capital 'R' is not a home and goes to Special. Parts are only added to the
// builder's visual and nothing is cleared first.
void BuildShapes(Builder& b, char letter, int size, int variation) {
    size = std::clamp(size, 1, 3);
    variation = std::clamp(variation, 0, 4);
    switch (letter) {
        case 'r': Residential(b, size, variation); break;
        case 'c': Commercial(b, size, variation); break;
        case 'i': Industrial(b, size, variation); break;
        default: Special(b, letter, size, variation); break;
    }
}

}  // namespace tileshapes
