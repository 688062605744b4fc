// The city information page: its figures, refreshed at every game hour while shown, and the map overlays.
#include "city/ui/InformationViewer.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "city/economy/CityEconomy.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/map/ModelIcons.h"
#include "city/ui/BuildingInfo.h"
#include "city/ui/LocalMapUIViewController.h"
#include "combat/units/StatCalculator.h"
#include "core/events/EventManager.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/ModelTint.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "items/HeroStats.h"

std::string GroupedNumber(int value) {
    // Widened before the sign is turned, because the lowest int has no positive counterpart in
    // int.
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    const std::string digits = std::to_string(magnitude);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567 gets
        // one before the 2 (six left) and one before the 5 (three left), giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    // The sign is added after the grouping, so it is not counted as a digit: -123 stays "-123" and
    // -1234 becomes "-1,234".
    return value < 0 ? "-" + grouped : grouped;
}

std::string PercentText(float percent) {
    // Rounding comes first and the trimming works on the text, so 99.96 turns into "100.0" and
    // then "100%", while 33.333 gives "33.3%".
    std::string text = fmt::format("{:.1f}", percent);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0) text.resize(text.size() - 2);
    // A tiny negative share such as -0.04 rounds to "-0.0", which the trimming leaves as "-0".
    if (text == "-0") text = "0";
    return text + "%";
}

// Hue share / 360 of the colour wheel.
engine::Color ShareColor(float share) {
    // The share is used as degrees of hue, so a gauge runs from red at 0 through yellow near 60 to
    // a yellowish green at 100. The clamp keeps the hue within one turn.
    return engine::ColorFromHSV(std::clamp(share, 0.0f, 360.0f) / 360.0f, 1.0f, 1.0f);
}

float SupplyShare(int demand, int supply) {
    // A demand of 0 is divided as 1: with no supply the share is 0, and with a supply of 1 or more
    // it is full. A demand of 200 with a supply of 150 gives 75.
    const float share = static_cast<float>(supply) / static_cast<float>(demand == 0 ? 1 : demand);
    return std::clamp(share, 0.0f, 1.0f) * 100.0f;
}

float CurrentShare(int current, int total) {
    // Unlike SupplyShare, nothing out of nothing counts as 0 here whatever the current value is.
    if (total == 0) return 0.0f;
    // The current value is capped at the total before the division, so 120 of 100 shows as 100.
    return static_cast<float>(std::min(current, total)) / static_cast<float>(total) * 100.0f;
}

namespace {

void Write(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

void DrawGauge(engine::GameObject* gauge, float share) {
    if (!gauge) return;
    // The gauge object is one hundredth of its full width, so the share serves directly as its x
    // scale: at a full width of 200 it is 2 wide, and a share of 75 draws 150. The y scale stays
    // at 100, as Gauge set it.
    gauge->transform.localScale = {share, 100.0f, 100.0f};
    if (auto* image = gauge->GetComponent<engine::Image>()) image->color = ShareColor(share);
}

const engine::Color kLit = engine::Colors::white;
// Half transparent black tints the whole picture dark, leaving only its shape.
const engine::Color kDim{0.0f, 0.0f, 0.0f, 0.5f};

}  // namespace

void InformationViewer::OnEnable() {
    // Registered with this object as the owner, which is what lets UnlistenAll remove it later.
    EventManager::Instance().Listen("changeTime", this,
                                    [this](const std::string&, engine::Object*, const EventParam&) { SetAllInfo(); });
    // Filled at once, so the page does not show old figures until the next hour passes.
    SetAllInfo();
}

// A hidden page stops following the hours; OnEnable registers again and catches up.
void InformationViewer::OnDisable() { EventManager::Instance().UnlistenAll(this); }
// The callback holds a plain pointer to this object, so it must be gone before the object is.
void InformationViewer::OnDestroy() { EventManager::Instance().UnlistenAll(this); }

// The one refresh of the page, used by the opening and by each hour. Every figure is read anew
// from the economy and the hero, and no values are kept between calls.
void InformationViewer::SetAllInfo() {
    if (!GameManager::Instance()) return;
    SetDemand();
    SetPeaceSafety();
    SetInformation();
    SetHeroStat();
    SetIcon();
}

// Each target may be null and is then skipped, so a caller can leave out a cell or the gauge. A
// demand of 1200 against a supply of 900 writes "1,200", "900" and a red "-300", with the gauge at
// 75.
void InformationViewer::ChangeValueAndGauge(engine::Text* textDemand, int demand, engine::Text* textSupply, int supply,
                                            engine::Text* textDiff, engine::GameObject* gauge) {
    if (textDemand) textDemand->SetText(GroupedNumber(demand));
    if (textSupply) textSupply->SetText(GroupedNumber(supply));
    if (textDiff) {
        const int diff = supply - demand;
        textDiff->SetText(GroupedNumber(diff));
        // White is set again as well as red, because the same text object is reused at each
        // refresh and would otherwise stay red after the shortage ends.
        textDiff->color = diff < 0 ? engine::Colors::red : engine::Colors::white;
    }
    DrawGauge(gauge, SupplyShare(demand, supply));
}

void InformationViewer::ChangeValueAndGaugePercentage(int current, int total, engine::Text* text,
                                                      engine::GameObject* gauge) {
    // Text and gauge share one value, so the number and the bar cannot disagree.
    const float share = CurrentShare(current, total);
    if (text) text->SetText(PercentText(share));
    DrawGauge(gauge, share);
}

void InformationViewer::SetIconColor(engine::Image* icon, const engine::Color& color) {
    if (icon) icon->color = color;
}

void InformationViewer::SetDemand() {
    const CityEconomy* economy = CityEconomy::Instance();
    ChangeValueAndGauge(elecDemand.Get(), economy->electricDemand, elecSupply.Get(), economy->electricSupply,
                        elecDiff.Get(), elecGauge.Get());
    ChangeValueAndGauge(waterDemand.Get(), economy->waterDemand, waterSupply.Get(), economy->waterSupply,
                        waterDiff.Get(), waterGauge.Get());
    ChangeValueAndGauge(jobDemand.Get(), economy->jobDemand, jobSupply.Get(), economy->jobSupply, jobDiff.Get(),
                        jobGauge.Get());
    // These calls take the current value first and the total second, so supply comes before
    // demand, the reverse of the calls above. Swapping them would show a full gauge for a
    // shortage.
    ChangeValueAndGaugePercentage(economy->peaceSupply, economy->peaceDemand, peaceDiff.Get(), peaceGauge.Get());
    ChangeValueAndGaugePercentage(economy->safetySupply, economy->safetyDemand, safetyDiff.Get(), safetyGauge.Get());
    ChangeValueAndGaugePercentage(economy->satisfactionFinal, economy->satisfactionAll, satisDiff.Get(),
                                  satisGauge.Get());
    // Rounded up to whole people: a rate of 0.02 on 1230 people is 24.6 and shows 25. A shrinking
    // city rounds towards zero, so -24.6 shows -24.
    const float growth = std::ceil(economy->populGrowthRate * static_cast<float>(economy->cityPopulation));
    Write(growthRate, fmt::format("{}", static_cast<long long>(growth)));
}

// Writes nothing to the page itself; it only sends "checkEvent" with "safety" to whoever listens,
// at each refresh.
void InformationViewer::SetPeaceSafety() { EventManager::Instance().Broadcast("checkEvent", std::string("safety")); }

void InformationViewer::SetInformation() {
    const CityEconomy* economy = CityEconomy::Instance();
    // Writes one row of three cells. The loss is derived, not stored: a total of 500 with 420
    // current shows 80, and a current value above the total shows a negative loss.
    auto row = [](const engine::Ref<engine::Text>& total, const engine::Ref<engine::Text>& loss,
                  const engine::Ref<engine::Text>& current, int totalValue, int currentValue) {
        Write(total, GroupedNumber(totalValue));
        Write(loss, GroupedNumber(totalValue - currentValue));
        Write(current, GroupedNumber(currentValue));
    };
    row(textPopulTotal, textPopulLoss, textPopulCurrent, economy->cityPopulation, economy->currentCityPopulation);
    row(textCashIncomeTotal, textCashIncomeLoss, textCashIncomeCurrent, economy->totalDailyIncome,
        economy->dailyIncome);
    row(textMatIncomeTotal, textMatIncomeLoss, textMatIncomeCurrent, economy->totalDailyMatIncome,
        economy->dailyMatIncome);
    row(textCrystalIncomeTotal, textCrystalIncomeLoss, textCrystalIncomeCurrent, economy->totalDailyCryIncome,
        economy->dailyCrystalIncome);
    row(textBPTotal, textBPLoss, textBPCurrent, economy->totalBuildPower, economy->buildPower);
}

void InformationViewer::SetHeroStat() {
    HeroStats* hero = HeroStats::Instance();
    // Run before the cells are written, so that the figures read below include its results.
    if (StatCalculator* stats = StatCalculator::Instance()) stats->CalcFinalStat();
    // The order of this list does not matter: the index beside each key picks the row. Build
    // captions the rows by position, so its captions have to follow the values of these indices.
    const std::array<std::pair<const char*, int>, 5> rows{
        {{"POW", pow}, {"DEX", dex}, {"HP", hp}, {"DEF", def}, {"CON", con}}};
    for (const auto& [key, index] : rows) {
        // The text arrays hold five rows, so an index outside them is passed over rather than
        // written.
        if (index < 0 || index >= 5) continue;
        const size_t i = static_cast<size_t>(index);
        // A stat the hero does not have leaves its row as it was.
        if (!hero->characterStat.ContainsKey(key)) continue;
        // The building part is shown as a whole number with halves going to the even neighbour, so
        // 2.5 shows 2 and 3.5 shows 4. The other two columns keep up to seven significant digits
        // without trailing zeros, such as "12.5".
        Write(statBuildingText[i], std::to_string(RoundHalfEven(hero->characterStat.Get(key))));
        Write(statEquipText[i], fmt::format("{:.7g}", hero->calcedStat.Get(key)));
        Write(statTotalText[i], fmt::format("{:.7g}", hero->finalStat.Get(key)));
    }
    Write(fame, std::to_string(hero->heroPower));
}

void InformationViewer::SetIcon() {
    const CityEconomy* economy = CityEconomy::Instance();
    // The job demand is raised by a tenth before it is compared. With a demand of 100 the limit is
    // about 110: a supply of 105 lights the homes' icon although it covers the demand, and a
    // supply of 120 lights the job icons of shops and industry instead.
    const float jobs = static_cast<float>(economy->jobDemand) * 1.1f;
    const float jobSupply = static_cast<float>(economy->jobSupply);
    SetIconColor(iconResi.Get(), jobs > jobSupply ? kLit : kDim);
    // The order is jobs, water, electricity, the same as the needs in Build; the two must change
    // together. Both job tests are strict, so a supply exactly at the limit leaves the job icons
    // of all districts dim.
    const bool lit[3] = {jobs < jobSupply, economy->waterSupply < economy->waterDemand,
                         economy->electricSupply < economy->electricDemand};
    for (size_t i = 0; i < 3; ++i) {
        // Shops and industry share the same three conditions, as the figures are those of the
        // whole city and not of a district.
        SetIconColor(iconComm[i].Get(), lit[i] ? kLit : kDim);
        SetIconColor(iconIndu[i].Get(), lit[i] ? kLit : kDim);
    }
}

// --- Map overlays ---

void InformationViewer::TouchMap(const std::string& type) {
    // Without a HUD the map is still tinted; only the blur and the building panel are left out.
    LocalMapUIViewController* hud = lmuivc.Get();
    if (hud) {
        hud->DisableBlur();
        if (engine::GameObject* info = hud->buildingInfo.Get()) {
            // The mode is set before the panel is activated, so it is already there when the panel
            // opens.
            if (auto* mode = info->GetComponent<BuildingInfo>()) mode->mapMode = type;
            info->SetActive(true);
        }
    }
    // Hiding the page also ends its hourly refresh through OnDisable.
    gameObject->SetActive(false);
    ShowMap(type);
}

// The satisfaction of a tile, picked by the first letter of its type: 'r', 'c' and 'i' each have
// their own figure. A null tile, one without both scripts, or one of another type gives 99.
int InformationViewer::ProperRate(engine::GameObject* tile) {
    const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
    const auto* building = tile ? tile->GetComponent<BuildingTileScript>() : nullptr;
    // The test for an empty type must come before the switch, which reads the first letter.
    if (!gts || !building || gts->tileType.empty()) return 99;
    switch (gts->tileType[0]) {
        case 'r': return gts->rSatis;
        case 'c': return gts->cSatis;
        case 'i': return gts->iSatis;
        default: return 99;
    }
}

void InformationViewer::ShowMap(const std::string& type) {
    const LocalMapLoader* loader = LocalMapLoader::Instance();
    if (!loader) return;
    loader->ForEachTile([&](engine::GameObject* tile) {
        const auto* building = tile ? tile->GetComponent<BuildingTileScript>() : nullptr;
        const auto* gts = tile ? tile->GetComponent<GeneralTileScript>() : nullptr;
        if (!building || !gts) return;
        // Peace is the fallback: a type other than "satis" or "exp" shows the peace map.
        int value = gts->buildingPeace;
        if (type == "satis") value = ProperRate(tile);
        else if (type == "exp") value = building->CalcExpRatio();
        ModelTint::TintTile(tile, value, true);
        // The model is the first child of the tile's first child. A tile without that pair, or
        // whose model has no box collider, is tinted all the same.
        engine::GameObject* holder = tile->Child(0);
        engine::GameObject* model = holder ? holder->Child(0) : nullptr;
        if (auto* box = model ? model->GetComponent<engine::BoxCollider>() : nullptr) box->SetEnabled(true);
    });
}

// --- The page's objects ---

namespace {

const engine::Color kPageColor{0.05f, 0.06f, 0.11f, 0.94f};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};

// One figure cell, placed by its centre from the page's top left, so y runs negative downwards. At
// the default width of 110 the columns at 190, 300 and 410 touch without overlapping.
engine::Text* Cell(engine::GameObject* parent, const std::string& name, float x, float y, float width = 110.0f,
                   engine::Color color = engine::Colors::white) {
    engine::Text* text = shellui::Label(parent, name, "", 20.0f, color, {0.0f, 1.0f}, {width, 30.0f}, {x, y});
    // Right aligned, so the digits of a column line up.
    text->alignment = engine::Text::Anchor::MiddleRight;
    return text;
}

// Captions align left while the cells align right, so a caption's x is still the centre of its box
// and not where the text begins.
engine::Text* Caption(engine::GameObject* parent, const std::string& text, float x, float y, float width = 140.0f) {
    engine::Text* label = shellui::Label(parent, "Caption", text, 20.0f, kGold, {0.0f, 1.0f}, {width, 30.0f}, {x, y});
    label->alignment = engine::Text::Anchor::MiddleLeft;
    return label;
}

// A gauge full at an x scale of 100: one hundredth of `width` wide, growing from its left end.
engine::GameObject* Gauge(engine::GameObject* parent, const std::string& name, float x, float y, float width) {
    engine::Image* gauge =
        shellui::Panel(parent, name, engine::Colors::white, {0.0f, 1.0f}, {width / 100.0f, 0.2f}, {x, y});
    gauge->raycastTarget = false;
    // With the pivot on the left edge, scaling in x moves only the right end.
    engine::RectTransform::Of(gauge->gameObject)->pivot = {0.0f, 0.5f};
    // Starts empty until the first refresh draws it; 0.2 high times 100 gives a bar 20 high.
    gauge->gameObject->transform.localScale = {0.0f, 100.0f, 100.0f};
    return gauge->gameObject;
}

// The picture of the model of building `key`, `size` square, centred on (x, y) from the top left.
engine::Image* ModelIcon(engine::GameObject* parent, const std::string& name, const std::string& key, float x, float y,
                         float size, engine::Color tint) {
    engine::Image* icon = shellui::Panel(parent, name, tint, {0.0f, 1.0f}, {size, size}, {x, y});
    // The picture is requested by the building's key, so a district or need changes its icon by
    // changing the key alone.
    icon->sprite = ModelIcons::Ensure(key);
    icon->raycastTarget = false;
    return icon;
}

// A need of a district: the model of the building that meets it, lit or dim, with its name beside it
// in white on the page (whatever the icon's state, so it always reads).
engine::Image* NeedIcon(engine::GameObject* parent, const std::string& name, const std::string& caption,
                        const std::string& key, float x, float y) {
    // A chip behind the icon, so a dim icon still shows as a shadow on the dark page.
    shellui::Panel(parent, name + "Chip", {0.24f, 0.27f, 0.34f, 1.0f}, {0.0f, 1.0f}, {44.0f, 44.0f}, {x, y})
        ->raycastTarget = false;
    // Starts dim, and SetIcon decides at each refresh whether it is lit.
    engine::Image* icon = ModelIcon(parent, name, key, x, y, 40.0f, kDim);
    // The 70 wide label is centred 64 to the right, so it begins 29 from the icon's centre, 7 past
    // the edge of the 44 wide chip.
    engine::Text* label = shellui::Label(parent, name + "Caption", caption, 18.0f, engine::Colors::white, {0.0f, 1.0f},
                                         {70.0f, 30.0f}, {x + 64.0f, y});
    label->alignment = engine::Text::Anchor::MiddleLeft;
    return icon;
}

}  // namespace

InformationViewer* InformationViewer::Build(LocalMapUIViewController& hud) {
    engine::Image* pageImage =
        shellui::StretchPanel(hud.gameObject, "InformationPage", kPageColor, {60.0f, 40.0f, 60.0f, 90.0f});
    engine::GameObject* page = pageImage->gameObject;
    // Hidden before the component is added, so OnEnable cannot run while the cells below do not
    // exist yet.
    page->SetActive(false);
    auto* viewer = page->AddComponent<InformationViewer>();
    viewer->lmuivc = &hud;
    shellui::Label(page, "Title", "도시 정보", 32.0f, kGold, {0.5f, 1.0f}, {300.0f, 50.0f}, {0.0f, -30.0f})->bold =
        true;

    // Supply and demand, then the three percentages.
    Caption(page, "수요", 190.0f, -80.0f, 110.0f);
    Caption(page, "공급", 300.0f, -80.0f, 110.0f);
    Caption(page, "차이", 410.0f, -80.0f, 110.0f);
    // Each row points at the viewer's own fields, so the loop below can both create the cells and
    // store them where the refresh finds them.
    struct SupplyRow {
        const char* caption;
        engine::Ref<engine::Text>*demand, *supply, *diff;
        engine::Ref<engine::GameObject>* gauge;
        const char* gaugeName;
    };
    const SupplyRow supplies[] = {
        {"전기", &viewer->elecDemand, &viewer->elecSupply, &viewer->elecDiff, &viewer->elecGauge, "elecGauge"},
        {"수도", &viewer->waterDemand, &viewer->waterSupply, &viewer->waterDiff, &viewer->waterGauge, "waterGauge"},
        {"일자리", &viewer->jobDemand, &viewer->jobSupply, &viewer->jobDiff, &viewer->jobGauge, "jobGauge"},
    };
    float y = -116.0f;
    for (const SupplyRow& row : supplies) {
        Caption(page, row.caption, 100.0f, y, 100.0f);
        *row.demand = Cell(page, std::string(row.gaugeName) + "Demand", 190.0f, y);
        *row.supply = Cell(page, std::string(row.gaugeName) + "Supply", 300.0f, y);
        *row.diff = Cell(page, std::string(row.gaugeName) + "Diff", 410.0f, y);
        *row.gauge = Gauge(page, row.gaugeName, 480.0f, y, 200.0f);
        // The y carries on into the next two blocks: supplies at -116, -152 and -188, percentages
        // at -224, -260 and -296, and the growth at -332.
        y -= 36.0f;
    }
    struct ShareRow {
        const char* caption;
        engine::Ref<engine::Text>* text;
        engine::Ref<engine::GameObject>* gauge;
        const char* name;
    };
    const ShareRow shares[] = {
        {"치안", &viewer->peaceDiff, &viewer->peaceGauge, "peace"},
        {"안전", &viewer->safetyDiff, &viewer->safetyGauge, "safety"},
        {"만족도", &viewer->satisDiff, &viewer->satisGauge, "satis"},
    };
    for (const ShareRow& row : shares) {
        // The percentages use the difference column and leave demand and supply empty, as
        // ChangeValueAndGaugePercentage writes a single text.
        Caption(page, row.caption, 100.0f, y, 100.0f);
        *row.text = Cell(page, std::string(row.name) + "Diff", 410.0f, y);
        *row.gauge = Gauge(page, std::string(row.name) + "Gauge", 480.0f, y, 200.0f);
        y -= 36.0f;
    }
    Caption(page, "시간당 인구 증가", 150.0f, y, 200.0f);
    viewer->growthRate = Cell(page, "growthRate", 410.0f, y);

    // Totals, losses and current values.
    Caption(page, "최대", 900.0f, -80.0f, 110.0f);
    Caption(page, "손실", 1010.0f, -80.0f, 110.0f);
    Caption(page, "현재", 1120.0f, -80.0f, 110.0f);
    struct TotalRow {
        const char* caption;
        const char* name;
        engine::Ref<engine::Text>*total, *loss, *current;
    };
    const TotalRow totals[] = {
        {"인구", "Popul", &viewer->textPopulTotal, &viewer->textPopulLoss, &viewer->textPopulCurrent},
        {"골드", "CashIncome", &viewer->textCashIncomeTotal, &viewer->textCashIncomeLoss,
         &viewer->textCashIncomeCurrent},
        {"자재", "MatIncome", &viewer->textMatIncomeTotal, &viewer->textMatIncomeLoss, &viewer->textMatIncomeCurrent},
        {"크리스탈", "CrystalIncome", &viewer->textCrystalIncomeTotal, &viewer->textCrystalIncomeLoss,
         &viewer->textCrystalIncomeCurrent},
        {"건설력", "BP", &viewer->textBPTotal, &viewer->textBPLoss, &viewer->textBPCurrent},
    };
    // Back to the top for the right half of the page, whose five rows end at -260.
    y = -116.0f;
    for (const TotalRow& row : totals) {
        Caption(page, row.caption, 780.0f, y, 120.0f);
        const std::string name = row.name;
        *row.total = Cell(page, "text" + name + "Total", 900.0f, y);
        *row.loss = Cell(page, "text" + name + "Loss", 1010.0f, y);
        *row.current = Cell(page, "text" + name + "Current", 1120.0f, y);
        y -= 36.0f;
    }

    // The hero's stats by row: buildings, equipment, total.
    const char* statCaptions[5] = {"힘", "체력", "민첩", "방어", "정신"};
    // A little extra room, which puts the headings at -306 and the first stat row at -338.
    y -= 10.0f;
    Caption(page, "건물", 900.0f, y, 110.0f);
    Caption(page, "장비", 1010.0f, y, 110.0f);
    Caption(page, "합계", 1120.0f, y, 110.0f);
    for (size_t i = 0; i < 5; ++i) {
        y -= 32.0f;
        Caption(page, statCaptions[i], 780.0f, y, 120.0f);
        viewer->statBuildingText[i] = Cell(page, "statBuildingText" + std::to_string(i), 900.0f, y);
        viewer->statEquipText[i] = Cell(page, "statEquipText" + std::to_string(i), 1010.0f, y);
        viewer->statTotalText[i] = Cell(page, "statTotalText" + std::to_string(i), 1120.0f, y);
    }
    y -= 32.0f;
    Caption(page, "영웅 전투력", 780.0f, y, 120.0f);
    // This cell shows the hero's power in the total column, one row below the five stats.
    viewer->fame = Cell(page, "fame", 1120.0f, y);

    // Districts that lack jobs, water or electricity: each district by the model of its small building,
    // each need by the model of a building that meets it (shops and offices, the water and power plants).
    const char* needs[3] = {"일자리", "수도", "전기"};
    const char* needKeys[3] = {"c2_2", "s1_0", "p1_0"};
    struct District {
        const char* caption;
        const char* key;
        const char* name;
    };
    const District districts[3] = {{"주거", "r1_0", "Resi"}, {"상업", "c1_0", "Comm"}, {"공업", "i1_0", "Indu"}};
    // A fixed start rather than the running y, which by now belongs to the right half. It lies
    // below the growth row at -332 and gives the districts -384, -434 and -484.
    float iconY = -384.0f;
    for (size_t d = 0; d < 3; ++d, iconY -= 50.0f) {
        ModelIcon(page, std::string("district") + districts[d].name, districts[d].key, 95.0f, iconY, 40.0f,
                  engine::Colors::white);
        Caption(page, districts[d].caption, 150.0f, iconY, 60.0f);
        // Homes have the job need only, so they get one icon without a number in its name; the
        // other two districts get three, numbered from 0.
        const size_t count = d == 0 ? 1 : 3;
        for (size_t i = 0; i < count; ++i) {
            engine::Image* icon = NeedIcon(page, std::string("icon") + districts[d].name + (d == 0 ? "" : std::to_string(i)),
                                           needs[i], needKeys[i], 230.0f + 122.0f * static_cast<float>(i), iconY);
            // Stored by district, because SetIcon treats the single icon of the homes apart from
            // the two arrays.
            if (d == 0) viewer->iconResi = icon;
            else if (d == 1) viewer->iconComm[i] = icon;
            else viewer->iconIndu[i] = icon;
        }
    }

    // The map overlays and the way back.
    engine::Ref<InformationViewer> ref(viewer);
    // The buttons differ only in name, caption and the method they call, so the method is kept as
    // a member pointer.
    struct MapButton {
        const char* name;
        const char* caption;
        void (InformationViewer::*touch)();
    };
    const MapButton maps[] = {{"TouchPeaceMap", "치안 지도", &InformationViewer::TouchPeaceMap},
                              {"TouchSatisMap", "만족도 지도", &InformationViewer::TouchSatisMap},
                              {"TouchExpMap", "경험치 지도", &InformationViewer::TouchExpMap}};
    // Buttons 180 wide at steps of 200 stand at -380, -180 and 20 from the middle, leaving the
    // right end at 380 to the closing button.
    float x = -380.0f;
    for (const MapButton& map : maps) {
        shellui::MakeButton(page, map.name, map.caption, {0.16f, 0.36f, 0.62f, 1.0f}, {0.5f, 0.0f}, {180.0f, 56.0f},
                            {x, 48.0f}, [ref, touch = map.touch] {
                                // The press goes through a reference that is checked first, so it
                                // does nothing once the viewer is gone.
                                if (InformationViewer* v = ref.Get()) (v->*touch)();
                            });
        x += 200.0f;
    }
    engine::Ref<LocalMapUIViewController> hudRef(&hud);
    shellui::MakeButton(page, "TouchToMain", "닫기", {0.3f, 0.3f, 0.36f, 1.0f}, {0.5f, 0.0f}, {180.0f, 56.0f},
                        {380.0f, 48.0f}, [hudRef] {
                            if (hudRef) hudRef->TouchToMain();
                        });
    // The HUD receives the page object, still hidden; showing it starts the first refresh.
    hud.informationObj = page;
    return viewer;
}
