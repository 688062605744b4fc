// The construction page: building lists and prices, the queue list with instant completion, the build
// power gauge, and tile selection's page side.
#include "city/ui/ConstPageController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "city/economy/CityEconomy.h"
#include "city/growth/BuildingUnlockOffers.h"
#include "city/map/BuildingTileScript.h"
#include "city/map/CityTileLists.h"
#include "city/map/ConstructionTileScript.h"
#include "city/map/EmptyTileScript.h"
#include "city/map/GeneralTileScript.h"
#include "city/map/LocalMapLoader.h"
#include "city/map/ModelIcons.h"
#include "city/ui/ConstructionTileSelect.h"
#include "city/ui/LocalMapUIViewController.h"
#include "core/services/SoundController.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/ResearchLevel.h"
#include "core/state/TutorialHook.h"
#include "core/tables/BuildingCatalogue.h"
#include "core/tables/GameText.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Color.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace {

// Falls back to a log warning when there is no PopUpController, so a message is not lost in a
// scene without the pop-up layer.
void Notice(const std::string& text) {
    if (PopUpController::Instance()) PopUpController::Instance()->ShowSinglePop(text);
    else engine::Log::Warning(text);
}

void PlaySound(const char* name) {
    if (SoundController::Instance()) SoundController::Instance()->PlaySFX(name);
}

// Called right after nowMaterial is charged, so the HUD's figures follow the new stock. Does
// nothing without a HUD.
void RefreshCurrencies() {
    if (LocalMapUIViewController::Instance()) LocalMapUIViewController::Instance()->SetCashMaterialCrystal();
}

// The level of the build-time research: the second entry of "RESEARCH".
int BuildTimeResearchLevel() {
    // Without a GameManager the level is 0, the first entry of the table ConstructionSeconds
    // reads.
    GameManager* gm = GameManager::Instance();
    return gm ? ResearchLevelAt(gm->dataJSON["ID"]["RESEARCH"], kBuildTimeResearchPosition) : 0;
}

// Takes degrees on the colour circle (0 red, 60 yellow, 120 green) and scales them to the 0..1 hue
// of ColorFromHSV at full saturation and brightness. A negative hue becomes 0, that is red.
engine::Color HueColor(float hueDegrees) {
    return engine::ColorFromHSV(std::max(hueDegrees, 0.0f) / 360.0f, 1.0f, 1.0f);
}

// Reads a label by its place among the children, so it depends on the order in which the row's
// parts were created. Null when the object, the child or its Text is missing, and callers must
// check for that.
engine::Text* ChildText(engine::GameObject* object, size_t index) {
    engine::GameObject* child = object ? object->Child(index) : nullptr;
    return child ? child->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// Ten seconds per point of build power, times the research level's factor from kReduceAffi. With a
// factor of 0.5 a power of 7 takes 35 seconds. The level is clamped to the table's ends, so a
// level below 0 or past the last entry still reads a valid factor.
int ConstructionSeconds(int buildPower, int researchLevel) {
    const int level = std::clamp(researchLevel, 0, static_cast<int>(kReduceAffi.size()) - 1);
    return RoundHalfEven(kReduceAffi[static_cast<size_t>(level)] * static_cast<float>(buildPower) * 10.0f);
}

// One material per full ten seconds left, and at least 1: 95 seconds cost 9, while anything below
// 20 seconds costs 1. The integer division drops the remainder.
int InstantCompletionPrice(int secondsLeft) { return std::max(1, secondsLeft / 10); }

// The day part appears only from 86400 seconds on: 93784 gives "1.02:03:04" and 3725 gives
// "01:02:05". A negative time is shown as 00:00:00.
std::string QueueTimeText(int seconds) {
    seconds = std::max(seconds, 0);
    const int days = seconds / 86400;
    const int hours = seconds / 3600 % 24;
    const int minutes = seconds / 60 % 60;
    const int rest = seconds % 60;
    if (days > 0) return fmt::format("{}.{:02}:{:02}:{:02}", days, hours, minutes, rest);
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, rest);
}

// Only the controller that claims the instance becomes BuildQueuePage::current, the pointer
// through which the build queue reports to the page. A second one returns before touching either.
void ConstPageController::Awake() {
    if (!ClaimFirst(this)) return;
    BuildQueuePage::current = this;
}

// A controller that did not hold the instance leaves without changing anything, so destroying a
// duplicate does not cut off the real page. The second check keeps a page that has meanwhile taken
// over as current.
void ConstPageController::OnDestroy() {
    if (Instance() != this) return;
    ReleaseInstance(this);
    if (BuildQueuePage::current == this) BuildQueuePage::current = nullptr;
}

// Refreshes the time labels about once a second, and only while the page is open. The labels are
// read anew from the queue's TIME values, so dropping the fraction past one second here delays a
// refresh slightly but adds no error to the times shown.
void ConstPageController::Update() {
    if (!nowViewConstPage) return;
    elaspedTime += engine::Time::deltaTime;
    if (elaspedTime >= 1.0f) {
        elaspedTime = 0.0f;
        ShowRemainBuildTime();
    }
}

// Turns the page object's activation into the controller's opening steps. The controller is
// assigned at the end of BuildPage's page part; until then both callbacks do nothing.
void ConstPageView::OnEnable() {
    if (controller) controller->OnPageShown();
}

void ConstPageView::OnDisable() {
    if (controller) controller->OnPageHidden();
}

// --- Opening and closing ---

void ConstPageController::OnPageShown() {
    // Rebuilds the page from the saved game on each opening: the buildable keys, the build power,
    // the building list, then one entry per queue row. Changes that happened while the page was
    // closed are therefore picked up here.
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    nowViewConstPage = true;
    gm->blockCityScroll = true;
    // Runs before CONSTRUCTABLE is read, so keys it adds to that string are already in
    // buildableList when the buttons are made.
    BuildingUnlockOffers::AddDefaultBuilding();
    buildableList = BuildingUnlockOffers::SplitKeys(gm->dataJSON["ID"]["CONSTRUCTABLE"].AsString());
    // Must restart from zero, because SetSingleBuildQueue below adds the power of each row again;
    // keeping the old sum would count the rows twice.
    buildPowerUsage = 0;
    buildPowerTotal = CityEconomy::Instance()->buildPower;
    if (textTotal) textTotal->SetText(std::to_string(buildPowerTotal));
    // The building buttons compare their material cost with this copy, not with the GameManager's
    // figure directly.
    nowMaterial = gm->nowMaterial;
    if (gauge) gauge->transform.localScale.x = 0.0f;
    // A page reopened during a construction attempt keeps the class and size last chosen.
    // Otherwise it starts at the first class and its first category.
    if (!nowTryConst) ShowPage(0, 0);
    else SetBoxBtn(m_classKey, m_categoryKey);

    // The old entries go before the rows are added again, since SetSingleBuildQueue places a new
    // entry by the current length of queueEntries. The references are checked because an entry may
    // already have been destroyed.
    for (auto& entry : queueEntries)
        if (entry) engine::Destroy(entry.Get());
    queueEntries.clear();
    const size_t rows = gm->buildQueue["BUILDQUEUE"].Count();
    for (size_t i = 0; i < rows; ++i) SetSingleBuildQueue(static_cast<int>(i));
    // Each added row already updates the gauge, but with an empty queue no row does, and this call
    // then sets the text and gauge to zero.
    SetBuildPowerTextAndGauge();
}

// Ends the construction attempt as well, so the next opening starts at the first class unless
// nowTryConst is set again before it.
void ConstPageController::OnPageHidden() {
    nowTryConst = false;
    nowViewConstPage = false;
}

// --- Class, size and the building list ---

void ConstPageController::ShowPage(int classNum, int categoryNum) {
    // Turns tab numbers into catalogue keys by their position in the JSON tree, so the tree's
    // class order must match the order of the tabs made in BuildPage. A class number out of range
    // changes nothing.
    const BuildingCatalogue* build = BuildingCatalogue::Instance();
    if (!build) return;
    const engine::Json tree = build->buildingListJSON["BUILDING"];
    const std::vector<std::string> classes = tree.Keys();
    if (classNum < 0 || classNum >= static_cast<int>(classes.size())) return;
    // The first and last classes, infra and special, are not divided into sizes, so their size
    // tabs are hidden.
    if (boxBtnGroup) boxBtnGroup->SetActive(classNum != 0 && classNum != 4);
    m_classKey = classes[static_cast<size_t>(classNum)];
    const std::vector<std::string> categories = tree[m_classKey].Keys();
    // A category number outside the class's categories gives an empty key instead of reading past
    // the list.
    m_categoryKey = categoryNum >= 0 && categoryNum < static_cast<int>(categories.size())
                        ? categories[static_cast<size_t>(categoryNum)]
                        : std::string();
    if (leftBtnGroup) {
        for (size_t i = 0; i < leftBtnGroup->ChildCount(); ++i)
            if (auto* tab = leftBtnGroup->Child(i)->GetComponent<engine::Image>())
                tab->color = static_cast<int>(i) == classNum ? engine::Color{0.95f, 0.62f, 0.15f, 1.0f}
                                                             : engine::Color{0.2f, 0.28f, 0.42f, 1.0f};
    }
    // A newly opened class has its first size tab lit; TouchBoxBtn moves the highlight from there.
    if (boxBtnGroup) {
        for (size_t i = 0; i < boxBtnGroup->ChildCount(); ++i)
            if (auto* tab = boxBtnGroup->Child(i)->GetComponent<engine::Image>())
                tab->color =
                    i == 0 ? engine::Color{0.95f, 0.62f, 0.15f, 1.0f} : engine::Color{0.2f, 0.28f, 0.42f, 1.0f};
    }
    SetBoxBtn(m_classKey, m_categoryKey);
}

// Changes the size within the current class. The keys must stay in the order of the captions in
// BuildPage: 0 small, 1 medium, 2 large; another number gives an empty key.
void ConstPageController::TouchBoxBtn(int n) {
    static const char* kCategories[] = {"small", "medium", "large"};
    m_categoryKey = n >= 0 && n < 3 ? kCategories[n] : "";
    SetBoxBtn(m_classKey, m_categoryKey);
    if (m_classKey != "infra" && m_classKey != "special" && boxBtnGroup) {
        for (size_t i = 0; i < boxBtnGroup->ChildCount(); ++i)
            if (auto* tab = boxBtnGroup->Child(i)->GetComponent<engine::Image>())
                tab->color = static_cast<int>(i) == n ? engine::Color{0.95f, 0.62f, 0.15f, 1.0f}
                                                      : engine::Color{0.2f, 0.28f, 0.42f, 1.0f};
    }
}

// Rebuilds the building list for one class and size. Buttons are not updated in place: their locks
// and colours are decided when they are made, so a change in build power or stock becomes visible
// only by running this again.
void ConstPageController::SetBoxBtn(const std::string& classKey, const std::string& categoryKey) {
    for (auto& button : buildingButtons)
        if (button) {
            // Hidden first, so an old button cannot be seen or tapped beside its replacement even
            // if the destruction takes effect later.
            button->SetActive(false);
            engine::Destroy(button.Get());
        }
    // Both lists are emptied together because they share an index: entry n of
    // nowCategoryBuildableList is the key of button n.
    buildingButtons.clear();
    nowCategoryBuildableList.clear();
    const BuildingCatalogue* build = BuildingCatalogue::Instance();
    if (!build) return;
    const engine::Json category = build->buildingListJSON["BUILDING"][classKey];
    if (!category.Has(categoryKey)) return;
    buildingJSONArr = category[categoryKey];
    if (!m_boxScrollContent) return;
    for (size_t i = 0; i < buildingJSONArr.Count(); ++i) {
        const engine::Json item = buildingJSONArr[i];
        const std::string key = item["KEY"].AsString();
        // Catalogue entries the player has not unlocked are skipped, so from the first skipped
        // entry on, a button's position is lower than its index in buildingJSONArr.
        if (std::find(buildableList.begin(), buildableList.end(), key) == buildableList.end()) continue;
        // Counts the buttons made so far, which keeps the grid free of gaps where locked-out
        // entries were skipped.
        const int position = static_cast<int>(buildingButtons.size());
        // Three buttons a row, 295 apart across and 160 down. Position 4 is column 1 of row 1, so
        // it lands at x 155 + 295 = 450 and y -80 - 160 = -240.
        engine::Image* face = shellui::Panel(
            m_boxScrollContent.Get(), key, {0.14f, 0.2f, 0.32f, 1.0f}, {0.0f, 1.0f}, {285.0f, 150.0f},
            {155.0f + 295.0f * static_cast<float>(position % 3), -80.0f - 160.0f * static_cast<float>(position / 3)});
        // Added before FillBuildingButton, which looks the Button up on the object to disable it
        // when the building cannot be built.
        auto* button = face->gameObject->AddComponent<engine::Button>();
        button->OnClick().AddListener(this, [this, position] { TouchBuildingBtn(position); });
        FillBuildingButton(face->gameObject, item);
        // While the tutorial runs, a building's button also moves it on.
        TutorialHook::AddTutorialListener(button);
        buildingButtons.emplace_back(face->gameObject);
    }
    // The list is as tall as its rows of three, so its window scrolls over all of them.
    const size_t rows = (buildingButtons.size() + 2) / 3;
    // Rows are rounded up: 7 buttons give (7 + 2) / 3 = 3 rows and a height of 480. An empty list
    // gets height 0.
    engine::RectTransform::Of(m_boxScrollContent.Get())->sizeDelta.y = 160.0f * static_cast<float>(rows);
}

// Adds the button's labels, icon, selection mark and lock, then decides whether it can be pressed.
// The order of creation matters, because the mark is later found by its child index.
void ConstPageController::FillBuildingButton(engine::GameObject* button, const engine::Json& item) {
    const std::string key = item["KEY"].AsString();
    // Pushed once per button and before anything else, so the key's index equals the position
    // SetBoxBtn gave the button.
    nowCategoryBuildableList.push_back(key);
    const std::string desc = WithLineBreaks(item["DESC"].AsString());
    const int power = item["BUILDPOWER"].AsInt();
    const int material = item["MATERIAL"].AsInt();
    const engine::Color white = engine::Colors::white;
    shellui::Label(button, "Name", item["NAME"].AsString(), 26.0f, white, {0.5f, 1.0f}, {270.0f, 34.0f}, {0.0f, -20.0f})
        ->bold = true;
    engine::Image* icon = shellui::Panel(button, "Icon", white, {0.0f, 0.5f}, {60.0f, 60.0f}, {38.0f, 8.0f});
    icon->sprite = ModelIcons::Ensure(key);
    // The icon lies over the button's face; leaving it out of raycasts lets a tap on it reach the
    // button. The mark and the lock below are excluded for the same reason.
    icon->raycastTarget = false;
    // The description fills the band between the name and the figures, four lines at most.
    engine::Text* descText = shellui::Label(button, "Desc", desc, 15.0f, {0.85f, 0.88f, 0.92f, 1.0f}, {0.5f, 0.5f},
                                            {212.0f, 76.0f}, {36.0f, -1.0f});
    descText->alignment = engine::Text::Anchor::MiddleLeft;
    engine::Text* powerText = shellui::Label(button, "BuildPower", "건설력 " + std::to_string(power), 20.0f, white,
                                             {0.25f, 0.0f}, {140.0f, 30.0f}, {0.0f, 20.0f});
    engine::Text* materialText = shellui::Label(button, "Material", "자재 " + std::to_string(material), 20.0f, white,
                                                {0.75f, 0.0f}, {140.0f, 30.0f}, {0.0f, 20.0f});
    // TouchBuildingBtn reaches this mark as child 5, after the name, icon, description, build
    // power and material. A new part must be added after it, or that index changed too.
    engine::Image* mark = shellui::Panel(button, "Selected", {1.0f, 0.8f, 0.2f, 0.35f}, {0.5f, 0.5f}, {285.0f, 150.0f});
    mark->raycastTarget = false;
    mark->gameObject->SetActive(false);
    engine::Image* lock = shellui::Panel(button, "Lock", {0.0f, 0.0f, 0.0f, 0.55f}, {0.5f, 0.5f}, {285.0f, 150.0f});
    lock->raycastTarget = false;
    lock->gameObject->SetActive(false);

    auto* control = button->GetComponent<engine::Button>();
    GameManager* gm = GameManager::Instance();
    BuildQueue* build = BuildQueue::Instance();
    if (key.size() > 4 && build) {
        // An upgrade entry: usable while a finished building of the size below exists.
        int below = 0;
        // Matches the same class letter and a size digit one lower: a key beginning with r2 sums
        // the counters whose keys begin with r1, over all their variations. The length check keeps
        // short counter keys from being read past their end.
        for (const auto& [counterKey, counter] : build->districtInfoDic.Entries())
            if (counterKey.size() >= 2 && counterKey[0] == key[0] && counterKey[1] == key[1] - 1)
                below += counter.buildingCount;
        if (below == 0) {
            lock->gameObject->SetActive(true);
            if (control) control->interactable = false;
        }
    }
    // The power still free is the city's total minus the usage the page has summed up so far.
    const bool powerShort = gm && CityEconomy::Instance()->buildPower - buildPowerUsage < power;
    const bool materialShort = nowMaterial < material;
    // Either shortage alone locks the button, and each colours its own figure red, so with both
    // short the player sees both reasons. Nothing here makes a button pressable again; that takes
    // a rebuilt list.
    if (powerShort || materialShort) {
        if (control) control->interactable = false;
        lock->gameObject->SetActive(true);
        if (powerShort) powerText->color = engine::Colors::red;
        if (materialShort) materialText->color = engine::Colors::red;
    }
}

// Makes a building the current choice and, if enough build power is free, asks before going on to
// the tile selection. With fromControl false there is no list button behind the call: the first
// infra building is taken and the class and size are switched to match.
void ConstPageController::TouchBuildingBtn(int n, bool fromControl) {
    const BuildingCatalogue* build = BuildingCatalogue::Instance();
    const BuildQueue* queue = BuildQueue::Instance();
    GameManager* gm = GameManager::Instance();
    if (!build || !queue || !gm) return;
    engine::Json item;
    if (!fromControl) {
        m_classKey = "infra";
        m_categoryKey = "infra";
        item = build->buildingListJSON["BUILDING"]["infra"]["infra"][0];
    } else {
        const engine::Json list = buildingJSONArr;
        if (list.Count() == 0) return;
        // The first entry stands as the choice unless n names a button and its key is found in the
        // list.
        item = list[0];
        if (n >= 0 && n < static_cast<int>(nowCategoryBuildableList.size())) {
            // Searched by key because n counts only the buttons shown. If the category holds A, B
            // and C and B is not unlocked, button 1 is C, which is entry 2 of the catalogue list.
            for (size_t i = 0; i < list.Count(); ++i)
                if (list[i]["KEY"].AsString() == nowCategoryBuildableList[static_cast<size_t>(n)]) {
                    item = list[i];
                    break;
                }
        }
    }
    selectedBuildingJSON = item;
    // Lights the mark of button n and clears the others, so at most one is lit; an n outside the
    // list clears them all.
    for (size_t i = 0; i < buildingButtons.size(); ++i)
        if (engine::GameObject* button = buildingButtons[i].Get())
            if (engine::GameObject* mark = button->Child(5)) mark->SetActive(static_cast<int>(i) == n);

    // These figures are stored before the power check, so they describe the last building chosen
    // even when the notice below ends the attempt.
    const int power = item["BUILDPOWER"].AsInt();
    m_needTime = ConstructionSeconds(power, BuildTimeResearchLevel());
    m_needMaterial = item["MATERIAL"].AsInt();
    m_buildPower = power;
    // Measured against the build queue's own usedBuildPower, not the page's sum. With 10 in total
    // and 7 in use, a building of 3 passes and one of 4 gets the notice.
    if (CityEconomy::Instance()->buildPower - queue->usedBuildPower < power) {
        Notice(kBuildPowerShortNotice);
        return;
    }
    const std::string key = item["KEY"].AsString();
    // The answer may come after this controller is destroyed, so the callback holds a checked
    // reference, and its own copy of the key, instead of a bare this.
    engine::Ref<ConstPageController> self(this);
    if (PopUpController* popups = PopUpController::Instance()) {
        popups->ShowPopUp("<color=#ffa500ff>" + item["NAME"].AsString() + "</color>\n건설하시겠습니까?",
                          [self, key] {
                              if (self) self->ShowConstructableTile(key);
                          },
                          {});
    } else {
        ShowConstructableTile(key);
    }
}

// --- Queue list and gauge ---

void ConstPageController::SetBuildPowerTextAndGauge() {
    // Shows buildPowerUsage as text and as a bar whose x scale is the used share of the city's
    // build power. Call it after each change of buildPowerUsage, since nothing else redraws it.
    if (textUsage) textUsage->SetText(std::to_string(buildPowerUsage));
    GameManager* gm = GameManager::Instance();
    CityEconomy* economy = CityEconomy::Instance();
    if (!gauge || !gm) return;
    // A city without build power gets an empty bar at once; this also keeps the division below
    // from dividing by zero.
    if (economy->buildPower <= 0) {
        gauge->transform.localScale.x = 0.0f;
        return;
    }
    // Clamped so the bar stays within its background when the usage is higher than the total.
    const float ratio =
        std::clamp(static_cast<float>(buildPowerUsage) / static_cast<float>(economy->buildPower), 0.0f, 1.0f);
    engine::DOScaleX(gauge.Get(), ratio, 1.0f).SetEase(engine::Ease::OutQuint);
    if (auto* image = gauge->GetComponent<engine::Image>()) {
        // The tween runs for a second and may outlive the image, so both of its functions check
        // this reference before using it.
        engine::Ref<engine::Image> target(image);
        engine::DOColor(
            engine::Ref<engine::Object>(image), [target] { return target ? target->color : engine::Color{}; },
            [target](const glm::vec4& c) {
                if (target) target->color = c;
            },
            HueColor((1.0f - ratio) * 100.0f), 1.0f);
    }
}

// Appends an entry for row `order` of the saved queue. Entries go to the end of the list, so rows
// must be added in queue order: the time refresh and the instant completion both take entry i to
// be row i.
void ConstPageController::SetSingleBuildQueue(int order) {
    GameManager* gm = GameManager::Instance();
    const BuildingCatalogue* build = BuildingCatalogue::Instance();
    if (!gm || !m_queueContent) return;
    const engine::Json row = gm->buildQueue["BUILDQUEUE"][order];
    const std::string key = row["KEY"].AsString();
    const BuildingListRecord* record = build ? build->FindBuilding(key) : nullptr;
    const int position = static_cast<int>(queueEntries.size());
    // Entries hang 66 apart from the top of the list: the first at -34, the second at -100.
    // RemoveCompleteBuildingQueue uses the same spacing when it closes a gap.
    engine::Image* entry =
        shellui::Panel(m_queueContent.Get(), "Queue" + std::to_string(position), {0.12f, 0.17f, 0.27f, 1.0f},
                       {0.5f, 1.0f}, {440.0f, 60.0f}, {0.0f, -34.0f - 66.0f * static_cast<float>(position)});
    engine::GameObject* object = entry->gameObject;
    shellui::Label(object, "Name", record ? record->name : "", 22.0f, engine::Colors::white, {0.0f, 0.5f},
                   {150.0f, 50.0f}, {120.0f, 0.0f});
    engine::Image* icon =
        shellui::Panel(object, "Icon", engine::Colors::white, {0.0f, 0.5f}, {44.0f, 44.0f}, {28.0f, 0.0f});
    icon->sprite = ModelIcons::Ensure(key);
    icon->raycastTarget = false;
    // ShowRemainBuildTime finds this label as child 2, so the name and the icon must stay the only
    // parts created before it.
    shellui::Label(object, "Time", QueueTimeText(row["TIME"].AsInt()), 22.0f, {1.0f, 0.85f, 0.3f, 1.0f}, {0.5f, 0.5f},
                   {130.0f, 50.0f}, {40.0f, 0.0f});
    shellui::Label(object, "BuildPower", std::to_string(row["BUILDPOWER"].AsInt()), 22.0f, engine::Colors::white,
                   {0.5f, 0.5f}, {50.0f, 50.0f}, {120.0f, 0.0f});
    // Two empty children take up places 4 and 5, which puts the completion button at place 6.
    engine::GameObject::Create("Spare4", object);
    engine::GameObject::Create("Spare5", object);
    engine::Button* complete = shellui::MakeButton(object, "TouchImmediComplete", "즉시", {0.85f, 0.55f, 0.1f, 1.0f},
                                                   {1.0f, 0.5f}, {70.0f, 48.0f}, {-42.0f, 0.0f}, nullptr);
    engine::Ref<engine::GameObject> entryRef(object);
    // The entry looks up its own index at the moment of the tap. A fixed number would go wrong
    // once a row above is completed: the third entry then stands for the second row.
    complete->OnClick().AddListener(this, [this, entryRef] {
        for (size_t i = 0; i < queueEntries.size(); ++i)
            if (queueEntries[i].Get() == entryRef.Get()) TouchImmediComplete(static_cast<int>(i));
    });
    queueEntries.emplace_back(object);
    FitQueueList();
    // A row whose key has no catalogue record adds nothing to the usage.
    buildPowerUsage += record ? row["BUILDPOWER"].AsInt() : 0;
    SetBuildPowerTextAndGauge();
}

// Stops at the shorter of the two lists, so a moment in which the entries and the saved rows
// differ in number reads past neither.
void ConstPageController::ShowRemainBuildTime() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    for (size_t i = 0; i < queueEntries.size() && i < queue.Count(); ++i)
        if (engine::Text* time = ChildText(queueEntries[i].Get(), 2))
            time->SetText(QueueTimeText(queue[i]["TIME"].AsInt()));
}

// Only asks; checking the stock and charging the price are left to onYes. Without a
// PopUpController the answer counts as yes and onYes runs at once.
void ConstPageController::AskInstantCompletion(int price, std::function<void()> onYes) {
    std::string text =
        "<color=#ffD200ff>" + std::to_string(price) + "</color> 자재를 추가로 투입하여\n즉시 건설하시겠습니까?";
    if (PopUpController::Instance()) PopUpController::Instance()->ShowPopUp(text, std::move(onYes), {});
    else onYes();
}

// Finishes one queue row for material. The row's tile position is remembered with the question,
// because the queue goes on while the pop-up is open and the same index may then hold another
// building.
void ConstPageController::TouchImmediComplete(int order) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const engine::Json row = gm->buildQueue["BUILDQUEUE"][order];
    if (row.IsNull()) return;
    const float x = row["LOCATION_X"].AsFloat();
    const float y = row["LOCATION_Y"].AsFloat();
    const int price = InstantCompletionPrice(row["TIME"].AsInt());
    // Captures plain values only, so the answer works from the managers as they are at that time
    // and does not need this controller to exist.
    AskInstantCompletion(price, [order, x, y, price] {
        GameManager* game = GameManager::Instance();
        BuildQueue* build = BuildQueue::Instance();
        if (!game || !build) return;
        const engine::Json now = game->buildQueue["BUILDQUEUE"][order];
        // If row 0 finishes while the question is open, the next row moves to index 0 with a
        // different tile. The player then gets the notice and pays nothing, instead of completing
        // the wrong building.
        if (now.IsNull() || now["LOCATION_X"].AsFloat() != x || now["LOCATION_Y"].AsFloat() != y) {
            Notice(kAlreadyBuiltNotice);
            return;
        }
        // The stock is checked at the answer, not at the question, as it may have changed in
        // between. The price stays the one the player was shown.
        if (game->nowMaterial < price) {
            Notice(kMaterialShortNotice);
            return;
        }
        PlaySound("buildComplete");
        game->nowMaterial -= price;
        RefreshCurrencies();
        build->ConstructionComplete(x, y);
    });
}

// Sums the price row by row, so the minimum of 1 applies to each: three rows with 5 seconds left
// cost 3, not the 1 their total of 15 seconds would give.
void ConstPageController::TouchImmediCompleteAll() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    if (queue.Count() == 0) return;
    int price = 0;
    for (size_t i = 0; i < queue.Count(); ++i) price += InstantCompletionPrice(queue[i]["TIME"].AsInt());
    AskInstantCompletion(price, [price] {
        GameManager* game = GameManager::Instance();
        BuildQueue* build = BuildQueue::Instance();
        if (!game || !build) return;
        if (game->nowMaterial < price) {
            Notice(kMaterialShortNotice);
            return;
        }
        game->nowMaterial -= price;
        RefreshCurrencies();
        PlaySound("buildComplete");
        // The positions are copied out first because completing a building removes its row from
        // the same queue, which would shift the indices under a loop over the rows.
        std::vector<std::pair<float, float>> positions;
        const engine::Json rows = game->buildQueue["BUILDQUEUE"];
        for (size_t i = 0; i < rows.Count(); ++i)
            positions.emplace_back(rows[i]["LOCATION_X"].AsFloat(), rows[i]["LOCATION_Y"].AsFloat());
        // Runs from the last row to the first. The test comes before the decrement, so three rows
        // are visited as 2, 1, 0 and an empty list is skipped without the unsigned index wrapping
        // round.
        for (size_t i = positions.size(); i-- > 0;)
            build->ConstructionComplete(positions[i].first, positions[i].second);
    });
}

// Gives a finished building's power back in both places that count it: the page's own sum and the
// build queue's usedBuildPower. While the page is closed its sum does not matter, as OnPageShown
// counts it anew.
void ConstPageController::RecoverBuildPower(int power) {
    buildPowerUsage -= power;
    if (BuildQueue::Instance()) BuildQueue::Instance()->RemoveUsedBuildPower(power);
    SetBuildPowerTextAndGauge();
}

// Removes the row from the saved queue whether or not the page is open; the visible entry is
// handled only while it is. Both are removed at the same index, which keeps entry i and row i
// together. An index outside the queue changes nothing.
void ConstPageController::RemoveCompleteBuildingQueue(int order) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    engine::Json queue = gm->buildQueue["BUILDQUEUE"];
    if (order < 0 || static_cast<size_t>(order) >= queue.Count()) return;
    queue.RemoveAt(static_cast<size_t>(order));
    if (nowViewConstPage && static_cast<size_t>(order) < queueEntries.size()) {
        if (engine::GameObject* entry = queueEntries[static_cast<size_t>(order)].Get()) {
            entry->SetActive(false);
            engine::Destroy(entry);
        }
        queueEntries.erase(queueEntries.begin() + order);
        // The entries below the removed one move up, because their places follow from their index:
        // the entry that was at -166 goes to -100.
        for (size_t i = 0; i < queueEntries.size(); ++i)
            if (engine::GameObject* entry = queueEntries[i].Get())
                entry->transform.localPosition.y = 0.0f,
                engine::RectTransform::Of(entry)->anchoredPosition.y = -34.0f - 66.0f * static_cast<float>(i);
        FitQueueList();
    }
}

// The list's height follows the number of entries, 66 each, so four entries make 264 and the
// scroll view can reach the last one. Needed after each addition or removal.
void ConstPageController::FitQueueList() {
    if (m_queueContent)
        engine::RectTransform::Of(m_queueContent.Get())->sizeDelta.y = 66.0f * static_cast<float>(queueEntries.size());
}

// --- What the build queue tells the page ---

void ConstPageController::RowQueued(int order) {
    // Ignored while the page is closed, since OnPageShown creates entries for all queued rows.
    if (nowViewConstPage) SetSingleBuildQueue(order);
}

void ConstPageController::ConstructionStarted(bool isAutomatic) {
    // After a start by the player the list is rebuilt, so the locks are decided again with the
    // page's present usage. Automatic starts leave the list and its selection mark alone.
    if (!isAutomatic) SetBoxBtn(m_classKey, m_categoryKey);
}

void ConstPageController::RowCompleted(int order, int power) {
    // The power comes in as an argument, so giving it back does not depend on the row that the
    // next call deletes.
    RecoverBuildPower(power);
    RemoveCompleteBuildingQueue(order);
}

// --- The page's objects ---

engine::GameObject* ConstPageController::BuildPage(engine::GameObject* uiCanvas) {
    // Creates the page, its lists and the tile selection under the given canvas, keeps references
    // to the parts the other methods fill, and returns the page's root hidden. The methods above
    // expect these references and mostly skip their work while one is empty.
    const engine::Color panel{0.07f, 0.09f, 0.14f, 0.94f};
    const engine::Color tab{0.2f, 0.28f, 0.42f, 1.0f};
    engine::Image* page = shellui::StretchPanel(uiCanvas, "ConstPage", panel, {60.0f, 30.0f, 60.0f, 30.0f});
    engine::GameObject* root = page->gameObject;
    pageObj = root;
    shellui::Label(root, "Title", "건설", 36.0f, {1.0f, 0.82f, 0.2f, 1.0f}, {0.0f, 1.0f}, {160.0f, 50.0f},
                   {100.0f, -34.0f})
        ->bold = true;
    engine::Button* close = shellui::MakeButton(root, "TouchToMain", "닫기", {0.6f, 0.2f, 0.2f, 1.0f}, {1.0f, 1.0f},
                                                {120.0f, 54.0f}, {-72.0f, -36.0f}, nullptr);
    close->OnClick().AddListener(this, [] {
        // Closing goes through the HUD instead of hiding the page directly from here.
        if (LocalMapUIViewController::Instance()) LocalMapUIViewController::Instance()->TouchToMain();
    });

    // Class tabs down the left side.
    engine::GameObject* classes = engine::GameObject::Create("leftBtnGroup", root);
    // The group covers the whole page, so the tabs anchored inside it are placed as if they were
    // direct children of the page, while the group can still be handled as one object.
    engine::RectTransform::Of(classes)->SetStretch();
    leftBtnGroup = classes;
    // The order must match the class order of the catalogue tree, because ShowPage turns the tab's
    // index into a key by position.
    const char* classCaptions[] = {"인프라", "주거", "상업", "공업", "특수"};
    for (int i = 0; i < 5; ++i) {
        engine::Button* button =
            shellui::MakeButton(classes, "TouchCategoryBtn" + std::to_string(i), classCaptions[i], tab, {0.0f, 1.0f},
                                {150.0f, 70.0f}, {100.0f, -110.0f - 82.0f * static_cast<float>(i)}, nullptr);
        button->OnClick().AddListener(this, [this, i] { TouchCategoryBtn(i); });
    }
    // Size tabs over the list.
    engine::GameObject* sizes = engine::GameObject::Create("boxBtnGroup", root);
    engine::RectTransform::Of(sizes)->SetStretch();
    boxBtnGroup = sizes;
    // Small, medium, large, in the same order as the keys in TouchBoxBtn.
    const char* sizeCaptions[] = {"소형", "중형", "대형"};
    for (int i = 0; i < 3; ++i) {
        engine::Button* button =
            shellui::MakeButton(sizes, "TouchBoxBtn" + std::to_string(i), sizeCaptions[i], tab, {0.0f, 1.0f},
                                {140.0f, 50.0f}, {270.0f + 150.0f * static_cast<float>(i), -34.0f}, nullptr);
        button->OnClick().AddListener(this, [this, i] { TouchBoxBtn(i); });
    }
    // The building list, in a window that scrolls it up and down.
    engine::GameObject* listView = engine::GameObject::Create("BuildingScroll", root);
    engine::RectTransform* viewRect = engine::RectTransform::Of(listView);
    // Fixed to the left edge and stretched over the page's height. The height is the page's less
    // 80 and the top lies 70 below the page's top, which leaves a gap of 10 at the bottom.
    viewRect->anchorMin = {0.0f, 0.0f};
    viewRect->anchorMax = {0.0f, 1.0f};
    viewRect->pivot = {0.0f, 1.0f};
    viewRect->sizeDelta = {940.0f, -80.0f};
    viewRect->anchoredPosition = {180.0f, -70.0f};
    engine::GameObject* list = engine::GameObject::Create("BuildingList", listView);
    engine::RectTransform* listRect = engine::RectTransform::Of(list);
    // Hung from its top left corner, so a greater height extends the list downwards. The height
    // stays 0 until SetBoxBtn has counted the rows.
    listRect->anchorMin = listRect->anchorMax = listRect->pivot = {0.0f, 1.0f};
    listRect->sizeDelta = {940.0f, 0.0f};
    listView->AddComponent<engine::ScrollView>()->content = listRect;
    m_boxScrollContent = list;

    // The queue with its build power.
    engine::Image* queueBox =
        shellui::Panel(root, "QueueBox", {0.1f, 0.13f, 0.2f, 1.0f}, {1.0f, 0.5f}, {380.0f, 560.0f}, {-210.0f, -30.0f});
    queueBox->raycastTarget = false;
    shellui::Label(queueBox->gameObject, "Caption", "건설력", 24.0f, engine::Colors::white, {0.0f, 1.0f},
                   {100.0f, 40.0f}, {60.0f, -26.0f});
    textUsage = shellui::Label(queueBox->gameObject, "textUsage", "0", 24.0f, engine::Colors::white, {0.0f, 1.0f},
                               {60.0f, 40.0f}, {150.0f, -26.0f});
    shellui::Label(queueBox->gameObject, "Slash", "/", 24.0f, engine::Colors::white, {0.0f, 1.0f}, {20.0f, 40.0f},
                   {190.0f, -26.0f});
    textTotal = shellui::Label(queueBox->gameObject, "textTotal", "0", 24.0f, engine::Colors::white, {0.0f, 1.0f},
                               {60.0f, 40.0f}, {230.0f, -26.0f});
    shellui::Panel(queueBox->gameObject, "GaugeBack", {0.2f, 0.2f, 0.25f, 1.0f}, {0.0f, 1.0f}, {360.0f, 16.0f},
                   {200.0f, -58.0f})
        ->raycastTarget = false;
    engine::Image* bar = shellui::Panel(queueBox->gameObject, "gauge", engine::Colors::green, {0.0f, 1.0f},
                                        {360.0f, 16.0f}, {20.0f, -58.0f});
    bar->raycastTarget = false;
    // With the pivot on the left edge, scaling x fills the bar from left to right; a centred pivot
    // would let it grow to both sides. Placed at x 20, it starts where the 360 wide background
    // centred at 200 starts.
    engine::RectTransform::Of(bar->gameObject)->pivot = {0.0f, 0.5f};
    bar->gameObject->transform.localScale.x = 0.0f;
    gauge = bar->gameObject;
    engine::GameObject* queueView = engine::GameObject::Create("QueueScroll", queueBox->gameObject);
    engine::RectTransform::Of(queueView)->SetStretch(0.0f, 70.0f, 0.0f, 80.0f);
    engine::GameObject* queue = engine::GameObject::Create("QueueList", queueView);
    engine::RectTransform* queueRect = engine::RectTransform::Of(queue);
    // As wide as its window and hung from the top, so FitQueueList only has to set the height.
    queueRect->anchorMin = {0.0f, 1.0f};
    queueRect->anchorMax = {1.0f, 1.0f};
    queueRect->pivot = {0.5f, 1.0f};
    queueRect->sizeDelta = {0.0f, 0.0f};
    queueView->AddComponent<engine::ScrollView>()->content = queueRect;
    m_queueContent = queue;
    engine::Button* all =
        shellui::MakeButton(queueBox->gameObject, "TouchImmediCompleteAll", "모두 즉시 완료",
                            {0.85f, 0.55f, 0.1f, 1.0f}, {0.5f, 0.0f}, {260.0f, 52.0f}, {0.0f, 36.0f}, nullptr);
    all->OnClick().AddListener(this, [this] { TouchImmediCompleteAll(); });

    root->SetActive(false);
    // Tied to the controller once hidden, so only the HUD's opening runs the page's opening steps.
    root->AddComponent<ConstPageView>()->controller = this;

    // The tile selection: its object, the cancel button and the OK/No box.
    engine::GameObject* selectObject = engine::GameObject::Create("SelectConstructionTile");
    auto* select = selectObject->AddComponent<SelectConstructionTile>();
    // The two know each other: the selection works with this controller, and the controller keeps
    // a reference to the selection in tileSelect.
    select->constPageController = this;
    tileSelect = select;
    engine::Button* cancel = shellui::MakeButton(uiCanvas, "btnCancelConst", "건설 취소", {0.6f, 0.2f, 0.2f, 1.0f},
                                                 {0.5f, 0.0f}, {220.0f, 64.0f}, {0.0f, 150.0f}, nullptr);
    cancel->OnClick().AddListener(this, [this] { ExitConstMode(); });
    btnCancelConst = cancel->gameObject;
    // The same cancel button is handed to both, as the controller and the selection each keep a
    // reference to it.
    select->btnCancelConst = cancel->gameObject;
    engine::Image* box = shellui::Panel(uiCanvas, "boxConstPop", panel, {0.5f, 0.0f}, {420.0f, 130.0f}, {0.0f, 170.0f});
    shellui::Label(box->gameObject, "Text", "여기에 건설할까요?", 26.0f, engine::Colors::white, {0.5f, 1.0f},
                   {400.0f, 44.0f}, {0.0f, -28.0f});
    engine::Button* ok = shellui::MakeButton(box->gameObject, "BoxBtnOK", "확인", {0.2f, 0.55f, 0.3f, 1.0f},
                                             {0.5f, 0.0f}, {160.0f, 56.0f}, {-90.0f, 40.0f}, nullptr);
    // The box's buttons belong to the canvas and not to the selection object, so they check this
    // reference in case the selection is gone when they are pressed.
    engine::Ref<SelectConstructionTile> selectRef(select);
    ok->OnClick().AddListener(this, [selectRef] {
        if (selectRef) selectRef->BoxBtnOK();
    });
    engine::Button* no = shellui::MakeButton(box->gameObject, "BoxBtnNo", "취소", {0.6f, 0.2f, 0.2f, 1.0f},
                                             {0.5f, 0.0f}, {160.0f, 56.0f}, {90.0f, 40.0f}, nullptr);
    no->OnClick().AddListener(this, [selectRef] {
        if (selectRef) selectRef->BoxBtnNo();
    });
    select->boxConstPop = box->gameObject;
    select->btnOKConst = ok->gameObject;
    select->btnNOConst = no->gameObject;
    // The box, the cancel button and the selection object all start inactive, since no tile is
    // being chosen when the page is built. This comes last, after the selection has received its
    // references.
    box->gameObject->SetActive(false);
    cancel->gameObject->SetActive(false);
    selectObject->SetActive(false);
    return root;
}
