// The pictures of the story scenes, drawn by key as coloured shapes: a portrait is a figure from the
// chest up with its own hair, outfit and mark; a background a sky, a skyline and a ground of its own.
#include "story/StoryPictures.h"

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/SpriteShapes.h"
#include "engine/ui/Graphic.h"

namespace {

using engine::Color;

// A picture built of coloured triangles in pixels of a box (y grows downwards).
class Mesh {
public:
    explicit Mesh(glm::vec2 size) { picture->size = size; }

    // The corners must follow the outline in turn, since the quad is cut along a-c into the
    // triangles a-b-c and a-c-d. Each corner has its own colour, which is what lets Gradient blend
    // across the shape.
    void Quad(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, Color ca, Color cb, Color cc, Color cd) {
        const int first = Add(a, ca);
        Add(b, cb);
        Add(c, cc);
        Add(d, cd);
        // Indices count from the start of the whole picture, so they are shifted by the first
        // corner's index: a quad whose first vertex is 4 adds 4, 5, 6, 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) picture->indices.push_back(first + i);
    }
    void Rect(float x, float y, float w, float h, Color color) {
        Quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, color, color, color, color);
    }
    // A rect whose colour runs from `top` to `bottom`.
    void Gradient(float x, float y, float w, float h, Color top, Color bottom) {
        // The corners run top left, top right, bottom right, bottom left, so the first two take
        // `top` and the last two `bottom`.
        Quad({x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, top, top, bottom, bottom);
    }
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color color) {
        const int first = Add(a, color);
        Add(b, color);
        Add(c, color);
        for (int i : {0, 1, 2}) picture->indices.push_back(first + i);
    }
    // An ellipse, or the part of it between two angles (radians, 0 to the right, growing clockwise).
    void Ellipse(glm::vec2 centre, glm::vec2 radius, Color color, float from = 0.0f, float to = 6.2831853f) {
        constexpr int kSegments = 40;
        // The shape is a fan around this centre vertex. With a partial range it is a wedge; half a
        // turn leaves a straight edge through the centre.
        const int middle = Add(centre, color);
        // 40 segments need 41 rim points; on a full turn the last falls on the first and closes
        // the outline.
        for (int i = 0; i <= kSegments; ++i) {
            const float angle = from + (to - from) * static_cast<float>(i) / kSegments;
            Add(centre + glm::vec2(std::cos(angle), std::sin(angle)) * radius, color);
            // The first rim point has no partner yet. Rim point i sits at middle + 1 + i, so at i
            // = 1 the triangle is middle, middle + 1, middle + 2. This relies on nothing else
            // being added between the centre and the rim.
            if (i > 0) {
                picture->indices.push_back(middle);
                picture->indices.push_back(middle + i);
                picture->indices.push_back(middle + i + 1);
            }
        }
    }
    // Hands the picture over and leaves the mesh without one, so this must be the last call on a
    // Mesh; adding a shape afterwards would go through a null pointer.
    std::shared_ptr<engine::SpritePicture> Done() { return std::move(picture); }

private:
    // Appends one vertex and returns its index, which the shapes use to build their triangles.
    int Add(glm::vec2 position, Color color) {
        picture->vertices.push_back({position, engine::ToColor32(color)});
        return static_cast<int>(picture->vertices.size()) - 1;
    }
    std::shared_ptr<engine::SpritePicture> picture = std::make_shared<engine::SpritePicture>();
};

// Chooses the branch in DrawPortrait that draws the top of the head. Hood and Helmet also make the
// eyes take the accent colour.
enum class Headwear { Short, Long, Helmet, Horns, Hood, Spikes };

// A speaker's look.
struct PortraitLook {
    // Joined to the character folder to form the picture's key, so it must match the name the
    // callers ask for exactly.
    const char* name;
    // Also colours the helmet's dome and the cap under the horns; a hood is drawn in the outfit's
    // colour instead.
    Color hair;
    Color outfit;
    Color accent;  // tie, visor, mark
    Headwear headwear;
};

constexpr Color kSkin{0.98f, 0.84f, 0.72f, 1.0f};
constexpr Color kEye{0.12f, 0.1f, 0.14f, 1.0f};

// Register, Names and Has all walk this table, so a new row is enough to add a portrait. Names
// must be unique: Register skips a key that already has a picture.
const PortraitLook kPortraits[] = {
    {"lea", {0.95f, 0.45f, 0.7f, 1.0f}, {0.25f, 0.45f, 0.9f, 1.0f}, {1.0f, 0.9f, 0.3f, 1.0f}, Headwear::Long},
    {"mayor", {0.3f, 0.2f, 0.12f, 1.0f}, {0.14f, 0.18f, 0.35f, 1.0f}, {0.85f, 0.15f, 0.2f, 1.0f}, Headwear::Short},
    {"unknown", {0.1f, 0.1f, 0.12f, 1.0f}, {0.12f, 0.12f, 0.15f, 1.0f}, {0.7f, 0.7f, 0.75f, 1.0f}, Headwear::Hood},
    {"citizen", {0.55f, 0.35f, 0.2f, 1.0f}, {0.4f, 0.62f, 0.35f, 1.0f}, {0.95f, 0.95f, 0.9f, 1.0f}, Headwear::Short},
    {"doctorBoss", {0.92f, 0.92f, 0.95f, 1.0f}, {0.95f, 0.95f, 0.95f, 1.0f}, {0.3f, 0.85f, 0.4f, 1.0f}, Headwear::Spikes},
    {"electricBoss", {0.2f, 0.3f, 0.6f, 1.0f}, {0.15f, 0.2f, 0.45f, 1.0f}, {1.0f, 0.95f, 0.2f, 1.0f}, Headwear::Helmet},
    {"shadowRunner", {0.08f, 0.06f, 0.12f, 1.0f}, {0.2f, 0.12f, 0.3f, 1.0f}, {0.75f, 0.2f, 0.95f, 1.0f}, Headwear::Hood},
    {"whiteCrystal", {0.75f, 0.92f, 1.0f, 1.0f}, {0.85f, 0.95f, 1.0f, 1.0f}, {0.35f, 0.7f, 1.0f, 1.0f}, Headwear::Spikes},
    {"hero", {0.85f, 0.75f, 0.3f, 1.0f}, {0.5f, 0.1f, 0.12f, 1.0f}, {0.2f, 0.2f, 0.22f, 1.0f}, Headwear::Short},
    {"amberCluster", {0.95f, 0.6f, 0.1f, 1.0f}, {0.6f, 0.35f, 0.1f, 1.0f}, {1.0f, 0.8f, 0.3f, 1.0f}, Headwear::Horns},
    {"soulMaker", {0.35f, 0.9f, 0.8f, 1.0f}, {0.1f, 0.3f, 0.3f, 1.0f}, {0.6f, 1.0f, 0.9f, 1.0f}, Headwear::Hood},
    {"blackBody", {0.05f, 0.05f, 0.05f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f}, {0.95f, 0.15f, 0.1f, 1.0f}, Headwear::Helmet},
    {"giganticPaust", {0.45f, 0.5f, 0.55f, 1.0f}, {0.35f, 0.4f, 0.45f, 1.0f}, {1.0f, 0.45f, 0.1f, 1.0f}, Headwear::Horns},
    {"grandOrigin", {0.95f, 0.85f, 0.4f, 1.0f}, {0.3f, 0.1f, 0.45f, 1.0f}, {1.0f, 0.95f, 0.6f, 1.0f}, Headwear::Spikes},
};

// DrawPortrait uses fixed coordinates laid out for this box, with x = 150 as the middle line;
// changing the size does not scale the figure.
constexpr glm::vec2 kPortraitSize{300.0f, 420.0f};

// Shapes are added from back to front, and later ones are meant to cover earlier ones: back hair
// or hood, body, neck, tie, head, headwear, then eyes and mouth. Moving a step changes what hides
// what.
std::shared_ptr<engine::SpritePicture> DrawPortrait(const PortraitLook& look) {
    Mesh m(kPortraitSize);
    const glm::vec2 head{150.0f, 150.0f};
    // Darkens the outfit to three quarters while keeping its alpha, for the lower edge of the
    // chest: a channel of 0.5 becomes 0.375.
    const Color shade = look.outfit * Color{0.75f, 0.75f, 0.75f, 1.0f};
    // Long hair falls behind the shoulders.
    if (look.headwear == Headwear::Long) m.Rect(78.0f, 140.0f, 144.0f, 170.0f, look.hair);
    // The back of the hood, wider than the head on both sides. It goes in before the face, or it
    // would cover it; the front edge follows in the switch below.
    if (look.headwear == Headwear::Hood) m.Ellipse(head + glm::vec2(0.0f, 10.0f), {98.0f, 108.0f}, look.outfit);
    // Shoulders and chest.
    m.Quad({60.0f, 300.0f}, {240.0f, 300.0f}, {290.0f, 420.0f}, {10.0f, 420.0f}, look.outfit, look.outfit, shade, shade);
    // Rounds the shoulder line: the ellipse rises to y = 279, above the quad's flat edge at 300.
    m.Ellipse({150.0f, 305.0f}, {92.0f, 26.0f}, look.outfit);
    m.Rect(132.0f, 225.0f, 36.0f, 60.0f, kSkin);  // neck
    // A pointed collar opening of skin. It comes after the outfit and before the tie, which hangs
    // over it down to y = 380.
    m.Triangle({118.0f, 292.0f}, {182.0f, 292.0f}, {150.0f, 335.0f}, kSkin);
    m.Quad({143.0f, 300.0f}, {157.0f, 300.0f}, {162.0f, 380.0f}, {138.0f, 380.0f}, look.accent, look.accent,
           look.accent, look.accent);
    // The head.
    m.Ellipse(head, {68.0f, 80.0f}, kSkin);
    switch (look.headwear) {
        case Headwear::Short:
        case Headwear::Long:
            // As y grows downwards, the angles from pi to two pi give the upper half. The hair
            // spans y = 60 to 132 and leaves the face below it free.
            m.Ellipse(head + glm::vec2(0.0f, -18.0f), {74.0f, 72.0f}, look.hair, 3.1415926f, 6.2831853f);
            // This strand and the next frame the face down to y = 178, past the eyes.
            m.Rect(76.0f, 128.0f, 22.0f, 50.0f, look.hair);
            m.Rect(202.0f, 128.0f, 22.0f, 50.0f, look.hair);
            if (look.headwear == Headwear::Long) m.Ellipse({208.0f, 92.0f}, {16.0f, 12.0f}, look.accent);
            break;
        case Headwear::Helmet:
            // The dome's flat edge lies at y = 138, inside the visor's band from 126 to 152, so
            // the visor must follow to hide it. The eyes begin at 154, just under the visor.
            m.Ellipse(head + glm::vec2(0.0f, -12.0f), {80.0f, 82.0f}, look.hair, 3.1415926f, 6.2831853f);
            m.Rect(70.0f, 126.0f, 160.0f, 26.0f, look.accent);  // visor
            break;
        case Headwear::Horns:
            m.Ellipse(head + glm::vec2(0.0f, -22.0f), {72.0f, 64.0f}, look.hair, 3.1415926f, 6.2831853f);
            // The two horns mirror each other about x = 150: 88 pairs with 212, 112 with 188 and
            // 70 with 230. Keep both in step when moving one.
            m.Triangle({88.0f, 100.0f}, {112.0f, 84.0f}, {70.0f, 20.0f}, look.accent);
            m.Triangle({188.0f, 84.0f}, {212.0f, 100.0f}, {230.0f, 20.0f}, look.accent);
            break;
        case Headwear::Hood:
            m.Ellipse(head + glm::vec2(0.0f, -20.0f), {82.0f, 70.0f}, look.outfit, 3.1415926f, 6.2831853f);
            // Side flaps from y = 108 to 218 continue the hood's front edge down past the eyes and
            // leave the face open between them.
            m.Rect(68.0f, 108.0f, 20.0f, 110.0f, look.outfit);
            m.Rect(212.0f, 108.0f, 20.0f, 110.0f, look.outfit);
            break;
        case Headwear::Spikes:
            m.Ellipse(head + glm::vec2(0.0f, -18.0f), {74.0f, 66.0f}, look.hair, 3.1415926f, 6.2831853f);
            for (int i = 0; i < 5; ++i) {
                // Centres at 86, 118, 150, 182 and 214 with bases 32 wide make the spikes touch
                // without gaps. The middle one (i = 2) rises to y = 22, the others to 36.
                const float x = 86.0f + 32.0f * static_cast<float>(i);
                m.Triangle({x - 16.0f, 78.0f}, {x + 16.0f, 78.0f}, {x, 36.0f - (i == 2 ? 14.0f : 0.0f)}, look.hair);
            }
            m.Ellipse({150.0f, 100.0f}, {12.0f, 10.0f}, look.accent);
            break;
    }
    // Eyes and mouth.
    const Color eye = look.headwear == Headwear::Hood || look.headwear == Headwear::Helmet ? look.accent : kEye;
    // The eyes sit 26 to either side of the middle line and are added after the headwear, so none
    // of it covers them.
    m.Ellipse({124.0f, 165.0f}, {9.0f, 11.0f}, eye);
    m.Ellipse({176.0f, 165.0f}, {9.0f, 11.0f}, eye);
    m.Rect(138.0f, 200.0f, 24.0f, 5.0f, {0.7f, 0.35f, 0.35f, 1.0f});
    return m.Done();
}

// Sun, Moon and Bolt are drawn behind the skyline, Crystals and Fire in front of it;
// DrawBackground makes that choice, so a new mark needs a place there as well as in DrawMark.
enum class SkyMark { None, Sun, Moon, Bolt, Crystals, Fire };

// A place's look.
struct BackgroundLook {
    // Forms the key and also seeds the place's heights, so renaming a place changes its skyline.
    const char* name;
    // The wall takes this gradient in a room, and the moon's shadow is painted in this colour too.
    Color skyTop;
    Color skyBottom;
    // In a room this colours the window pane and, darkened, its frame.
    Color skyline;  // the buildings or rocks on the horizon
    Color ground;
    // Drawn for outdoor places only; the indoor branch returns before any mark.
    SkyMark mark;
    Color markColor;
    bool indoor;  // a room: a wall, a window and a floor instead of a skyline
};

const BackgroundLook kBackgrounds[] = {
    {"cityDay", {0.45f, 0.7f, 0.95f, 1.0f}, {0.8f, 0.9f, 1.0f, 1.0f}, {0.45f, 0.5f, 0.6f, 1.0f}, {0.35f, 0.55f, 0.3f, 1.0f}, SkyMark::Sun, {1.0f, 0.9f, 0.5f, 1.0f}, false},
    {"cityNight", {0.04f, 0.05f, 0.15f, 1.0f}, {0.15f, 0.15f, 0.35f, 1.0f}, {0.08f, 0.08f, 0.14f, 1.0f}, {0.1f, 0.12f, 0.12f, 1.0f}, SkyMark::Moon, {0.95f, 0.95f, 0.8f, 1.0f}, false},
    {"cityRuin", {0.35f, 0.15f, 0.1f, 1.0f}, {0.85f, 0.45f, 0.2f, 1.0f}, {0.2f, 0.12f, 0.1f, 1.0f}, {0.25f, 0.2f, 0.18f, 1.0f}, SkyMark::Fire, {1.0f, 0.5f, 0.15f, 1.0f}, false},
    {"mayorOffice", {0.55f, 0.42f, 0.3f, 1.0f}, {0.45f, 0.33f, 0.22f, 1.0f}, {0.6f, 0.8f, 0.95f, 1.0f}, {0.3f, 0.2f, 0.12f, 1.0f}, SkyMark::None, {0.0f, 0.0f, 0.0f, 1.0f}, true},
    {"laboratory", {0.2f, 0.3f, 0.3f, 1.0f}, {0.12f, 0.2f, 0.2f, 1.0f}, {0.25f, 0.55f, 0.4f, 1.0f}, {0.15f, 0.18f, 0.18f, 1.0f}, SkyMark::None, {0.0f, 0.0f, 0.0f, 1.0f}, true},
    {"powerPlant", {0.1f, 0.12f, 0.25f, 1.0f}, {0.3f, 0.3f, 0.45f, 1.0f}, {0.25f, 0.25f, 0.3f, 1.0f}, {0.2f, 0.2f, 0.22f, 1.0f}, SkyMark::Bolt, {1.0f, 0.95f, 0.3f, 1.0f}, false},
    {"backAlley", {0.12f, 0.08f, 0.16f, 1.0f}, {0.25f, 0.18f, 0.3f, 1.0f}, {0.1f, 0.07f, 0.12f, 1.0f}, {0.14f, 0.12f, 0.15f, 1.0f}, SkyMark::Moon, {0.75f, 0.55f, 0.95f, 1.0f}, false},
    {"crystalCave", {0.1f, 0.2f, 0.35f, 1.0f}, {0.3f, 0.5f, 0.7f, 1.0f}, {0.2f, 0.35f, 0.55f, 1.0f}, {0.15f, 0.25f, 0.4f, 1.0f}, SkyMark::Crystals, {0.75f, 0.95f, 1.0f, 1.0f}, false},
    {"amberField", {0.85f, 0.55f, 0.2f, 1.0f}, {1.0f, 0.85f, 0.5f, 1.0f}, {0.6f, 0.35f, 0.1f, 1.0f}, {0.55f, 0.4f, 0.15f, 1.0f}, SkyMark::Crystals, {1.0f, 0.7f, 0.2f, 1.0f}, false},
    {"soulTemple", {0.05f, 0.2f, 0.2f, 1.0f}, {0.2f, 0.45f, 0.4f, 1.0f}, {0.1f, 0.25f, 0.25f, 1.0f}, {0.1f, 0.18f, 0.18f, 1.0f}, SkyMark::Moon, {0.6f, 1.0f, 0.9f, 1.0f}, false},
    {"blackZone", {0.02f, 0.02f, 0.02f, 1.0f}, {0.2f, 0.03f, 0.03f, 1.0f}, {0.08f, 0.08f, 0.08f, 1.0f}, {0.06f, 0.05f, 0.05f, 1.0f}, SkyMark::Fire, {0.9f, 0.1f, 0.1f, 1.0f}, false},
    {"factory", {0.4f, 0.4f, 0.42f, 1.0f}, {0.7f, 0.6f, 0.5f, 1.0f}, {0.3f, 0.3f, 0.33f, 1.0f}, {0.28f, 0.26f, 0.25f, 1.0f}, SkyMark::Fire, {1.0f, 0.5f, 0.1f, 1.0f}, false},
    {"originGate", {0.15f, 0.05f, 0.25f, 1.0f}, {0.6f, 0.4f, 0.7f, 1.0f}, {0.25f, 0.1f, 0.35f, 1.0f}, {0.2f, 0.1f, 0.25f, 1.0f}, SkyMark::Sun, {1.0f, 0.95f, 0.6f, 1.0f}, false},
    {"newspaper", {0.93f, 0.9f, 0.82f, 1.0f}, {0.88f, 0.85f, 0.76f, 1.0f}, {0.25f, 0.25f, 0.25f, 1.0f}, {0.8f, 0.77f, 0.7f, 1.0f}, SkyMark::None, {0.0f, 0.0f, 0.0f, 1.0f}, true},
};

// The backgrounds are laid out in fixed coordinates for this height: outdoors the ground starts at
// y = 580, indoors the floor at 560, and both end at 720.
constexpr glm::vec2 kBackgroundSize{1600.0f, 720.0f};

// The same pseudo-random heights for the same place every time.
float Noise(unsigned seed, int i) {
    // Unsigned arithmetic wraps on overflow by definition, so the mixing is repeatable and needs
    // no stored state.
    unsigned h = seed * 2654435761u + static_cast<unsigned>(i) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeps the last three decimal digits, so the result runs from 0 to 0.999 and never reaches 1:
    // a hash of 1234567 gives 0.567.
    return static_cast<float>(h % 1000u) / 1000.0f;
}

// Folds the name in byte by byte, so the same letters in another order give another seed. The cast
// keeps the result the same whether char is signed or not.
unsigned Seed(const char* name) {
    unsigned h = 2166136261u;
    for (const char* c = name; *c; ++c) h = (h ^ static_cast<unsigned char>(*c)) * 16777619u;
    return h;
}

void DrawMark(Mesh& m, const BackgroundLook& look) {
    switch (look.mark) {
        case SkyMark::None: break;
        case SkyMark::Sun: m.Ellipse({1250.0f, 150.0f}, {70.0f, 70.0f}, look.markColor); break;
        case SkyMark::Moon:
            m.Ellipse({1250.0f, 140.0f}, {55.0f, 55.0f}, look.markColor);
            // A second disc in the sky's top colour, shifted right and up, bites into the first
            // and leaves a crescent. It blends in because the sky is still close to that colour at
            // this height.
            m.Ellipse({1275.0f, 125.0f}, {50.0f, 50.0f}, look.skyTop);
            break;
        case SkyMark::Bolt:
            m.Quad({800.0f, 40.0f}, {850.0f, 40.0f}, {790.0f, 200.0f}, {760.0f, 200.0f}, look.markColor, look.markColor,
                   look.markColor, look.markColor);
            // Starts at y = 190, ten above the end of the upper piece, so the two halves of the
            // bolt overlap without a gap.
            m.Quad({760.0f, 190.0f}, {860.0f, 190.0f}, {760.0f, 360.0f}, {745.0f, 360.0f}, look.markColor, look.markColor,
                   look.markColor, look.markColor);
            break;
        case SkyMark::Crystals:
            for (int i = 0; i < 7; ++i) {
                const float x = 120.0f + 230.0f * static_cast<float>(i);
                // Heights run from 120 to just under 260. The offset of 50 keeps these noise
                // values apart from those of the skyline's widths and heights, so crystals do not
                // echo the blocks.
                const float h = 120.0f + 140.0f * Noise(Seed(look.name), i + 50);
                m.Triangle({x - 40.0f, 560.0f}, {x + 40.0f, 560.0f}, {x, 560.0f - h}, look.markColor);
            }
            break;
        case SkyMark::Fire:
            for (int i = 0; i < 9; ++i) {
                const float x = 90.0f + 180.0f * static_cast<float>(i);
                // Flames are 60 to just under 150 high, with their own noise offset for the same
                // reason as the crystals.
                const float h = 60.0f + 90.0f * Noise(Seed(look.name), i + 80);
                m.Triangle({x - 35.0f, 540.0f}, {x + 35.0f, 540.0f}, {x, 540.0f - h}, look.markColor);
            }
            break;
    }
}

// Outdoors the order is sky, distant marks, skyline, near marks, ground; a room takes a separate
// branch and returns early. The same look gives the same picture each time, as the variation comes
// from its name.
std::shared_ptr<engine::SpritePicture> DrawBackground(const BackgroundLook& look) {
    Mesh m(kBackgroundSize);
    const float w = kBackgroundSize.x;
    if (look.indoor) {
        m.Gradient(0.0f, 0.0f, w, 560.0f, look.skyTop, look.skyBottom);
        // A window on the wall and a floor.
        m.Rect(560.0f, 90.0f, 480.0f, 300.0f, look.skyline * Color{0.6f, 0.6f, 0.6f, 1.0f});
        // Inset by 15 on every side of the darker rect before it, which leaves that rect showing
        // as the frame. The bar that follows splits the pane at x = 800.
        m.Rect(575.0f, 105.0f, 450.0f, 270.0f, look.skyline);
        m.Rect(795.0f, 105.0f, 10.0f, 270.0f, look.skyline * Color{0.6f, 0.6f, 0.6f, 1.0f});
        m.Rect(0.0f, 560.0f, w, 160.0f, look.ground);
        // A dark strip across the seam between wall and floor, added after the floor because its
        // lower half lies on it.
        m.Rect(0.0f, 556.0f, w, 8.0f, look.ground * Color{0.6f, 0.6f, 0.6f, 1.0f});
        return m.Done();
    }
    m.Gradient(0.0f, 0.0f, w, 580.0f, look.skyTop, look.skyBottom);
    const bool marksBehind = look.mark == SkyMark::Sun || look.mark == SkyMark::Moon || look.mark == SkyMark::Bolt;
    if (marksBehind) DrawMark(m, look);
    // The skyline: blocks of the place's own heights, with lit windows in the dark ones.
    const unsigned seed = Seed(look.name);
    float x = 0.0f;
    // The loop ends by position, not by count: each block advances x by at least 70, so it
    // finishes, and the last block may run past the right edge, which leaves no gap there.
    for (int i = 0; x < w; ++i) {
        // Widths range from 70 to just under 160. The rect is drawn 6 narrower than the step,
        // leaving a slit of sky: noise of 0.5 gives a step of 115 and a block 109 wide.
        const float width = 70.0f + 90.0f * Noise(seed, i);
        // The offset of 100 makes the height independent of the width. Noise of 0.5 gives 250, so
        // the roof is at y = 330.
        const float height = 120.0f + 260.0f * Noise(seed, i + 100);
        m.Rect(x, 580.0f - height, width - 6.0f, height, look.skyline);
        // One column of windows, starting 20 below the roof and stopping short of the ground. A
        // block 250 high has rows at 350, 390, 430, 470, 510 and 550.
        for (float wy = 600.0f - height; wy < 560.0f; wy += 40.0f)
            if (Noise(seed, static_cast<int>(wy) + i * 7) > 0.55f)
                m.Rect(x + 14.0f, wy, 14.0f, 16.0f, look.skyline * Color{1.8f, 1.7f, 1.2f, 1.0f});
        x += width;
    }
    // Crystals and flames go over the buildings. SkyMark::None also arrives here and draws
    // nothing.
    if (!marksBehind) DrawMark(m, look);
    m.Gradient(0.0f, 580.0f, w, 140.0f, look.ground, look.ground * Color{0.6f, 0.6f, 0.6f, 1.0f});
    return m.Done();
}

// Pop pictures: a card with a sign of its own.
struct PopLook {
    const char* name;
    Color card;
    Color sign;
    // Selects the sign drawn by DrawPop; Rect has no case of its own and takes the default branch,
    // the strips of the map.
    engine::SpriteShape shape;
};

// As with the other tables, a row here is all that Register, Names and Has need; a shape without a
// case in DrawPop gets the strips.
const PopLook kPopImages[] = {
    {"cityMap", {0.9f, 0.88f, 0.78f, 1.0f}, {0.3f, 0.6f, 0.35f, 1.0f}, engine::SpriteShape::Rect},
    {"crystal", {0.2f, 0.15f, 0.35f, 1.0f}, {0.6f, 0.4f, 1.0f, 1.0f}, engine::SpriteShape::Diamond},
    {"warning", {0.25f, 0.05f, 0.05f, 1.0f}, {1.0f, 0.85f, 0.1f, 1.0f}, engine::SpriteShape::Triangle},
    {"medal", {0.15f, 0.2f, 0.35f, 1.0f}, {1.0f, 0.85f, 0.2f, 1.0f}, engine::SpriteShape::Circle},
};

constexpr glm::vec2 kPopSize{400.0f, 400.0f};

std::shared_ptr<engine::SpritePicture> DrawPop(const PopLook& look) {
    Mesh m(kPopSize);
    // The darker full-size card stays visible as a border 12 wide around the lighter one laid on
    // it.
    m.Rect(0.0f, 0.0f, 400.0f, 400.0f, look.card * Color{0.6f, 0.6f, 0.6f, 1.0f});
    m.Rect(12.0f, 12.0f, 376.0f, 376.0f, look.card);
    switch (look.shape) {
        case engine::SpriteShape::Diamond:
            m.Quad({200.0f, 60.0f}, {320.0f, 200.0f}, {200.0f, 340.0f}, {80.0f, 200.0f}, look.sign, look.sign, look.sign,
                   look.sign);
            break;
        case engine::SpriteShape::Triangle:
            m.Triangle({200.0f, 60.0f}, {340.0f, 330.0f}, {60.0f, 330.0f}, look.sign);
            // The bar and the dot below it are painted in the card's colour, so they look cut out
            // of the triangle and form an exclamation mark.
            m.Rect(188.0f, 140.0f, 24.0f, 110.0f, look.card);
            m.Rect(188.0f, 270.0f, 24.0f, 24.0f, look.card);
            break;
        case engine::SpriteShape::Circle:
            m.Ellipse({200.0f, 200.0f}, {120.0f, 120.0f}, look.sign);
            // Covers the middle of the disc with the card's colour and leaves a ring 40 thick.
            m.Ellipse({200.0f, 200.0f}, {80.0f, 80.0f}, look.card);
            break;
        default:
            // Four strips at x = 60, 135, 210 and 285; the odd ones sit 40 lower, which gives the
            // folded look.
            for (int i = 0; i < 4; ++i) m.Rect(60.0f + 75.0f * i, 80.0f + 40.0f * (i % 2), 60.0f, 220.0f, look.sign);
            break;
    }
    return m.Done();
}

// Joins the parts with nothing between them, so a separator has to be part of the folder constant.
// Has takes keys apart on the same assumption.
std::string Key(std::string_view folder, std::string_view name) { return std::string(folder) + std::string(name); }

}  // namespace

namespace StoryPictures {

// Draws the pictures that have no entry yet and leaves existing ones alone, so it can be called
// repeatedly and does not replace a picture already set under the same key.
void Register() {
    for (const PortraitLook& look : kPortraits)
        if (!engine::SpriteShapes::FindPicture(Key(kCharacterFolder, look.name)))
            engine::SpriteShapes::SetPicture(Key(kCharacterFolder, look.name), DrawPortrait(look));
    for (const BackgroundLook& look : kBackgrounds)
        if (!engine::SpriteShapes::FindPicture(Key(kBackgroundFolder, look.name)))
            engine::SpriteShapes::SetPicture(Key(kBackgroundFolder, look.name), DrawBackground(look));
    for (const PopLook& look : kPopImages)
        if (!engine::SpriteShapes::FindPicture(Key(kPopImageFolder, look.name)))
            engine::SpriteShapes::SetPicture(Key(kPopImageFolder, look.name), DrawPop(look));
}

// Gives the names in table order, without the folder; an unknown folder gives an empty list.
std::vector<std::string> Names(std::string_view folder) {
    std::vector<std::string> names;
    if (folder == kCharacterFolder)
        for (const PortraitLook& look : kPortraits) names.emplace_back(look.name);
    if (folder == kBackgroundFolder)
        for (const BackgroundLook& look : kBackgrounds) names.emplace_back(look.name);
    if (folder == kPopImageFolder)
        for (const PopLook& look : kPopImages) names.emplace_back(look.name);
    return names;
}

// Looks in the tables and not among the registered pictures, so it answers correctly before
// Register has run. The match is exact, including case.
bool Has(std::string_view key) {
    for (std::string_view folder : {kCharacterFolder, kBackgroundFolder, kPopImageFolder})
        if (key.substr(0, folder.size()) == folder)
            for (const std::string& name : Names(folder))
                if (key.substr(folder.size()) == name) return true;
    return false;
}

// Returns true only when the picture was found and set. A null image is refused quietly, while an
// unknown name is logged.
bool Show(engine::Image* image, std::string_view folder, const std::string& name) {
    if (!image) return false;
    const std::string key = Key(folder, name);
    if (!Has(key)) {
        engine::Log::Error("그림 리소스 없음: " + key);
        // Clears and disables the image so that the picture shown before does not linger under the
        // wrong name.
        image->SetSprite("");
        image->SetEnabled(false);
        return false;
    }
    // Runs before SetSprite so that the key already has its picture; after the first time it finds
    // the entries and draws nothing.
    Register();
    image->SetSprite(key);
    image->SetEnabled(true);
    return true;
}

}  // namespace StoryPictures
