// The scratch lottery card on the city HUD: the ticket, the draw, the grant, the pictures, the
// scratching with the pointer and the reveal of the result with the next and close buttons.
#include "items/ui/LotteryScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "city/ui/LocalMapUIViewController.h"
#include "core/save/SaveDataController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/tables/ItemTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteShapes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "items/Inventory.h"
#include "items/ItemLook.h"
#include "items/ui/ItemReveals.h"

namespace {

constexpr const char* kScratchMarkTemplate = "LotteryMask";
// The prize key is appended to this to make a sprite name, as in "Sprite/lottery/cash500".
// Register draws the pictures under the names PrizePictures builds from it, so lookups and
// drawings agree.
constexpr const char* kPrizePictureFolder = "Sprite/lottery/";
// The scratch area's centre, in card units: the card is drawn so that it sits at the screen's centre.
const glm::vec2 kScratchCentre{(kScratchMinX + kScratchMaxX) * 0.5f, (kScratchMinY + kScratchMaxY) * 0.5f};
const glm::vec2 kScratchSize{kScratchMaxX - kScratchMinX, kScratchMaxY - kScratchMinY};
// SetIcon draws the winning line from 0 to kLines - 1 and uses it to index giveawayArr, so that
// array needs at least this many entries.
constexpr int kLines = 5;
constexpr float kLineHeight = (kScratchMaxY - kScratchMinY) / kLines;  // card units
constexpr float kIconOffset = 1.05f;                                      // the two icons from the line's centre
// In card units. Make places the hit objects with it and SetIcon computes the tested points with
// it, so both stay on the same spots.
constexpr float kHitSpan = 1.9f;                                          // hit points from -span to +span
// The cover's cells, in card units.
constexpr int kCoverColumns = 13, kCoverRows = 17;
const engine::Color kShade{0.03f, 0.04f, 0.08f, 0.92f};
const engine::Color kCardPaper{0.96f, 0.93f, 0.84f, 1.0f};
const engine::Color kCardFrame{0.75f, 0.18f, 0.22f, 1.0f};
// The scratch layer: silver squares.
const engine::Color kCover{0.66f, 0.68f, 0.72f, 1.0f};
const engine::Color kCoverDark{0.58f, 0.6f, 0.65f, 1.0f};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
const engine::Color kInk{0.18f, 0.14f, 0.12f, 1.0f};
// The side columns (title and odds on the left, the result and the buttons on the right), from the
// screen's edges so that a narrower screen keeps them clear of the ticket.
constexpr float kColumnWidth = 340.0f;
constexpr float kColumnInset = 200.0f;

// Card units to canvas units; ScreenToCardPoint divides by the same factor to go back.
glm::vec2 Canvas(glm::vec2 card) { return card * kLotteryCardUnit; }

engine::Image* ImageOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Image>() : nullptr; }

// Works on the object and the graphics below it, so a button's panel and caption change together.
void SetGraphicsAlpha(engine::GameObject* object, float alpha) {
    if (!object) return;
    for (engine::Graphic* graphic : object->GetComponentsInChildren<engine::Graphic>(true)) graphic->SetAlpha(alpha);
}

void FadeGraphics(engine::GameObject* object, float alpha, float seconds) {
    if (!object) return;
    for (engine::Graphic* graphic : object->GetComponentsInChildren<engine::Graphic>(true))
        engine::DOFade(graphic, alpha, seconds);
}

// Adds to a wallet figure without running over.
int AddClamped(int wallet, int amount) {
    // The sum is made in 64 bits because an int could overflow before the clamp: 2147483000 +
    // 10000 gives 2147493000, which is then cut to 2147483647. A negative sum becomes 0.
    const long long sum = static_cast<long long>(wallet) + amount;
    return static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
}

// --- Prize pictures: the kind's shape once per tier step, drawn as coloured triangles ---

struct PictureMaker {
    engine::SpritePicture picture;

    // Each triangle adds three vertices of its own and shares none, so neighbouring shapes can
    // differ in colour without blending. The base is taken before the push: the second triangle
    // gets indices 3, 4 and 5.
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, engine::Color color) {
        const engine::Color32 c32 = engine::ToColor32(color);
        const int base = static_cast<int>(picture.vertices.size());
        for (glm::vec2 p : {a, b, c}) picture.vertices.push_back({p, c32});
        for (int i = 0; i < 3; ++i) picture.indices.push_back(base + i);
    }
    // A regular polygon of `sides` around `centre`, turned by `turn` radians.
    void Polygon(glm::vec2 centre, float radius, int sides, float turn, engine::Color color) {
        // A fan of triangles from the centre, each spanning 2π / sides. The last one ends at turn
        // + 2π, which closes the ring.
        for (int i = 0; i < sides; ++i) {
            const float a0 = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
            const float a1 = turn + 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(sides);
            Triangle(centre, centre + radius * glm::vec2(std::cos(a0), std::sin(a0)),
                     centre + radius * glm::vec2(std::cos(a1), std::sin(a1)), color);
        }
    }
    // `half` is half the side length; the square is split along the diagonal from a to c.
    void Box(glm::vec2 centre, float half, engine::Color color) {
        const glm::vec2 a = centre + glm::vec2(-half, -half), b = centre + glm::vec2(half, -half);
        const glm::vec2 c = centre + glm::vec2(half, half), d = centre + glm::vec2(-half, half);
        Triangle(a, b, c, color);
        Triangle(a, c, d, color);
    }
    // Shapes are layered from back to front: a dark outer form first, then a smaller bright one,
    // so what remains of the first reads as a rim. A kind that is not cash, mat or crystal is
    // drawn as a box.
    void Shape(const std::string& kind, glm::vec2 centre, float radius) {
        if (kind == "cash") {
            Polygon(centre, radius, 20, 0.0f, {0.72f, 0.5f, 0.05f, 1.0f});
            Polygon(centre, radius * 0.78f, 20, 0.0f, {1.0f, 0.82f, 0.12f, 1.0f});
            Box(centre, radius * 0.18f, {0.8f, 0.58f, 0.08f, 1.0f});
        } else if (kind == "mat") {
            Polygon(centre, radius, 6, 0.0f, {0.45f, 0.3f, 0.15f, 1.0f});
            Polygon(centre, radius * 0.75f, 6, 0.0f, {0.75f, 0.55f, 0.32f, 1.0f});
        } else if (kind == "crystal") {
            // Four sides with a corner on the axis make a square standing on its point, which sets
            // the crystal apart from the upright boxes.
            Polygon(centre, radius, 4, 1.5707963f, {0.35f, 0.18f, 0.75f, 1.0f});
            Polygon(centre, radius * 0.7f, 4, 1.5707963f, {0.65f, 0.5f, 1.0f, 1.0f});
        } else {
            // The same kind-to-rating choice as in SetGiveawayAndLotteryUse, so the rim colour
            // shown matches the rating of the box granted. Keep the two in step.
            const int rating = kind == "boxB" ? 3 : (kind == "boxC" ? 2 : 1);
            const engine::Color rim = RatingOutlineColor(rating);
            // The rating colour at 55% brightness forms the border. With radius 42 the outer
            // square reaches 35.7 from the centre and the inner one about 28.6.
            Box(centre, radius * 0.85f, {rim.r * 0.55f, rim.g * 0.55f, rim.b * 0.55f, 1.0f});
            Box(centre, radius * 0.68f, rim);
            Box(centre + glm::vec2(0.0f, radius * 0.3f), radius * 0.12f, {1.0f, 0.9f, 0.4f, 1.0f});
            // Two triangles form a flat band across the box, from 0.05 to -0.07 of the radius,
            // because Box can only make squares.
            Triangle(centre + glm::vec2(-radius * 0.85f, radius * 0.05f), centre + glm::vec2(radius * 0.85f, radius * 0.05f),
                     centre + glm::vec2(radius * 0.85f, -radius * 0.07f), {0.2f, 0.15f, 0.1f, 1.0f});
            Triangle(centre + glm::vec2(-radius * 0.85f, radius * 0.05f), centre + glm::vec2(radius * 0.85f, -radius * 0.07f),
                     centre + glm::vec2(-radius * 0.85f, -radius * 0.07f), {0.2f, 0.15f, 0.1f, 1.0f});
        }
    }
};

// `count` shapes of the kind packed into a 100 x 100 box (y down, as pictures are kept).
std::shared_ptr<engine::SpritePicture> PrizePicture(const std::string& kind, int count) {
    PictureMaker maker;
    maker.picture.size = {100.0f, 100.0f};
    // Row n holds the centres for n + 1 shapes and goes with radii[n]. The radii shrink so the
    // shapes stay inside the 100 x 100 box: one shape spans 50 ± 42, or 8 to 92, and five reach
    // from 28 - 21 = 7 to 72 + 21 = 93.
    static const std::vector<std::vector<glm::vec2>> layouts{
        {{50, 50}},
        {{32, 58}, {68, 42}},
        {{50, 30}, {30, 66}, {70, 66}},
        {{30, 30}, {70, 30}, {30, 70}, {70, 70}},
        {{28, 28}, {72, 28}, {50, 50}, {28, 72}, {72, 72}},
    };
    static const float radii[] = {42.0f, 30.0f, 26.0f, 22.0f, 21.0f};
    // A count of 0 or less draws one shape and a count above 5 draws five, so the index never
    // leaves the two tables.
    const size_t n = static_cast<size_t>(std::clamp(count, 1, 5)) - 1;
    for (glm::vec2 centre : layouts[n]) maker.Shape(kind, centre, radii[n]);
    return std::make_shared<engine::SpritePicture>(std::move(maker.picture));
}

// The shown amount tier of each kind, for the pictures: more shapes for a bigger prize.
int PictureCount(const std::string& kind, int amount) {
    // For boxes the amount is already the number of boxes to draw.
    if (kind.rfind("box", 0) == 0) return amount;
    // One row each for cash, mat and crystal, with amounts rising by tier; the column found plus
    // one is the number of shapes. A mat prize of 250 sits at index 2 and shows three. An amount
    // missing from its row falls back to one shape, so a changed prize table needs its row changed
    // here as well.
    static const int money[3][5] = {{100, 500, 1000, 5000, 10000}, {50, 100, 250, 500, 1000}, {5, 10, 25, 50, 100}};
    const int row = kind == "cash" ? 0 : (kind == "mat" ? 1 : 2);
    for (int i = 0; i < 5; ++i)
        if (money[row][i] == amount) return i + 1;
    return 1;
}

}  // namespace

// --- Hit points ---

void LotteryColliderScript::OnMarkEnter() {
    // Deactivating the object is what makes a hit point count once: an inactive one is passed over
    // here and in Scratch. Update compares the counter with kLotteryRevealHits to start the
    // reveal.
    if (!gameObject->ActiveSelf() || !lotteryScript) return;
    ++lotteryScript->giveawayColliderCounter;
    gameObject->SetActive(false);
}

// --- The draw ---

std::string LotteryScript::KindForDraw(float r) {
    // The weights sum to 100 and stand in the order of kLotteryKinds, because the index
    // TierForDraw returns is used directly on that list. ShowProbability prints its percentages
    // from itemTypeProb, so a change of odds concerns both tables.
    static const std::array<float, 6> weights{50, 20, 10, 15, 4, 1};
    return kLotteryKinds[TierForDraw(r, weights)];
}

// A tier past the end is held at the last usual entry, index 4 for money kinds and 2 for boxes. An
// array shorter than that makes at() throw. An unknown kind is worth 0.
int LotteryScript::AmountFor(const std::string& kind, size_t tier) const {
    if (kind == "cash") return cashArr.at(std::min<size_t>(tier, 4));
    if (kind == "mat") return matArr.at(std::min<size_t>(tier, 4));
    if (kind == "crystal") return crystalArr.at(std::min<size_t>(tier, 4));
    if (kind == "boxD" || kind == "boxC" || kind == "boxB") return boxArr.at(std::min<size_t>(tier, 2));
    return 0;
}

// Splits a prize key into its kind and the amount behind it: "cash500" becomes "500 골드". A key
// that starts with no known kind is returned unchanged.
std::string LotteryScript::PrizeCaption(const std::string& key) {
    struct Word {
        const char* kind;
        const char* format;
    };
    // Box kinds first: "boxD1" must not read as anything shorter.
    static const Word words[] = {{"boxD", "입문 장비 상자 x{}"}, {"boxC", "일반 장비 상자 x{}"},
                                 {"boxB", "특별 장비 상자 x{}"}, {"cash", "{} 골드"},
                                 {"mat", "{} 자재"},            {"crystal", "{} 크리스탈"}};
    for (const Word& word : words) {
        const std::string kind = word.kind;
        // The format is picked from the table at run time, so it needs fmt::runtime to get past
        // the compile-time check. The amount goes in as text and is not parsed.
        if (key.rfind(kind, 0) == 0) return fmt::format(fmt::runtime(word.format), key.substr(kind.size()));
    }
    return key;
}

// Lists each prize the draw can produce, as its key and sprite name. SetGiveaway looks the drawn
// prize up here, SetIcon takes its random losing pictures from it and Register draws one picture
// per entry.
SpriteDic LotteryScript::PrizePictures() {
    SpriteDic pictures;
    // A bare instance made only to read the default amount tables; it belongs to no game object.
    const LotteryScript tables;
    for (const char* kind : kLotteryKinds) {
        // The mat and crystal kinds take their number of tiers from cashArr, so the three money
        // tables should keep the same length.
        const size_t tiers = std::string(kind).rfind("box", 0) == 0 ? tables.boxArr.size() : tables.cashArr.size();
        for (size_t tier = 0; tier < tiers; ++tier) {
            const std::string key = PrizeKey(kind, tables.AmountFor(kind, tier));
            pictures.Add(key, kPrizePictureFolder + key);
        }
    }
    return pictures;
}

// --- Card start ---

void LotteryScript::Start() {
    // The canvas and its HUD controller are found before SetInit runs, because SetInit needs the
    // controller to close the lottery when there is no ticket.
    if (engine::GameObject* camera = engine::World::Get().Find("UICamera"))
        uiCamera = camera->GetComponent<engine::Camera>();
    if (engine::GameObject* canvas = engine::World::Get().Find("UICanvas")) {
        if (gameObject->Parent() != canvas) gameObject->SetParent(canvas);
        lmuivc = canvas->GetComponent<LocalMapUIViewController>();
    }
    SetInit();
}

// Runs the whole transaction at the start: check the ticket, draw, take the ticket, grant the
// prize, then lay out the pictures. The scratching later only uncovers a result that is already
// settled, so closing a half-scratched card neither loses nor changes the prize.
void LotteryScript::SetInit() {
    if (!FindTicket().IsObject()) {
        // A card without a ticket of its own plays nothing: no prize for free.
        engine::Log::Error("사용할 복권이 가방에 없어 복권을 닫습니다.");
        // Set before the object is destroyed, so Update and ShowLotteryResult do nothing if they
        // are still called on this card.
        stopped = true;
        if (LocalMapUIViewController* hud = lmuivc.Get()) hud->CloseLottery();
        engine::Destroy(gameObject);
        return;
    }
    // The draw comes before the ticket is taken, so a prize that cannot be shown costs no ticket.
    if (!SetGiveaway()) {
        // The reveal will not run on this card, and it is the reveal that normally brings up the
        // close button. The button is therefore made active and opaque here, or the player would
        // be left with no way to close the card.
        stopped = true;
        if (btnClose) {
            btnClose->SetActive(true);
            SetGraphicsAlpha(btnClose.Get(), 1.0f);
        }
        return;
    }
    // The order matters: UseLottery sets tookTicket, without which the next call grants nothing.
    UseLottery();
    SetGiveawayAndLotteryUse();
    SetIcon();
}

// Returns the first record in the BOX/box list with the lottery key and a positive count. With no
// game manager, no list or no match it returns a default Json, so callers test the result with
// IsObject.
engine::Json LotteryScript::FindTicket() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return engine::Json();
    engine::Json stack = gm->inventoryJSON["BOX"]["box"];
    if (!stack.IsArray()) return engine::Json();
    for (const engine::Json& record : stack.Elements())
        if (record["KEY"].AsString() == kLotteryItemKey && record["COUNT"].AsInt() > 0) return record;
    return engine::Json();
}

// Both fields are cleared first, so a ticket that has disappeared since the check leaves no grant
// and no next button.
void LotteryScript::UseLottery() {
    remainLottery = 0;
    tookTicket = false;
    const engine::Json record = FindTicket();
    if (!record.IsObject()) return;
    // Read before the removal, so the result does not depend on whether the record changes with
    // the inventory. A count of 3 gives remainLottery 2, and the reveal then offers the next card.
    const int count = record["COUNT"].AsInt();
    Inventory::RemoveInventoryItem(record["GETORDER"].AsInt(), "BOX", "box", true);
    remainLottery = count - 1;
    tookTicket = true;
}

// Draws the kind, then lets SetMoneyGiveaway draw the amount, and fills the result picture and
// text at once. Those stay transparent until the reveal. False means the prize key has no picture,
// and SetInit then stops before a ticket is taken.
bool LotteryScript::SetGiveaway() {
    const float r = engine::Random::Game().Range(0.01f, 100.0f);
    giveawayItem = KindForDraw(r);
    SetMoneyGiveaway();
    const SpriteKey* picture = giveawaySpr.Find(giveawayKey);
    if (!picture) {
        engine::Log::Error(fmt::format("{}", r));
        engine::Log::Error(kLotteryKeyError + giveawayKey);
        engine::Log::Error("복권 상품 그림이 없어 이 복권을 진행하지 않습니다.");
        return false;
    }
    if (resultSpr) resultSpr->SetSprite(*picture);
    if (resultText) resultText->SetText(PrizeCaption(giveawayKey));
    return true;
}

// A second draw, independent of the one for the kind, picks the amount tier. Boxes use their own
// probability table. giveawayItem must be set before this is called, since it selects both the
// table and the amounts.
void LotteryScript::SetMoneyGiveaway() {
    const float r = engine::Random::Game().Range(0.0f, 100.0f);
    const bool isBox = giveawayItem.rfind("box", 0) == 0;
    const size_t tier = isBox ? TierForDraw(r, itemCountBoxProb) : TierForDraw(r, itemCountMoneyProb);
    giveawayCount = AmountFor(giveawayItem, tier);
    giveawayKey = PrizeKey(giveawayItem, giveawayCount);
}

// Pays out at most once per card, and only if UseLottery really took a ticket; `granted` blocks a
// second call.
void LotteryScript::SetGiveawayAndLotteryUse() {
    GameManager* gm = GameManager::Instance();
    if (!gm || granted || !tookTicket) return;
    if (giveawayItem == "cash") {
        gm->nowGold = AddClamped(gm->nowGold, giveawayCount);
    } else if (giveawayItem == "mat") {
        gm->nowMaterial = AddClamped(gm->nowMaterial, giveawayCount);
    } else if (giveawayItem == "crystal") {
        gm->nowCrystal = AddClamped(gm->nowCrystal, giveawayCount);
    } else {
        // What is neither money nor crystal is a box, and a kind other than boxB or boxC gets the
        // entry box with rating 1. Each box is added by its own call, so giveawayCount 3 makes
        // three calls.
        const char* box = giveawayItem == "boxB" ? "specialEquipBox" : (giveawayItem == "boxC" ? "normalEquipBox" : "entryEquipBox");
        const int rating = giveawayItem == "boxB" ? 3 : (giveawayItem == "boxC" ? 2 : 1);
        for (int i = 0; i < giveawayCount; ++i) Inventory::AddInventoryItem(box, rating, std::nullopt, true);
    }
    // The wallet goes into the player record now (the HUD counts up to it at the reveal), so the save
    // asked for here holds the ticket gone together with its prize.
    engine::Json record = gm->dataJSON["ID"];
    record["CASH"] = gm->nowGold;
    record["MATERIAL"] = gm->nowMaterial;
    record["CRYSTAL"] = gm->nowCrystal;
    granted = true;
    SaveDataController::SaveSoon();
}

// Relies on the child order made in Make: 0 and 1 are the left and right icons, 2 and 3 their
// captions. A child inserted before these would send pictures and texts to the wrong places.
void LotteryScript::SetLine(size_t line, const std::string& left, const std::string& right) {
    engine::GameObject* row = giveawayArr[line].Get();
    if (!row) return;
    const std::string keys[2] = {left, right};
    for (size_t i = 0; i < 2; ++i) {
        if (engine::Image* image = ImageOf(row->Child(i))) image->SetSprite(giveawaySpr.ValueOr(keys[i], ""));
        if (engine::GameObject* caption = row->Child(2 + i))
            if (auto* text = caption->GetComponent<engine::Text>()) text->SetText(PrizeCaption(keys[i]));
    }
}

// Fills each line with two different prizes, then overwrites one random line with the drawn prize
// on both sides. Needs giveawayKey from SetGiveaway.
void LotteryScript::SetIcon() {
    const int n = static_cast<int>(giveawaySpr.Count());
    // Two different pictures per line are impossible with fewer than two entries.
    if (n < 2) return;
    engine::Random& random = engine::Random::Game();
    for (size_t line = 0; line < giveawayArr.size(); ++line) {
        const int i = random.Range(0, n);
        int j = random.Range(0, n);
        // An equal pair would look like a second winning line. Adding 1 to n - 1 and wrapping once
        // can never land on i again: with n = 10, i = 7 and a step of 5, j becomes 12 and then 2.
        if (i == j) {
            j = i + random.Range(1, n);
            if (j >= n) j -= n;  // CheckExceed
        }
        SetLine(line, giveawaySpr.At(static_cast<size_t>(i)).first, giveawaySpr.At(static_cast<size_t>(j)).first);
    }
    winningLine = random.Range(0, kLines);
    SetLine(static_cast<size_t>(winningLine), giveawayKey, giveawayKey);
    engine::GameObject* row = giveawayArr[static_cast<size_t>(winningLine)].Get();
    // The hit objects move under the winning row, centred on it. Scratch does not test their
    // transforms but the cardPoint values set below, so both have to describe the same line.
    if (colliderGroup && row) {
        colliderGroup->SetParent(row);
        colliderGroup->transform.localPosition = glm::vec3(0.0f);
        if (auto* rect = engine::RectTransform::Of(colliderGroup.Get())) rect->anchoredPosition = glm::vec2(0.0f);
    }
    const glm::vec2 lineCentre{kScratchCentre.x, kScratchMaxY - kLineHeight * (static_cast<float>(winningLine) + 0.5f)};
    for (size_t k = 0; k < hitPoints.size(); ++k)
        if (LotteryColliderScript* hit = hitPoints[k].Get()) {
            // Spreads the points evenly from end to end; a single point would sit in the middle.
            // Five points, for instance, would lie at -1.9, -0.95, 0, 0.95 and 1.9 from the line's
            // centre.
            const float t = hitPoints.size() > 1 ? static_cast<float>(k) / static_cast<float>(hitPoints.size() - 1) : 0.5f;
            hit->cardPoint = lineCentre + glm::vec2(-kHitSpan + 2.0f * kHitSpan * t, 0.0f);
        }
}

// --- Scratching ---

bool LotteryScript::CheckLotteryIn(glm::vec2 point) {
    // The edges count as outside, and so does the huge point ScreenToCardPoint returns when it
    // fails.
    return point.x > kScratchMinX && point.x < kScratchMaxX && point.y > kScratchMinY && point.y < kScratchMaxY;
}

// Measures in the frame of "cardOrigin", found by name under the board, so renaming that object in
// Make would stop the scratching. On failure the result lies far outside the card and
// CheckLotteryIn rejects it.
glm::vec2 LotteryScript::ScreenToCardPoint(glm::vec2 screen) const {
    engine::GameObject* origin = board ? board->FindChild("cardOrigin") : nullptr;
    auto* rect = origin ? engine::RectTransform::Of(origin) : nullptr;
    glm::vec2 local{0.0f};
    if (!rect || !rect->ScreenPointToLocalPoint(screen, local)) return glm::vec2(std::numeric_limits<float>::max());
    return local / kLotteryCardUnit;
}

// Leaves one mark at a point in card units, removes the cover around it and counts the hit points
// reached. The cover must go first, because the hit test asks Uncovered about the pieces just
// removed.
void LotteryScript::Scratch(glm::vec2 point) {
    if (maskGroup) {
        engine::GameObject* mark = engine::Prefabs::Instantiate(maskObj, maskGroup.Get());
        if (mark) {
            if (auto* rect = engine::RectTransform::Of(mark)) rect->anchoredPosition = Canvas(point);
            mark->transform.localPosition = glm::vec3(0.0f);
        }
    }
    // The cover under the mark goes.
    if (scratchCover) {
        const glm::vec2 cell = kScratchSize / glm::vec2(kCoverColumns, kCoverRows);
        // A piece goes when its centre is within the mark's radius plus half the shorter side of a
        // cell, so pieces the mark only partly overlaps are cleared as well.
        const float reach = kScratchMarkRadius + 0.5f * std::min(cell.x, cell.y);
        for (size_t i = 0; i < scratchCover->ChildCount(); ++i) {
            engine::GameObject* piece = scratchCover->Child(i);
            // Pieces are stored row by row from the top left: with 13 columns, child 30 is column
            // 4 of row 2.
            const int column = static_cast<int>(i) % kCoverColumns, row = static_cast<int>(i) / kCoverColumns;
            const glm::vec2 centre{kScratchMinX + cell.x * (static_cast<float>(column) + 0.5f),
                                   kScratchMaxY - cell.y * (static_cast<float>(row) + 0.5f)};
            if (glm::distance(centre, point) < reach) piece->SetActive(false);
        }
    }
    // The hit points the mark reaches count, each once: those under the mark, and those whose piece of
    // the cover is gone, so a line the player sees uncovered always counts as uncovered.
    for (const engine::Ref<LotteryColliderScript>& ref : hitPoints)
        if (LotteryColliderScript* hit = ref.Get())
            if (hit->gameObject->ActiveInHierarchy() &&
                (glm::distance(hit->cardPoint, point) < kScratchMarkRadius || Uncovered(hit->cardPoint)))
                hit->OnMarkEnter();
}

// Turns a card point back into the index of its cover piece, the reverse of the layout in Make,
// and reports whether that piece is gone. A point off the grid or a missing piece counts as
// covered.
bool LotteryScript::Uncovered(glm::vec2 cardPoint) const {
    if (!scratchCover) return false;
    const glm::vec2 cell = kScratchSize / glm::vec2(kCoverColumns, kCoverRows);
    // floor, unlike a plain cast, sends a point just left of the area to -1 instead of 0, so the
    // range check below catches it.
    const int column = static_cast<int>(std::floor((cardPoint.x - kScratchMinX) / cell.x));
    const int row = static_cast<int>(std::floor((kScratchMaxY - cardPoint.y) / cell.y));
    if (column < 0 || column >= kCoverColumns || row < 0 || row >= kCoverRows) return false;
    const size_t index = static_cast<size_t>(row * kCoverColumns + column);
    engine::GameObject* piece = index < scratchCover->ChildCount() ? scratchCover->Child(index) : nullptr;
    return piece && !piece->ActiveSelf();
}

// Turns a held, moving pointer into scratch marks and starts the reveal once enough hit points are
// uncovered.
void LotteryScript::Update() {
    if (stopped) return;
    engine::Input& input = engine::Input::Get();
    // The odds box over the card takes the touches; nothing under it is scratched.
    if (oddsBox) {
        pressTime = 0.0f;
        return;
    }
    if (input.PointerHeld()) {
        pressTime += engine::Time::deltaTime;
        const glm::vec2 p = ScreenToCardPoint(input.PointerPosition());
        const glm::vec3 point{p.x, p.y, 0.0f};
        // Compares with the pointer's place in the last held frame, not with the last mark, and
        // movement along either axis is enough.
        const bool moved = std::abs(point.x - previousPoint.x) > scratchThreshold ||
                           std::abs(point.y - previousPoint.y) > scratchThreshold;
        // The frame in which the press begins leaves no mark, because previousPoint still belongs
        // to the press before it. The delay limits how often marks are made, as the time restarts
        // after each one.
        if (!input.PointerDown() && moved && pressTime > delay && CheckLotteryIn(p)) {
            Scratch(p);
            pressTime = 0.0f;
        }
        // Updated in each held frame, also outside the scratch area, so a stroke that enters from
        // the side is measured from its true last position.
        previousPoint = point;
    }
    if (input.PointerUp()) pressTime = 0.0f;
    if (!isShowResult && giveawayColliderCounter >= kLotteryRevealHits) ShowLotteryResult();
}

// --- Reveal and the buttons ---

void LotteryScript::ShowLotteryResult() {
    // The flag is set before the routine starts, so Update does not start a second reveal in later
    // frames while the first one is fading.
    if (stopped || isShowResult) return;
    isShowResult = true;
    StartRoutine(ShowLotteryResultRoutine());
}

engine::Routine LotteryScript::ShowLotteryResultRoutine() {
    if (resultSpr) FadeGraphics(resultSpr->gameObject, 1.0f, 0.5f);
    if (resultText) engine::DOFade(resultText.Get(), 1.0f, 0.5f);
    // The prize entered the wallet at the card's start without a call to the HUD; this call brings
    // the displayed figures up to date together with the result.
    if (LocalMapUIViewController* hud = lmuivc.Get()) hud->SetCashMaterialCrystal();
    // As long as the fades above, so the buttons appear only when the result is fully visible.
    co_await engine::Wait(0.5);
    // The next button comes only while tickets remain in the stack this card drew from. Each
    // button is made active before its fade, since Make left it inactive and transparent.
    if (remainLottery > 0 && btnNext) {
        btnNext->SetActive(true);
        FadeGraphics(btnNext.Get(), 1.0f, 0.5f);
    }
    if (btnClose) {
        btnClose->SetActive(true);
        FadeGraphics(btnClose.Get(), 1.0f, 0.5f);
    }
}

// Does nothing without a remaining ticket. The count is only this card's own figure; a card
// started afterwards looks for its ticket again in SetInit.
void LotteryScript::TouchBtnNewLottery() {
    if (remainLottery <= 0) return;
    if (LocalMapUIViewController* hud = lmuivc.Get()) hud->ShowLottery();
    engine::Destroy(gameObject);
}

// Nothing has to be settled on closing, because ticket and prize were booked in SetInit.
void LotteryScript::TouchBtnCloseLottery() {
    if (LocalMapUIViewController* hud = lmuivc.Get()) hud->CloseLottery();
    engine::Destroy(gameObject);
}

// Reuses the equipment odds box: the title is replaced, the old lines are hidden and the ticket's
// odds are written in their place.
void LotteryScript::ShowProbability() {
    engine::GameObject* made = engine::Prefabs::Instantiate(probabilityTemplate, nullptr);
    // Kept even if the lookups below fail, because Update stops scratching for as long as this
    // object exists.
    oddsBox = made;
    ProbabilityShower* shower = made ? made->GetComponent<ProbabilityShower>() : nullptr;
    engine::GameObject* box = shower ? shower->box.Get() : nullptr;
    if (!box) return;
    // The same box with the ticket's odds in place of the equipment boxes'.
    if (auto* rect = engine::RectTransform::Of(box)) rect->sizeDelta.y = 480.0f;
    if (engine::GameObject* title = box->FindChild("textTitle"))
        if (auto* text = title->GetComponent<engine::Text>()) text->SetText("복권 당첨 확률");
    // The old lines are recognised by the prefix "text_"; "textTitle" has no underscore and stays
    // visible. The new rows are named "lottery_", so they would not match either.
    for (size_t i = 0; i < box->ChildCount(); ++i)
        if (box->Child(i)->name.rfind("text_", 0) == 0) box->Child(i)->SetActive(false);
    // Puts the separator before each value except the first: 100 and 500 with no unit become "100
    // · 500".
    const auto join = [](const auto& values, const char* unit) {
        std::string line;
        for (const auto& value : values) line += (line.empty() ? "" : " · ") + fmt::format("{}{}", value, unit);
        return line;
    };
    const std::string rows[] = {
        fmt::format("골드 {}%   자재 {}%   크리스탈 {}%", itemTypeProb[0], itemTypeProb[1], itemTypeProb[2]),
        fmt::format("입문 상자 {}%   일반 상자 {}%   특별 상자 {}%", itemTypeProb[3], itemTypeProb[4], itemTypeProb[5]),
        "골드 " + join(cashArr, ""),
        "자재 " + join(matArr, ""),
        "크리스탈 " + join(crystalArr, ""),
        "금액별 확률 " + join(itemCountMoneyProb, "%"),
        "상자 " + join(boxArr, "개") + " 확률 " + join(itemCountBoxProb, "%"),
    };
    // Measured down from the box's top edge. Seven rows 40 apart put the last at -96 - 6 * 40 =
    // -336, within the height of 480 set above.
    float y = -96.0f;
    int order = 0;
    for (const std::string& row : rows) {
        shellui::Label(box, "lottery_" + std::to_string(order++), row, 22.0f, engine::Colors::white, {0.5f, 1.0f},
                       {700.0f, 34.0f}, {0.0f, y});
        y -= 40.0f;
    }
}

// --- The template ---

namespace {

// Its width is twice kScratchMarkRadius, the radius Scratch uses for its distance tests, so the
// object covers the area that is really cleared.
engine::GameObject* MakeScratchMark(engine::GameObject* parent) {
    // The mark itself is clear: what it shows is the cover gone under it.
    engine::Image* mark = shellui::Panel(parent, "LotteryMask", engine::Colors::clear, {0.5f, 0.5f},
                                         Canvas(glm::vec2(kScratchMarkRadius * 2.0f)));
    mark->SetSprite("Sprite/lottery/scratchRound");
    mark->raycastTarget = false;
    return mark->gameObject;
}

// Fixes the common size of the card's buttons; the click handlers are added by Make afterwards.
engine::Button* CardButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                           engine::Color color, glm::vec2 position, glm::vec2 anchor) {
    return shellui::MakeButton(parent, name, caption, color, anchor, {240.0f, 70.0f}, position, nullptr);
}

}  // namespace

// Builds the whole card as objects and hands the parts to the component. It draws no prize and
// takes no ticket; that waits for Start, so making the template has no effect on the inventory.
engine::GameObject* LotteryScript::Make(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("Lottery", parent);
    engine::RectTransform::Of(root)->SetStretch();
    auto* card = root->AddComponent<LotteryScript>();
    card->giveawaySpr = PrizePictures();
    card->maskObj = kScratchMarkTemplate;
    card->probabilityTemplate = kProbabilityShowerTemplate;

    // The drawing keeps canvas units whatever the card's own scale (the HUD makes it at 0.01).
    engine::Image* shade = shellui::StretchPanel(root, "board", kShade);
    // Cancels that scale: 0.01 * 100 = 1.
    shade->gameObject->transform.localScale = glm::vec3(100.0f);
    engine::GameObject* board = shade->gameObject;
    card->board = board;
    engine::GameObject* origin = engine::GameObject::Create("cardOrigin", board);
    auto* originRect = engine::RectTransform::Of(origin);
    originRect->anchorMin = originRect->anchorMax = {0.5f, 0.5f};
    originRect->sizeDelta = {0.0f, 0.0f};
    // Shifts the card's zero point so that the scratch centre lands on the screen's centre. If the
    // centre were (1, 2), the origin would move by (-1, -2) units and a child placed at (1, 2)
    // would end up at 0. Children can then use plain card coordinates.
    originRect->anchoredPosition = -Canvas(kScratchCentre);

    // The ticket: a red frame, the paper, the five lines, the cover over them.
    shellui::Panel(origin, "cardFrame", kCardFrame, {0.5f, 0.5f}, Canvas(kScratchSize) + glm::vec2(36.0f),
                   Canvas(kScratchCentre))
        ->raycastTarget = false;
    // Exactly the scratch area's size. The frame behind it is 36 canvas units larger each way and
    // so shows as an 18-unit border.
    shellui::Panel(origin, "cardPaper", kCardPaper, {0.5f, 0.5f}, Canvas(kScratchSize), Canvas(kScratchCentre))
        ->raycastTarget = false;
    engine::GameObject* lines = engine::GameObject::Create("giveawayArr", origin);
    for (int line = 0; line < kLines; ++line) {
        const float y = kScratchMaxY - kLineHeight * (static_cast<float>(line) + 0.5f);
        // Eight units smaller than its share of the paper, which leaves a narrow gap between
        // lines; alternating colours keep them apart.
        engine::Image* row = shellui::Panel(lines, "line" + std::to_string(line),
                                            line % 2 ? kCardPaper : engine::Color{0.92f, 0.88f, 0.76f, 1.0f},
                                            {0.5f, 0.5f}, Canvas({kScratchSize.x, kLineHeight}) - glm::vec2(8.0f),
                                            Canvas({kScratchCentre.x, y}));
        row->raycastTarget = false;
        // Children 0 and 1 are the icons; their captions follow.
        for (int side = 0; side < 2; ++side) {
            engine::Image* icon = shellui::Panel(row->gameObject, side ? "iconRight" : "iconLeft", engine::Colors::white,
                                                 {0.5f, 0.5f}, {78.0f, 78.0f},
                                                 {(side ? 1.0f : -1.0f) * Canvas(glm::vec2(kIconOffset)).x, 14.0f});
            icon->raycastTarget = false;
        }
        for (int side = 0; side < 2; ++side) {
            engine::Text* caption = shellui::Label(row->gameObject, side ? "captionRight" : "captionLeft", "", 19.0f, kInk,
                                                   {0.5f, 0.5f}, {200.0f, 24.0f},
                                                   {(side ? 1.0f : -1.0f) * Canvas(glm::vec2(kIconOffset)).x, -41.0f});
            caption->raycastTarget = false;
        }
        card->giveawayArr[static_cast<size_t>(line)] = row->gameObject;
    }
    // The hit points, moved onto the winning line when the pictures are set.
    engine::GameObject* hits = engine::GameObject::Create("colliderGroup", lines);
    auto* hitsRect = engine::RectTransform::Of(hits);
    // A zero-sized, centred group makes the children's offsets count from its middle, so it fits
    // the middle of whichever row SetIcon moves it to.
    hitsRect->anchorMin = hitsRect->anchorMax = {0.5f, 0.5f};
    hitsRect->sizeDelta = {0.0f, 0.0f};
    card->colliderGroup = hits;
    for (int k = 0; k < kLotteryHitPoints; ++k) {
        engine::GameObject* hit = engine::GameObject::Create("hitPoint" + std::to_string(k), hits);
        auto* hitRect = engine::RectTransform::Of(hit);
        hitRect->anchorMin = hitRect->anchorMax = {0.5f, 0.5f};
        hitRect->sizeDelta = {4.0f, 4.0f};
        // Divides by the number of gaps between points, so kLotteryHitPoints must be at least 2.
        const float t = static_cast<float>(k) / static_cast<float>(kLotteryHitPoints - 1);
        hitRect->anchoredPosition = {Canvas(glm::vec2(-kHitSpan + 2.0f * kHitSpan * t)).x, 0.0f};
        auto* collider = hit->AddComponent<LotteryColliderScript>();
        // OnMarkEnter ignores a hit point without this link, and the reveal would then never be
        // counted towards.
        collider->lotteryScript = card;
        card->hitPoints.emplace_back(collider);
    }
    engine::GameObject* cover = engine::GameObject::Create("scratchCover", origin);
    auto* coverRect = engine::RectTransform::Of(cover);
    coverRect->anchorMin = coverRect->anchorMax = {0.5f, 0.5f};
    coverRect->sizeDelta = {0.0f, 0.0f};
    const glm::vec2 cell = kScratchSize / glm::vec2(kCoverColumns, kCoverRows);
    // Row by row from the top left. Scratch and Uncovered compute a piece's place from its child
    // index alone, so neither this order nor the number of children may change without them.
    for (int row = 0; row < kCoverRows; ++row)
        for (int column = 0; column < kCoverColumns; ++column) {
            const glm::vec2 centre{kScratchMinX + cell.x * (static_cast<float>(column) + 0.5f),
                                   kScratchMaxY - cell.y * (static_cast<float>(row) + 0.5f)};
            // Half a canvas unit larger than its cell, so neighbouring pieces overlap slightly and
            // no seams show the pictures beneath.
            engine::Image* piece =
                shellui::Panel(cover, fmt::format("cover{}_{}", row, column), (row + column) % 2 ? kCover : kCoverDark,
                               {0.5f, 0.5f}, Canvas(cell) + glm::vec2(0.5f), Canvas(centre));
            piece->raycastTarget = false;
        }
    card->scratchCover = cover;
    engine::Text* hint = shellui::Label(origin, "textScratch", "긁어서 같은 그림 두 개를 찾으세요", 22.0f, kInk,
                                        {0.5f, 0.5f}, {440.0f, 30.0f}, Canvas({kScratchCentre.x, kScratchMinY}) - glm::vec2(0.0f, 36.0f));
    // The hint lies below the paper on the dark board, where the ink colour passed to Label would
    // be hard to read.
    hint->color = kGold;
    hint->raycastTarget = false;
    // Shares the origin's zero point, so Scratch can place a mark at Canvas(point) without a
    // further offset.
    engine::GameObject* masks = engine::GameObject::Create("maskGroup", origin);
    auto* masksRect = engine::RectTransform::Of(masks);
    masksRect->anchorMin = masksRect->anchorMax = {0.5f, 0.5f};
    masksRect->sizeDelta = {0.0f, 0.0f};
    card->maskGroup = masks;

    // Left: the title and the odds; right: the result picture and the buttons.
    engine::Text* title = shellui::Label(board, "textTitle", "긁는 복권", 44.0f, kGold, {0.0f, 0.5f},
                                         {kColumnWidth, 64.0f}, {kColumnInset, 200.0f});
    title->bold = true;
    title->raycastTarget = false;
    shellui::Label(board, "textGuide", "한 줄에 같은 그림 두 개가\n나오면 그 상품을 받습니다.", 22.0f,
                   engine::Colors::white, {0.0f, 0.5f}, {kColumnWidth, 70.0f}, {kColumnInset, 110.0f})
        ->raycastTarget = false;
    engine::Button* odds = CardButton(board, "ShowProbability", "확률 보기", {0.3f, 0.45f, 0.7f, 1.0f}, {kColumnInset, -40.0f}, {0.0f, 0.5f});
    // The lambda holds a plain pointer to the card. The button is part of the card's own object
    // tree, so it goes when the card does.
    odds->OnClick().AddListener(card, [card] { card->ShowProbability(); });

    engine::Text* resultCaption = shellui::Label(board, "textResultCaption", "당첨 상품", 28.0f, kGold, {1.0f, 0.5f},
                                                 {kColumnWidth, 40.0f}, {-kColumnInset, 250.0f});
    resultCaption->raycastTarget = false;
    engine::Image* result = shellui::Panel(board, "resultSpr", engine::Colors::white, {1.0f, 0.5f}, {180.0f, 180.0f},
                                           {-kColumnInset, 128.0f});
    result->raycastTarget = false;
    engine::Text* resultText = shellui::Label(board, "textResult", "", 28.0f, engine::Colors::white,
                                              {1.0f, 0.5f}, {kColumnWidth, 40.0f}, {-kColumnInset, 2.0f});
    resultText->raycastTarget = false;
    card->resultSpr = result;
    card->resultText = resultText;
    // The result stays active but fully transparent, so the reveal only has to fade it in.
    SetGraphicsAlpha(result->gameObject, 0.0f);
    resultText->SetAlpha(0.0f);
    engine::Button* next = CardButton(board, "TouchBtnNewLottery", "다음 복권", {0.2f, 0.55f, 0.3f, 1.0f}, {-kColumnInset, -120.0f}, {1.0f, 0.5f});
    next->OnClick().AddListener(card, [card] { card->TouchBtnNewLottery(); });
    engine::Button* close = CardButton(board, "TouchBtnCloseLottery", "닫기", {0.6f, 0.2f, 0.2f, 1.0f}, {-kColumnInset, -210.0f}, {1.0f, 0.5f});
    close->OnClick().AddListener(card, [card] { card->TouchBtnCloseLottery(); });
    // Transparent and inactive as well: a button that was only invisible could still be pressed
    // before the result is shown.
    for (engine::Button* button : {next, close}) {
        SetGraphicsAlpha(button->gameObject, 0.0f);
        button->gameObject->SetActive(false);
    }
    card->btnNext = next->gameObject;
    card->btnClose = close->gameObject;
    return root;
}

// Run before a card is made, so that its sprite names have pictures and the HUD's template key
// leads to Make.
void LotteryScript::Register(LocalMapUIViewController& hud) {
    for (const auto& [key, sprite] : PrizePictures()) {
        // The kind is the part before the first digit and the rest is the amount: "boxD2" gives
        // "boxD" and 2, drawn as two boxes, while "cash500" gives the second cash tier and so two
        // coins. A key without digits would make stoi throw.
        const std::string kind = key.substr(0, key.find_first_of("0123456789"));
        engine::SpriteShapes::SetPicture(sprite, PrizePicture(kind, PictureCount(kind, std::stoi(key.substr(kind.size())))));
    }
    if (!engine::Prefabs::Has(kScratchMarkTemplate)) engine::Prefabs::Register(kScratchMarkTemplate, MakeScratchMark);
    engine::Prefabs::Register(hud.lotteryTemplate, [](engine::GameObject* parent) { return Make(parent); });
}
