// The VIP market, the store's fifth tab: special offers paid in crystals (the mayor ranks, the rank
// upgrade, the starter, money, box and lottery packs), each sold once but the lottery pack, with the
// bought ones recorded in "VIP_ITEMS" and shown sold out or locked.
#include "items/ui/VIPMarketPage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "city/ui/LocalMapUIViewController.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/CheckNetwork.h"
#include "core/services/SoundController.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/tables/DataCheckCells.h"
#include "core/tables/DataCheckVipMarket.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteShapes.h"
#include "engine/time/Clock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "items/GetItemScript.h"
#include "items/Inventory.h"

namespace {

// Children of a list entry, in the order the market reads them.
constexpr size_t kIconChild = 0;
constexpr size_t kNameChild = 1;
constexpr size_t kCrystalChild = 2;
constexpr size_t kPriceChild = 3;
constexpr size_t kCoverChild = 4;
constexpr size_t kSoldOutChild = 5;
constexpr size_t kLockedChild = 6;

// What the packs hold.
constexpr int kStarterSetRating = 2;
constexpr int kStarterGold = 10000, kStarterMaterial = 2500, kStarterCrystal = 200;
constexpr int kMoneyPackGold = 15000, kMoneyPackMaterial = 2000, kMoneyPackCrystal = 350;
constexpr int kBoxesPerKind = 5;
constexpr int kLotteryTickets = 10;
// One kind of box in the battle pack: the item key and the rating that SetBoughtItem hands to
// Inventory::AddInventoryItem.
struct PackBox {
    const char* key;
    int rating;
};
// Each kind is given kBoxesPerKind times, so the pack adds 3 * 5 = 15 boxes.
constexpr PackBox kBattleBoxes[] = {{"entryEquipBox", 1}, {"normalEquipBox", 2}, {"specialEquipBox", 3}};

// The filter switch's knob: right while every offer is listed, left while only those on sale are.
constexpr float kKnobShowAllX = 20.0f;
constexpr float kKnobOnSaleX = -20.0f;

// The market's look.
const engine::Color kPanelColor{0.08f, 0.07f, 0.13f, 1.0f};
const engine::Color kEntryColor{0.16f, 0.13f, 0.26f, 1.0f};
const engine::Color kDetailColor{0.11f, 0.1f, 0.18f, 1.0f};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
const engine::Color kCrystalText{0.8f, 0.7f, 1.0f, 1.0f};
const engine::Color kBuyColor{0.55f, 0.3f, 0.85f, 1.0f};
const engine::Color kBuyGrey{0.3f, 0.3f, 0.34f, 1.0f};
const engine::Color kBackColor{0.35f, 0.35f, 0.45f, 1.0f};
const engine::Color kSwitchOn{0.85f, 0.62f, 0.15f, 1.0f};
const engine::Color kSwitchOff{0.28f, 0.3f, 0.38f, 1.0f};
constexpr glm::vec2 kEntrySize{500.0f, 110.0f};
constexpr float kEntryGap = 12.0f;
constexpr int kColumns = 2;
constexpr const char* kCrystalSprite = "Sprite/ui/crystal";
constexpr const char* kDefaultIcon = "Sprite/vipIcon/default";

// Turns the "{0}" marks of table and notice texts into line breaks: "a{0}b" becomes "a\nb". Each
// search resumes one character past the last hit, which is just behind the inserted break, so two
// marks in a row are both replaced.
std::string WithLineBreaks(std::string text) {
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + 1)) text.replace(at, 3, "\n");
    return text;
}

// The player's record under "ID". Without a GameManager it gives a missing value instead, which
// lets LoadDefaultData read "VIP_ITEMS" with no check of its own and find nothing bought.
engine::Json PlayerRecord() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->dataJSON["ID"] : engine::Json::Null()["missing"];
}

void Notice(const std::string& text) {
    if (PopUpController::Instance()) PopUpController::Instance()->ShowSinglePop(text);
}

void PlaySound(const std::string& name) {
    if (SoundController::Instance()) SoundController::Instance()->PlaySFX(name);
}

// The offer key of a piece of "VIP_ITEMS": the part before its first "_".
std::string PieceKey(const std::string& piece) { return piece.substr(0, piece.find('_')); }

// --- Offer icons: a coloured badge with the offer's emblem ---

struct PictureMaker {
    engine::SpritePicture picture;
    PictureMaker() { picture.size = {100.0f, 100.0f}; }
    // Adds a filled shape as a fan of triangles around its first point, so the points must go
    // round a convex outline in order. Four points give the triangles 0,1,2 and 0,2,3. The indices
    // are shifted by the vertices already present, because all shapes of an icon share one vertex
    // list.
    void Polygon(const std::vector<glm::vec2>& points, engine::Color color) {
        const int first = static_cast<int>(picture.vertices.size());
        for (glm::vec2 p : points) picture.vertices.push_back({p, engine::ToColor32(color)});
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            picture.indices.push_back(first);
            picture.indices.push_back(first + static_cast<int>(i));
            picture.indices.push_back(first + static_cast<int>(i) + 1);
        }
    }
    // The corners go round the edge rather than row by row; in any crossing order the two
    // triangles of the fan would not cover the rectangle.
    void Rect(glm::vec2 min, glm::vec2 max, engine::Color color) {
        Polygon({min, {max.x, min.y}, max, {min.x, max.y}}, color);
    }
    // A ring of 24 points, 15 degrees apart, filled by Polygon as a fan of 22 triangles.
    void Circle(glm::vec2 centre, float radius, engine::Color color) {
        std::vector<glm::vec2> ring;
        for (int i = 0; i < 24; ++i) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 24.0f;
            ring.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
        Polygon(ring, color);
    }
    void Star(glm::vec2 centre, float radius, engine::Color color) {
        std::vector<glm::vec2> ring;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, starting at -90 degrees, so the first tip lies at
            // centre.y - radius. Even points are tips and odd ones notches at 0.42 of the radius:
            // a star of radius 30 has its notches at 12.6.
            const float a = -std::numbers::pi_v<float> * 0.5f + std::numbers::pi_v<float> * static_cast<float>(i) / 5.0f;
            ring.push_back(centre + (i % 2 == 0 ? radius : radius * 0.42f) * glm::vec2(std::cos(a), std::sin(a)));
        }
        // A star is not convex: a fan from its centre.
        for (int i = 0; i < 10; ++i) Polygon({centre, ring[static_cast<size_t>(i)], ring[static_cast<size_t>((i + 1) % 10)]}, color);
    }
    // The badge behind every emblem: an octagon in the offer's colour with a lighter rim.
    void Badge(engine::Color rim, engine::Color fill) {
        // The rim goes in first and the smaller fill after it, leaving a band of rim colour around
        // the fill. With inset 2 the corners use a = 2, b = 31.2, c = 68.8, d = 98; with inset 8
        // they use 8, 34.8, 65.2 and 92.
        for (auto [inset, color] : {std::pair{2.0f, rim}, std::pair{8.0f, fill}}) {
            const float a = inset, b = 30.0f + inset * 0.6f, c = 100.0f - b, d = 100.0f - inset;
            Polygon({{b, a}, {c, a}, {d, b}, {d, c}, {c, d}, {b, d}, {a, c}, {a, b}}, color);
        }
    }
};

// Builds the picture for one offer key in a 100 by 100 space. Shapes are added from back to front:
// the badge, then the emblem's body, then its details, so changing the order changes what covers
// what.
std::shared_ptr<engine::SpritePicture> DrawOfferIcon(const std::string& key) {
    PictureMaker m;
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const engine::Color gold{1.0f, 0.82f, 0.2f, 1.0f};
    const engine::Color silver{0.82f, 0.86f, 0.92f, 1.0f};
    if (key == "1gradeMayor") {
        m.Badge(gold, {0.55f, 0.1f, 0.14f, 1.0f});
        m.Star({50.0f, 46.0f}, 30.0f, gold);
        m.Rect({30.0f, 78.0f}, {70.0f, 84.0f}, gold);
    } else if (key == "2gradeMayor") {
        m.Badge(silver, {0.12f, 0.22f, 0.48f, 1.0f});
        m.Star({50.0f, 46.0f}, 30.0f, silver);
        m.Rect({30.0f, 78.0f}, {70.0f, 84.0f}, silver);
    } else if (key == "gradeUpgrade") {
        m.Badge(gold, {0.35f, 0.16f, 0.5f, 1.0f});
        m.Polygon({{50.0f, 18.0f}, {78.0f, 50.0f}, {22.0f, 50.0f}}, gold);
        m.Rect({39.0f, 50.0f}, {61.0f, 82.0f}, gold);
    } else if (key == "starterPack") {
        m.Badge({1.0f, 0.55f, 0.5f, 1.0f}, {0.18f, 0.12f, 0.2f, 1.0f});
        const engine::Color red{0.9f, 0.16f, 0.18f, 1.0f};
        m.Polygon({{28.0f, 26.0f}, {72.0f, 26.0f}, {86.0f, 44.0f}, {74.0f, 52.0f}, {26.0f, 52.0f}, {14.0f, 44.0f}}, red);
        m.Rect({32.0f, 40.0f}, {68.0f, 80.0f}, red);
        m.Star({50.0f, 54.0f}, 12.0f, gold);
    } else if (key == "moneyPack") {
        m.Badge(gold, {0.1f, 0.3f, 0.18f, 1.0f});
        m.Circle({40.0f, 58.0f}, 20.0f, {0.85f, 0.62f, 0.1f, 1.0f});
        m.Circle({58.0f, 44.0f}, 22.0f, gold);
        m.Circle({58.0f, 44.0f}, 12.0f, {0.95f, 0.7f, 0.12f, 1.0f});
    } else if (key == "battleBoxPack") {
        m.Badge({0.9f, 0.7f, 0.45f, 1.0f}, {0.22f, 0.16f, 0.12f, 1.0f});
        m.Rect({22.0f, 42.0f}, {78.0f, 80.0f}, {0.62f, 0.4f, 0.2f, 1.0f});
        m.Rect({18.0f, 30.0f}, {82.0f, 44.0f}, {0.78f, 0.52f, 0.26f, 1.0f});
        m.Rect({45.0f, 30.0f}, {55.0f, 80.0f}, gold);
    } else if (key == "lotteryPack") {
        m.Badge({0.6f, 1.0f, 0.7f, 1.0f}, {0.1f, 0.26f, 0.3f, 1.0f});
        m.Rect({18.0f, 32.0f}, {82.0f, 70.0f}, {0.3f, 0.78f, 0.55f, 1.0f});
        m.Rect({24.0f, 26.0f}, {88.0f, 64.0f}, white);
        m.Rect({30.0f, 36.0f}, {82.0f, 54.0f}, {0.75f, 0.75f, 0.78f, 1.0f});
        m.Star({56.0f, 45.0f}, 8.0f, gold);
    } else {
        // Any other key, the empty one included, gets a grey badge with a dot; VipIconSprite draws
        // the default icon this way.
        m.Badge({0.6f, 0.6f, 0.65f, 1.0f}, {0.25f, 0.25f, 0.3f, 1.0f});
        m.Circle({50.0f, 50.0f}, 14.0f, {0.6f, 0.6f, 0.65f, 1.0f});
    }
    return std::make_shared<engine::SpritePicture>(std::move(m.picture));
}

}  // namespace

// The picture registry serves as the cache: a sprite already registered under the key's name is
// returned at once, even for a key the market does not know. Otherwise a known key is drawn and
// registered here on its first request.
std::string VipIconSprite(const std::string& key) {
    const std::string sprite = "Sprite/vipIcon/" + key;
    if (engine::SpriteShapes::FindPicture(sprite)) return sprite;
    // Registered before the key is judged, so the fallback name returned below refers to an
    // existing picture.
    if (!engine::SpriteShapes::FindPicture(kDefaultIcon)) engine::SpriteShapes::SetPicture(kDefaultIcon, DrawOfferIcon(""));
    if (!IsVipOfferKey(key)) {
        // Nothing is registered under the unknown key's own name, so the warning comes again at
        // each request for it.
        engine::Log::Warningf("VIP 상품 {} 의 아이콘이 없어 기본 그림을 보여 줍니다.", key);
        return kDefaultIcon;
    }
    engine::SpriteShapes::SetPicture(sprite, DrawOfferIcon(key));
    return sprite;
}

// --- Lifecycle ---

void VIPMarketPage::Awake() {
    ClaimFirst(this);
    LoadDefaultData();
}

void VIPMarketPage::OnDestroy() { ReleaseInstance(this); }

void VIPMarketPage::OnEnable() {
    // The bought pieces are read again each time the tab shows: a grant while it was hidden counts.
    LoadDefaultData();
    SetToggleKnob();
    // Comes after LoadDefaultData because the sale rules read vipItems; built earlier, the list
    // would show the state from before the tab was hidden.
    SetItemBtn();
}

void VIPMarketPage::OnDisable() {
    // Scroll and position go back to the top, so the next visit does not open halfway down a list
    // that is built anew. The filter setting is not touched and outlives the hiding.
    if (engine::GameObject* content = m_content.Get()) {
        if (engine::GameObject* view = content->Parent())
            if (auto* scroll = view->GetComponent<engine::ScrollView>()) scroll->ResetContent();
        engine::RectTransform::Of(content)->anchoredPosition = {0.0f, 0.0f};
    }
    ClearList();
    if (engine::GameObject* detail = detailPageObj.Get()) detail->SetActive(false);
}

// Replaces both the table and the bought pieces. The pieces are cleared before the record is read,
// so a player without purchases ends with an empty list rather than the previous one.
void VIPMarketPage::LoadDefaultData() {
    vipMarketItemList = SaveDataController::LoadCsvData(kVipMarketTable);
    vipItems.clear();
    const std::string bought = PlayerRecord()["VIP_ITEMS"].AsString();
    if (bought.empty()) return;
    size_t start = 0;
    // Splits at ":" and keeps empty pieces. AddItemToJSON puts a ":" before each entry, so
    // ":moneyPack_1700000000" gives "" and "moneyPack_1700000000"; CheckItemAlreadyBuy skips the
    // empty one. The last piece has no ":" after it and ends the loop.
    while (true) {
        const size_t at = bought.find(':', start);
        vipItems.push_back(bought.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
}

// --- The list ---

void VIPMarketPage::ClearList() {
    if (engine::GameObject* content = m_content.Get())
        for (const auto& child : content->Children()) {
            // Hidden at once, since a destroyed entry can still be among the children for a while;
            // ListEntries tests IsDestroying for the same reason.
            child->SetActive(false);
            engine::Destroy(child.get());
        }
}

std::vector<engine::GameObject*> VIPMarketPage::ListEntries() const {
    std::vector<engine::GameObject*> entries;
    if (engine::GameObject* content = m_content.Get())
        for (const auto& child : content->Children())
            if (!child->IsDestroying()) entries.push_back(child.get());
    return entries;
}

// The search starts at 1 because row 0 is the header, which leaves 0 free to mean not found. The
// first sellable row of a key wins, as it does in SetItemBtn, so the price BtnBuy checks is that
// of the listed row.
size_t VIPMarketPage::RowOf(const std::string& key) const {
    for (size_t row = 1; row < vipMarketItemList.size(); ++row)
        if (VipMarketRowProblem(vipMarketItemList[row]).empty() &&
            CheckCell(vipMarketItemList[row], VipMarketColumn::kKey) == key)
            return row;
    return 0;
}

// Rebuilds the whole list from the table. Each sellable row gets a full entry first, and
// SetSingleItemBtn then decides whether it stays.
void VIPMarketPage::SetItemBtn() {
    engine::GameObject* content = m_content.Get();
    if (!content) return;
    ClearList();
    if (vipMarketItemList.empty()) LoadDefaultData();
    engine::Ref<VIPMarketPage> self(this);
    std::set<std::string> listed;
    size_t shown = 0;
    for (size_t row = 1; row < vipMarketItemList.size(); ++row) {
        const std::string problem = VipMarketRowProblem(vipMarketItemList[row]);
        if (!problem.empty()) {
            engine::Log::Warningf("{}.csv {}번째 줄은 팔 수 없어 목록에서 뺍니다: {}", kVipMarketTable, row + 1, problem);
            continue;
        }
        const std::string key = CheckCell(vipMarketItemList[row], VipMarketColumn::kKey);
        // A key is noted after its row has passed the row check, so a faulty row does not block a
        // later good one with the same key. It stays noted even if the filter drops the entry.
        if (!listed.insert(key).second) {
            engine::Log::Warningf("{}.csv {}번째 줄: 상품 {} 이(가) 이미 목록에 있어 뺍니다.", kVipMarketTable, row + 1, key);
            continue;
        }
        // Two columns around the middle: the step is 500 + 24 = 524, so the centres lie at -262
        // and 262 with 24 units between the entries.
        const float x = (static_cast<float>(shown % kColumns) - 0.5f) * (kEntrySize.x + kEntryGap * 2.0f);
        // The y values go down from the content's top edge and name the entry's centre: -55 for
        // the first line, -122 - 55 = -177 for the second.
        const float y = -static_cast<float>(shown / kColumns) * (kEntrySize.y + kEntryGap) - kEntrySize.y * 0.5f;
        engine::Image* face = shellui::Panel(content, key, kEntryColor, {0.5f, 1.0f}, kEntrySize, {x, y});
        auto* button = face->gameObject->AddComponent<engine::Button>();
        // The listener keeps the row number, not the offer's data; SetItemDetail checks that
        // number against the table as it is at the click.
        button->OnClick().AddListener(this, [self, row] {
            if (self) self->SetItemDetail(row);
        });
        engine::GameObject* entry = face->gameObject;
        // The children from here to the two marks must be created in the order of the kIconChild
        // to kLockedChild constants, since SetSingleItemBtn and SetBtnLock find them by position.
        // A new child belongs at the end, or the constants must move with it.
        engine::Image* icon = shellui::Panel(entry, "icon", engine::Colors::white, {0.0f, 0.5f}, {92.0f, 92.0f}, {56.0f, 0.0f});
        // The parts on top of the entry take no pointer hits, so a click on them reaches the
        // entry's button.
        icon->raycastTarget = false;
        engine::Text* name = shellui::Label(entry, "textName", "", 26.0f, engine::Colors::white, {0.0f, 1.0f},
                                            {370.0f, 40.0f}, {300.0f, -32.0f});
        name->alignment = engine::Text::Anchor::MiddleLeft;
        name->bold = true;
        engine::Image* crystal =
            shellui::Panel(entry, "crystalMark", engine::Colors::white, {0.0f, 0.0f}, {30.0f, 30.0f}, {133.0f, 32.0f});
        crystal->raycastTarget = false;
        engine::Text* price = shellui::Label(entry, "textPrice", "", 24.0f, kCrystalText, {0.0f, 0.0f}, {200.0f, 34.0f},
                                             {258.0f, 32.0f});
        price->alignment = engine::Text::Anchor::MiddleLeft;
        // Cover and marks start hidden; SetBtnLock shows the cover and one of the marks when the
        // sale rules refuse the offer.
        engine::Image* cover = shellui::StretchPanel(entry, "cover", {0.0f, 0.0f, 0.0f, 0.6f});
        cover->raycastTarget = false;
        cover->gameObject->SetActive(false);
        for (auto [markName, caption, color] :
             {std::tuple{"soldOutMark", "품절", engine::Color{0.85f, 0.2f, 0.2f, 1.0f}},
              std::tuple{"lockedMark", "구매 불가", engine::Color{0.45f, 0.45f, 0.5f, 1.0f}}}) {
            engine::Image* mark = shellui::Panel(entry, markName, color, {1.0f, 0.0f}, {120.0f, 40.0f}, {-72.0f, 30.0f});
            mark->raycastTarget = false;
            shellui::Label(mark->gameObject, "text", caption, 22.0f, engine::Colors::white, {0.5f, 0.5f}, {120.0f, 40.0f})
                ->bold = true;
            mark->gameObject->SetActive(false);
        }
        // The position counter moves on for kept entries only, so the next offer takes the place
        // of a dropped one and the list has no holes.
        if (SetSingleItemBtn(entry, row)) ++shown;
    }
    // Rounds up to whole lines: 5 entries need (5 + 1) / 2 = 3 lines, a height of 3 * 122 - 12 =
    // 354. With no entry the formula gives -12, which is raised to 0.
    const size_t rows = (shown + kColumns - 1) / kColumns;
    engine::RectTransform::Of(content)->sizeDelta.y =
        std::max(0.0f, static_cast<float>(rows) * (kEntrySize.y + kEntryGap) - kEntryGap);
}

// The entry must already hold its icon, name, crystal mark and price children, as these are used
// without a null test.
bool VIPMarketPage::SetSingleItemBtn(engine::GameObject* entry, size_t row) {
    if (!entry || row >= vipMarketItemList.size()) return false;
    const std::vector<std::string>& cells = vipMarketItemList[row];
    const std::string key = CheckCell(cells, VipMarketColumn::kKey);
    if (engine::Image* icon = entry->Child(kIconChild)->GetComponent<engine::Image>()) icon->SetSprite(VipIconSprite(key));
    if (auto* name = entry->Child(kNameChild)->GetComponent<engine::Text>()) name->SetText(CheckCell(cells, VipMarketColumn::kName));
    entry->Child(kCrystalChild)->SetActive(true);
    if (engine::Image* crystal = entry->Child(kCrystalChild)->GetComponent<engine::Image>()) crystal->SetSprite(kCrystalSprite);
    int price = 0;
    // Called here for the price it writes out; its verdict is not needed because SetItemBtn has
    // already skipped the rows with a problem.
    VipMarketRowProblem(cells, &price);
    if (auto* text = entry->Child(kPriceChild)->GetComponent<engine::Text>()) text->SetText(std::to_string(price));
    // Enabled before the sale rules run, since CheckAvailable may switch it off again through
    // SetBtnLock.
    if (auto* button = entry->GetComponent<engine::Button>()) button->interactable = true;
    if (CheckAvailable(entry, key)) return true;
    // With the filter on, a refused offer is hidden and destroyed, and false tells SetItemBtn not
    // to count its place. With the filter off it stays, covered and marked.
    if (showOnlyAvailable) {
        entry->SetActive(false);
        engine::Destroy(entry);
        return false;
    }
    return true;
}

std::string VIPMarketPage::SaleBlock(const std::string& key) const {
    // Tested first, so the lottery pack's own records in "VIP_ITEMS" do not make it sold out.
    if (key == "lotteryPack") return "";
    // Comes before the rank rules, so an offer the player owns reads as sold out even where a lock
    // would apply too.
    if (CheckItemAlreadyBuy(key)) return "soldOut";
    // The two rank offers shut each other out. After buying "2gradeMayor" it is sold out,
    // "1gradeMayor" is locked and "gradeUpgrade" opens. After the upgrade, "1gradeMayor" stays
    // locked because the second-grade record remains. With neither rank bought, the upgrade is
    // locked.
    if (key == "2gradeMayor" && CheckItemAlreadyBuy("1gradeMayor")) return "locked";
    if (key == "1gradeMayor" && CheckItemAlreadyBuy("2gradeMayor")) return "locked";
    // The upgrade lifts a second-grade mayor; a first-grade one has nothing left to gain from it.
    if (key == "gradeUpgrade" && (!CheckItemAlreadyBuy("2gradeMayor") || CheckItemAlreadyBuy("1gradeMayor")))
        return "locked";
    return "";
}

// Changes the entry only on a refusal, so it must be given a fresh one: an entry locked earlier is
// not unlocked here.
bool VIPMarketPage::CheckAvailable(engine::GameObject* entry, const std::string& key) {
    const std::string block = SaleBlock(key);
    if (block.empty()) return true;
    SetBtnLock(entry, block == "soldOut");
    return false;
}

void VIPMarketPage::SetBtnLock(engine::GameObject* entry, bool isSoldOut) {
    if (!entry) return;
    if (auto* button = entry->GetComponent<engine::Button>()) button->interactable = false;
    if (engine::GameObject* cover = entry->Child(kCoverChild)) cover->SetActive(true);
    if (engine::GameObject* mark = entry->Child(kSoldOutChild)) mark->SetActive(isSoldOut);
    if (engine::GameObject* mark = entry->Child(kLockedChild)) mark->SetActive(!isSoldOut);
}

// Opens the detail page for a table row. Row 0 is the header and a row past the end may come from
// an older table; both, like a row with a problem, leave the page as it was.
void VIPMarketPage::SetItemDetail(size_t row) {
    if (row == 0 || row >= vipMarketItemList.size()) return;
    const std::vector<std::string>& cells = vipMarketItemList[row];
    int price = 0;
    if (!VipMarketRowProblem(cells, &price).empty()) return;
    // Key and price are kept for the buy button, which passes them to BtnBuy; the price shown is
    // thus the one compared with the table at the purchase.
    detailKey = CheckCell(cells, VipMarketColumn::kKey);
    detailPrice = price;
    if (engine::GameObject* detail = detailPageObj.Get()) detail->SetActive(true);
    if (engine::Image* image = itemImage.Get()) image->SetSprite(VipIconSprite(detailKey));
    if (engine::Text* text = textName.Get()) text->SetText(CheckCell(cells, VipMarketColumn::kName));
    if (engine::Text* text = textDesc.Get()) text->SetText(WithLineBreaks(CheckCell(cells, VipMarketColumn::kDesc)));
    if (engine::Text* text = textPrice.Get()) text->SetText(std::to_string(price));
    if (engine::GameObject* mark = crystalObj.Get()) mark->SetActive(true);
    GameManager* gm = GameManager::Instance();
    // Judged once, as the page opens, and it sets the button's state and colour. BtnBuy compares
    // the crystals again, since the balance may have changed by then.
    const bool affordable = gm && gm->nowCrystal >= price;
    if (engine::Button* buy = btnBuyItem.Get()) {
        buy->interactable = affordable;
        if (auto* face = buy->gameObject->GetComponent<engine::Image>()) face->color = affordable ? kBuyColor : kBuyGrey;
    }
}

void VIPMarketPage::BtnDetailBack() {
    if (engine::GameObject* detail = detailPageObj.Get()) detail->SetActive(false);
}

// --- Buying ---

void VIPMarketPage::BtnBuy(const std::string& key, int price) {
    // The page closes whatever the outcome. From the buy button, key is a reference to detailKey
    // itself, so nothing called on this path may reassign detailKey before the last use of key.
    BtnDetailBack();
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Everything that can refuse the purchase is settled before a crystal moves.
    int tablePrice = 0;
    const size_t row = RowOf(key);
    if (!IsVipOfferKey(key) || row == 0) {
        engine::Log::Errorf("{} ({})", kVipUnknownOffer, key);
        return;
    }
    VipMarketRowProblem(vipMarketItemList[row], &tablePrice);
    // The caller's price must match the current table, which stops a sale at a price shown before
    // the table was loaded again.
    if (price != tablePrice) {
        engine::Log::Warningf("VIP 상품 {} 의 가격 {} 이(가) 표의 {} 와(과) 달라 팔지 않습니다.", key, price, tablePrice);
        return;
    }
    // The rules read vipItems as last loaded, so this also stops a second purchase from a detail
    // page left open after the first.
    if (const std::string block = SaleBlock(key); !block.empty()) {
        engine::Log::Warningf("VIP 상품 {} 은(는) {} 상태라 다시 팔지 않습니다.", key, block == "soldOut" ? "품절" : "구매 불가");
        return;
    }
    // A balance equal to the price is enough and leaves 0.
    if (gm->nowCrystal < price) {
        Notice(kVipNoCrystal);
        return;
    }
    // The last point that can refuse: after it the purchase runs to its end. Without a
    // CheckNetwork instance the test is skipped.
    if (CheckNetwork::Instance() && !CheckNetwork::Instance()->CheckNetworkConnection()) return;

    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->EventLog("Buy_Item", "VIP", key);
    else engine::Log::Warningf("분석 관리자가 없어 Buy_Item (VIP {}) 을(를) 보내지 못했습니다.", key);
    // Paid before the goods are given, so crystals from a pack are added to what is left: 500
    // held, a price of 300 and the money pack's 350 end at 550.
    gm->nowCrystal -= price;
    if (LocalMapUIViewController* hud = localMapUIViewController.Get()) hud->SetCashMaterialCrystal();
    else gm->dataJSON["ID"]["CRYSTAL"] = gm->nowCrystal;
    // Must come before SetBoughtItem, which ends with the save and the reload. The other way
    // round, the save would lack this purchase and the rebuilt list would still offer it.
    AddItemToJSON(key);
    SetBoughtItem(key);
    PlaySound("buyItem");
    Notice(kVipBought);
    SetItemBtn();
}

// Gives the goods without taking payment or writing to "VIP_ITEMS"; BtnBuy and GetBetaBonus add
// the record beforehand.
bool VIPMarketPage::SetBoughtItem(const std::string& key) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    if (!IsVipOfferKey(key)) {
        engine::Log::Errorf("{} ({})", kVipUnknownOffer, key);
        return false;
    }
    engine::Json record = gm->dataJSON["ID"];
    const auto raiseRank = [&record](int level) {
        // A rank is only ever raised: a lower grant leaves the higher rank held.
        record["MAYOR_LEVEL"] = std::max(record["MAYOR_LEVEL"].AsInt(), level);
    };
    // Changes the running balances only; they reach the player's record further down, before the
    // save.
    const auto addMoney = [gm](int gold, int material, int crystal) {
        gm->nowGold += gold;
        gm->nowMaterial += material;
        gm->nowCrystal += crystal;
    };
    // The upgrade leads to the same level as the first-grade offer, whatever level was held
    // before.
    if (key == "1gradeMayor" || key == "gradeUpgrade") {
        raiseRank(kFirstGradeMayorLevel);
    } else if (key == "2gradeMayor") {
        raiseRank(kSecondGradeMayorLevel);
    } else if (key == "starterPack") {
        // The reference set in Build can be empty if the item giver did not exist then, so the
        // current instance is tried as well. If there is none, the money of the pack is still
        // given.
        GetItemScript* grants = getItemScript ? getItemScript.Get() : GetItemScript::Instance();
        if (grants) grants->GetPackageItem("redHero", kStarterSetRating);
        else engine::Log::Error("아이템 지급기가 없어 새내기 꾸러미의 장비를 주지 못했습니다.");
        addMoney(kStarterGold, kStarterMaterial, kStarterCrystal);
    } else if (key == "moneyPack") {
        addMoney(kMoneyPackGold, kMoneyPackMaterial, kMoneyPackCrystal);
    } else if (key == "battleBoxPack") {
        for (const PackBox& box : kBattleBoxes)
            for (int i = 0; i < kBoxesPerKind; ++i) Inventory::AddInventoryItem(box.key, box.rating, std::nullopt, true);
    } else if (key == "lotteryPack") {
        // Ten separate additions of one ticket each, at rating 1.
        for (int i = 0; i < kLotteryTickets; ++i) Inventory::AddInventoryItem("lottery", 1, std::nullopt, true);
    }
    // Without the HUD the three balances are written into the record by hand, so that the save
    // below includes them.
    if (LocalMapUIViewController* hud = localMapUIViewController.Get()) hud->SetCashMaterialCrystal();
    else {
        record["CASH"] = gm->nowGold;
        record["MATERIAL"] = gm->nowMaterial;
        record["CRYSTAL"] = gm->nowCrystal;
    }
    if (SaveDataController* save = SaveDataController::Instance()) save->ServerSave(false);
    else engine::Log::Error("저장 관리자가 없어 VIP 상품 구매를 저장하지 못했습니다.");
    // Reads back the entry the caller appended, so that SaleBlock and the next SetItemBtn see the
    // offer as bought.
    LoadDefaultData();
    return true;
}

// Appends without looking for an older entry, so repeated lottery purchases each leave one. Keys
// must not contain ":" or "_", as the readers split at the first and cut the key at the second.
void VIPMarketPage::AddItemToJSON(const std::string& key) {
    engine::Json record = PlayerRecord();
    // With a GameManager present the write goes ahead even if the record does not exist yet.
    if (!record.Exists() && !GameManager::Instance()) return;
    const int64_t now = engine::Clock::Current().EpochSeconds();
    record["VIP_ITEMS"] = record["VIP_ITEMS"].AsString() + ":" + key + "_" + std::to_string(now);
}

// Compares the whole part before the first "_", so "1gradeMayor_1700000000" matches "1gradeMayor"
// but not "gradeMayor". A piece without "_" counts as a key in full.
bool VIPMarketPage::CheckItemAlreadyBuy(const std::string& checkItemKey) const {
    return std::any_of(vipItems.begin(), vipItems.end(),
                       [&](const std::string& piece) { return !piece.empty() && PieceKey(piece) == checkItemKey; });
}

void VIPMarketPage::GetBetaBonus() {
    if (!GameManager::Instance()) return;
    // Loads first so that the check below works on the current record, even if the tab has not
    // been opened since the last change.
    LoadDefaultData();
    // The gift is recorded once: a second grant keeps the one record and the rank.
    if (!CheckItemAlreadyBuy("2gradeMayor")) AddItemToJSON("2gradeMayor");
    // Runs even if the gift is already recorded; this is harmless to the rank, as raiseRank keeps
    // the higher level, and it saves again.
    SetBoughtItem("2gradeMayor");
    Notice(WithLineBreaks(kVipBetaThanks));
    // A hidden page needs no rebuild now, because OnEnable loads and lists everything when the tab
    // shows.
    if (gameObject->ActiveInHierarchy()) SetItemBtn();
}

// --- Filter ---

void VIPMarketPage::ToggleAvailable() {
    showOnlyAvailable = !showOnlyAvailable;
    SetToggleKnob();
    SetItemBtn();
}

void VIPMarketPage::SetToggleKnob() {
    engine::GameObject* toggle = toggleAvailable.Get();
    if (!toggle) return;
    if (engine::GameObject* knob = toggle->FindChild("knob"))
        engine::RectTransform::Of(knob)->anchoredPosition = {showOnlyAvailable ? kKnobOnSaleX : kKnobShowAllX, 0.0f};
    // The track is lit while every offer is listed, so its colour runs opposite to
    // showOnlyAvailable.
    if (engine::Image* track = toggle->GetComponent<engine::Image>()) track->color = showOnlyAvailable ? kSwitchOff : kSwitchOn;
}

// --- The market's objects ---

VIPMarketPage* VIPMarketPage::Build(engine::GameObject& vipMarketObj, LocalMapUIViewController& hud) {
    engine::GameObject* root = &vipMarketObj;
    // A root that already has an Image keeps it as its background.
    if (!root->GetComponent<engine::Image>()) shellui::StretchPanel(root, "background", kPanelColor);
    auto* page = root->AddComponent<VIPMarketPage>();
    page->localMapUIViewController = &hud;
    page->getItemScript = GetItemScript::Instance();
    // The button callbacks hold this reference and test it, so a click after the page is gone does
    // nothing.
    engine::Ref<VIPMarketPage> self(page);

    shellui::Label(root, "Title", "VIP 상점", 32.0f, kGold, {0.0f, 1.0f}, {240.0f, 48.0f}, {140.0f, -34.0f})->bold = true;
    // The filter switch: its knob sits right while every offer is listed.
    engine::Text* caption = shellui::Label(root, "textToggle", "전체 보기", 22.0f, engine::Colors::white, {1.0f, 1.0f},
                                           {140.0f, 40.0f}, {-190.0f, -34.0f});
    caption->alignment = engine::Text::Anchor::MiddleRight;
    // Starts in the off colour with the knob at the left, which fits showOnlyAvailable being true
    // by default; a change of that default is picked up by SetToggleKnob in OnEnable.
    engine::Button* toggle = shellui::MakeButton(root, "toggleAvailable", "", kSwitchOff, {1.0f, 1.0f}, {84.0f, 40.0f},
                                                 {-66.0f, -34.0f}, [self] {
                                                     if (self) self->ToggleAvailable();
                                                 });
    engine::Image* knob =
        shellui::Panel(toggle->gameObject, "knob", engine::Colors::white, {0.5f, 0.5f}, {34.0f, 34.0f}, {kKnobOnSaleX, 0.0f});
    knob->raycastTarget = false;
    page->toggleAvailable = toggle->gameObject;

    // The list, two offers a row.
    engine::GameObject* view = engine::GameObject::Create("itemList", root);
    engine::RectTransform::Of(view)->SetStretch(20.0f, 16.0f, 20.0f, 70.0f);
    view->AddComponent<engine::ScrollView>();
    engine::GameObject* content = engine::GameObject::Create("Content", view);
    auto* contentRect = engine::RectTransform::Of(content);
    // Anchor and pivot sit at the top middle, so the content grows downwards as SetItemBtn sets
    // its height, and the entries' x and y count from that point.
    contentRect->anchorMin = contentRect->anchorMax = {0.5f, 1.0f};
    contentRect->pivot = {0.5f, 1.0f};
    // The width is 500 * 2 + 24 = 1024, exactly the span of the two columns from -512 to 512. The
    // height stays 0 until the list is built.
    contentRect->sizeDelta = {kEntrySize.x * kColumns + kEntryGap * 2.0f, 0.0f};
    view->GetComponent<engine::ScrollView>()->content = contentRect;
    page->m_content = content;

    // The detail page over the list, the title and the switch left in view.
    engine::GameObject* detail = shellui::StretchPanel(root, "detailPage", kDetailColor, {20.0f, 16.0f, 20.0f, 70.0f})->gameObject;
    page->detailPageObj = detail;
    engine::Image* image = shellui::Panel(detail, "itemImage", engine::Colors::white, {0.0f, 0.5f}, {220.0f, 220.0f}, {180.0f, 30.0f});
    image->raycastTarget = false;
    page->itemImage = image;
    engine::Text* name = shellui::Label(detail, "textName", "", 34.0f, kGold, {0.0f, 1.0f}, {640.0f, 50.0f}, {660.0f, -60.0f});
    name->alignment = engine::Text::Anchor::MiddleLeft;
    name->bold = true;
    page->textName = name;
    engine::Text* desc = shellui::Label(detail, "textDesc", "", 24.0f, engine::Colors::white, {0.0f, 1.0f},
                                        {640.0f, 230.0f}, {660.0f, -215.0f});
    desc->alignment = engine::Text::Anchor::UpperLeft;
    page->textDesc = desc;
    engine::Image* crystal =
        shellui::Panel(detail, "crystalObj", engine::Colors::white, {0.0f, 0.0f}, {40.0f, 40.0f}, {130.0f, 60.0f});
    crystal->SetSprite(kCrystalSprite);
    crystal->raycastTarget = false;
    page->crystalObj = crystal->gameObject;
    engine::Text* price = shellui::Label(detail, "textPrice", "", 32.0f, kCrystalText, {0.0f, 0.0f}, {200.0f, 44.0f},
                                         {260.0f, 60.0f});
    price->alignment = engine::Text::Anchor::MiddleLeft;
    price->bold = true;
    page->textPrice = price;
    // Key and price are read at the click, so this one button serves whichever offer SetItemDetail
    // opened last.
    page->btnBuyItem = shellui::MakeButton(detail, "btnBuyItem", "구매하기", kBuyColor, {1.0f, 0.0f}, {200.0f, 64.0f},
                                           {-130.0f, 62.0f}, [self] {
                                               if (self) self->BtnBuy(self->detailKey, self->detailPrice);
                                           });
    shellui::MakeButton(detail, "BtnDetailBack", "뒤로", kBackColor, {1.0f, 0.0f}, {140.0f, 64.0f}, {-320.0f, 62.0f},
                        [self] {
                            if (self) self->BtnDetailBack();
                        });
    // Hidden after its children are built; SetItemDetail shows it when an entry is clicked.
    detail->SetActive(false);
    return page;
}
