// The research page: its ten lines from the research table, the start of one research, the clock's
// countdown shown on the page and the effects each line takes when its research completes.
#include "city/ui/ResearchPage.h"

#include <algorithm>

#include <fmt/format.h>

#include "city/economy/CityEconomy.h"
#include "city/growth/BuildingUnlockOffers.h"
#include "city/ui/ConstPageController.h"
#include "city/ui/LocalMapUIViewController.h"
#include "combat/units/HPRecover.h"
#include "core/clock/TimeController.h"
#include "core/events/EventManager.h"
#include "core/save/SaveDataController.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/NewsQueue.h"
#include "core/tables/BuildingCatalogue.h"
#include "core/tables/GameText.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {

// Runs one research at a time out of ten lines, with its state in the save record and its texts
// and prices from a table. SetBtnText rebuilds names, prices and button states from both; TouchBtn
// remembers the chosen line and asks, and Research charges the points and records the running line
// and its time. The countdown arrives as events, and ResearchComplete raises the level, applies
// the effect and clears the running keys. Button n belongs to table row n + 1 and to record key n
// + 1.
constexpr const char* kHighlight = "<color=#ffD200ff>";
// Unlock lines by button: residential, commercial, industrial.
constexpr int kResiButton = 2;
// The three unlock buttons must stay consecutive and in this order: CheckRemainUnlockBuilding
// counts up from kResiButton, and ResearchComplete subtracts it to find the building type.
constexpr int kCommButton = 3;
constexpr int kInduButton = 4;
constexpr int kPopulationButton = 5;
constexpr int kRecoveryButton = 7;
constexpr int kCrystalButton = 9;

// Callers write through the returned value, so it has to refer to the save data itself.
// GameManager must exist, as neither helper checks for it.
engine::Json Record() { return GameManager::Instance()->dataJSON["ID"]; }
engine::Json ResearchRecord() { return Record()["RESEARCH"]; }

// A cell of the research table; "" outside it.
std::string Cell(int row, int column) {
    // As used on this page, column 1 holds the name, 2 the description, 3 the maximum level and 4
    // onward the prices. Rows may differ in length, so each column is checked against its own row.
    const auto& rows = GameManager::Instance()->researchData;
    if (row < 0 || row >= static_cast<int>(rows.size())) return {};
    if (column < 0 || column >= static_cast<int>(rows[row].size())) return {};
    return rows[row][column];
}
int IntCell(int row, int column) { return BuildingCatalogue::CSVDataToInt(Cell(row, column)); }

// Requires the first five cells, up to the first price. A later price may still be missing, in
// which case Cell returns an empty text for it.
bool LineInTable(int line) {
    const auto& rows = GameManager::Instance()->researchData;
    return line < static_cast<int>(rows.size()) && rows[line].size() > 4;
}

// Build gives each line button its name, description and price as children 1, 2 and 3. A missing
// button or child yields null, so callers test the result.
engine::Text* ChildText(engine::GameObject* button, size_t child) {
    engine::GameObject* label = button ? button->Child(child) : nullptr;
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

// The ten level keys first and in order, then the run keys: readers address the levels by position, so
// a record saved in another order (or with keys missing) is put back in shape, keeping its values.
void NormalizeResearchRecord() {
    engine::Json research = ResearchRecord();
    const std::vector<std::string> keys = research.Keys();
    // The ten levels and the three run keys make thirteen; a shorter record is rebuilt, and so is
    // one whose first ten keys are not "1" to "10" in order.
    bool inShape = research.IsObject() && keys.size() >= kResearchLineCount + 3;
    for (int i = 0; inShape && i < kResearchLineCount; ++i) inShape = keys[i] == std::to_string(i + 1);
    if (inShape) return;
    engine::Log::Warning("연구 기록의 순서가 맞지 않아 다시 정리합니다");
    engine::Json fixed = engine::Json::Object();
    for (int i = 1; i <= kResearchLineCount; ++i) fixed[std::to_string(i)] = research[std::to_string(i)].AsInt();
    // A run key that is absent becomes null, which the rest of the page reads as no research
    // running.
    for (const char* key : {"NOW_RESEARCH", "NOW_RESEARCH_NAME", "REMAIN_TIME"})
        fixed[key] = research.Has(key) ? research[key] : engine::Json::Null();
    // Keys unknown to this page follow at the end, so the rebuild does not lose them.
    for (const std::string& key : keys)
        if (!fixed.Has(key)) fixed[key] = research[key];
    research = fixed;
}

}  // namespace

std::string ToRoman(int number) {
    if (number < 0 || number >= 4000) {
        engine::Log::Error("insert value betwheen 1 and 3999");
        return {};
    }
    // The values must descend and include the subtractive pairs, since the loop takes the largest
    // that still fits: 14 takes X, leaving 4, then IV, giving "XIV". Zero takes none and gives an
    // empty text.
    static const std::pair<int, const char*> numerals[] = {
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string text;
    for (const auto& [value, numeral] : numerals)
        while (number >= value) {
            text += numeral;
            number -= value;
        }
    return text;
}

std::string ResearchTimeText(int seconds) { return QueueTimeText(seconds); }

// --- Lifecycle ---

void ResearchPage::Awake() { ClaimFirst(this); }

void ResearchPage::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
    ReleaseInstance(this);
}

void ResearchPage::Start() {
    if (!GameManager::Instance()) return;
    // Ten lines need eleven rows, because row 0 is not a research line. A short table is only
    // logged here; SetBtnText disables the lines it lacks.
    if (GameManager::Instance()->researchData.size() <= kResearchLineCount)
        engine::Log::Error(fmt::format("연구 표(dataCSV/researchList)에 연구 {}줄이 없습니다", kResearchLineCount));
    // The order matters from here: the record is put in shape before it is read, and the building
    // offers are filled before SetBtnText shows them or a finished research draws from them.
    NormalizeResearchRecord();
    if (BuildingUnlockOffers::Instance()) BuildingUnlockOffers::Instance()->SetUnlockableBuilding();
    SetBtnText();
    CheckResearchComplete();
    SetResearchPointUI();
    // Listening starts last, so no event reaches the page before its record and labels are ready.
    started = true;
    Listen();
}

void ResearchPage::OnEnable() {
    // The first enable comes before Start, which registers the listeners itself; this serves later
    // enables, after OnDisable has removed them.
    if (started) Listen();
}

void ResearchPage::OnDisable() { EventManager::Instance().UnlistenAll(this); }

void ResearchPage::Listen() {
    // One handler serves three events. The time event only rewrites the label; the remaining
    // seconds in the record are not changed here.
    auto received = [this](const std::string& eventId, engine::Object*, const EventParam& param) {
        if (eventId == "changeDay") SetResearchPointUI();
        else if (eventId == "researchComplete") ResearchComplete();
        else if (eventId == "changeResearchTime") ChangeTime(EventParamInt(param));
    };
    for (const char* eventId : {"changeDay", "researchComplete", "changeResearchTime"})
        EventManager::Instance().Listen(eventId, this, received);
}

// --- Buttons ---

void ResearchPage::SetButtonState(int order, bool interactable) {
    engine::GameObject* button = btnObjectArr[order].Get();
    if (!button) return;
    if (auto* control = button->GetComponent<engine::Button>()) control->interactable = interactable;
    if (auto* group = button->GetComponent<engine::CanvasGroup>()) group->alpha = interactable ? 1.0f : 0.8f;
}

// Rebuilds the ten lines from the table, the levels, the points and whether a research is running.
// It also fills price and m_researchName, which TouchBtn and Research read afterwards, so it has
// to run before either uses them.
void ResearchPage::SetBtnText() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    engine::Json research = ResearchRecord();
    const bool running = !research["NOW_RESEARCH"].IsNull();
    // Cleared first, so a line missing from the table keeps an empty name and a price of 0, not
    // values from an earlier call.
    price = {};
    m_researchName = {};
    for (int line = 1; line <= kResearchLineCount; ++line) {
        const int order = line - 1;
        const std::string key = std::to_string(line);
        engine::GameObject* button = btnObjectArr[order].Get();
        if (!LineInTable(line)) {
            if (engine::Text* name = ChildText(button, 1)) name->SetText("");
            if (engine::Text* desc = ChildText(button, 2)) desc->SetText("");
            if (engine::Text* cost = ChildText(button, 3)) cost->SetText("");
            SetButtonState(order, false);
            continue;
        }
        const int level = research[key].AsInt();
        const int maxLevel = IntCell(line, 3);
        const std::string lineName = Cell(line, 1);
        bool open = true;
        // Five-level lines name the level to be gained and have a price column for each: at level
        // 2 the name ends in "III" and the price comes from column 6.
        if (maxLevel == 5 && level < 5) {
            m_researchName[order] = lineName + " " + ToRoman(level + 1);
            price[order] = IntCell(line, 4 + level);
        } else if (level < maxLevel && maxLevel >= 6) {
            m_researchName[order] = lineName;
            price[order] = IntCell(line, 4) + 100 * level;
        } else if (maxLevel != 0) {
            // A level at or past its maximum is brought back to it, so 7 of 5 is stored as 5, and
            // the line is closed with no price.
            research[key] = maxLevel;
            m_researchName[order] = lineName + " V";
            price[order] = 0;
            open = false;
        } else {
            // A maximum of 0 means no limit: the line keeps its plain name and the price of column
            // 4 however often it is researched.
            m_researchName[order] = lineName;
            price[order] = IntCell(line, 4);
        }
        const std::string description = WithLineBreaks(Cell(line, 2));
        if (engine::Text* name = ChildText(button, 1)) name->SetText(m_researchName[order]);
        if (engine::Text* desc = ChildText(button, 2)) desc->SetText(description);
        if (engine::Text* cost = ChildText(button, 3))
            cost->SetText(price[order] > 0 ? std::to_string(price[order]) : "");
        // A line can be started only if it is open, nothing else is running and the points cover
        // its price.
        SetButtonState(order, open && !running && gm->nowResearchPoint >= price[order]);
    }
    // The unlock lines also need a building left to offer. While a research runs this is skipped,
    // because the check looks at offers and points alone and would enable them again.
    if (!running) CheckRemainUnlockBuilding();
    if (BuildingUnlockOffers* bc = BuildingUnlockOffers::Instance()) {
        const std::pair<int, const std::vector<std::string>*> offers[] = {
            {kResiButton, &bc->unlockableResiBuildingList},
            {kCommButton, &bc->unlockableCommBuildingList},
            {kInduButton, &bc->unlockableInduBuildingList}};
        // With no building left the price label is blanked, while price keeps its number.
        for (const auto& [order, list] : offers)
            if (list->empty())
                if (engine::Text* cost = ChildText(btnObjectArr[order].Get(), 3)) cost->SetText("");
    }
}

// Sets the three unlock buttons by offers, table and points. It does not look for a running
// research, and it reads price as SetBtnText last left it. Without BuildingUnlockOffers all three
// are disabled.
void ResearchPage::CheckRemainUnlockBuilding() {
    GameManager* gm = GameManager::Instance();
    BuildingUnlockOffers* bc = BuildingUnlockOffers::Instance();
    if (!gm) return;
    const std::vector<std::string>* lists[] = {bc ? &bc->unlockableResiBuildingList : nullptr,
                                               bc ? &bc->unlockableCommBuildingList : nullptr,
                                               bc ? &bc->unlockableInduBuildingList : nullptr};
    for (int i = 0; i < 3; ++i) {
        const int order = kResiButton + i;
        SetButtonState(
            order, lists[i] && !lists[i]->empty() && LineInTable(order + 1) && gm->nowResearchPoint >= price[order]);
    }
}

void ResearchPage::TouchBtn(int order) {
    if (order < 0 || order >= kResearchLineCount) return;
    selectedBtnNum = order;
    // Refreshed before the question, so the name asked about and the price charged on confirming
    // match the present level.
    SetBtnText();
    if (!PopUpController::Instance()) return;
    const std::string question =
        WithLineBreaks(std::string(kHighlight) + m_researchName[order] + "</color>{0}연구하시겠습니까?");
    // The popup may be answered after the page is gone, so the callback tests a Ref.
    engine::Ref<ResearchPage> self(this);
    PopUpController::Instance()->ShowPopUp(question,
                                           [self] {
                                               if (self) self->Research();
                                           },
                                           {});
}

// Starts the line chosen in TouchBtn. Points, running line and remaining time go into the record
// first, and the labels, buttons and marker are then drawn from it.
void ResearchPage::Research() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    engine::Json research = ResearchRecord();
    const int cost = price[selectedBtnNum];
    // The buttons keep these from happening; a call from elsewhere must not run two researches or
    // spend points the player does not have.
    if (!research["NOW_RESEARCH"].IsNull() || gm->nowResearchPoint < cost || !LineInTable(selectedBtnNum + 1)) {
        engine::Log::Warning("연구를 시작할 수 없습니다: 진행 중인 연구가 있거나 연구력이 부족합니다");
        return;
    }
    gm->nowResearchPoint -= cost;
    Record()["RESEARCH_POINT"] = gm->nowResearchPoint;
    // The running line is stored by its button number from 0, unlike the level keys, which count
    // from 1: button 4 raises key "5".
    research["NOW_RESEARCH"] = selectedBtnNum;
    research["NOW_RESEARCH_NAME"] = Cell(selectedBtnNum + 1, 1);
    // The duration grows with the price, so a line costing 200 takes twice as long as one costing
    // 100.
    research["REMAIN_TIME"] = kResearchSecondsPerPoint * cost;
    SetResearchPointUI();
    // Needs NOW_RESEARCH already written: SetBtnText then sees a running research and disables all
    // the lines, and MoveNowResearchObj finds its place by the same key.
    SetBtnText();
    MoveNowResearchObj();
    ChangeTime(kResearchSecondsPerPoint * cost);
    if (TimeController::Instance()) TimeController::Instance()->nowResearch = true;
    SaveDataController::SaveSoon();  // a research started is progress
}

// Finishes the running line: level, effect, message, then the cleared record and a redraw. It is
// reached from the start-up check and from the clock's event.
void ResearchPage::ResearchComplete() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    engine::Json research = ResearchRecord();
    if (research["NOW_RESEARCH"].IsNull()) return;  // completed already (start-up check and the clock's event)
    const int order = research["NOW_RESEARCH"].AsInt();
    if (TimeController::Instance()) TimeController::Instance()->nowResearch = false;
    // A number outside the ten lines raises no level, but the run keys are still cleared below, so
    // a damaged record does not block further research.
    if (order < 0 || order >= kResearchLineCount) {
        engine::Log::Error(fmt::format("진행 중인 연구 번호가 잘못되었습니다: {}", order));
    } else {
        std::string message =
            std::string(kHighlight) + research["NOW_RESEARCH_NAME"].AsString() + "</color> 연구가 완료되었습니다.";
        const std::string key = std::to_string(order + 1);
        // The level stops at its maximum: level 4 of 5 becomes 5. For a line without a limit min(0
        // + 1, 0) stays 0, which keeps it repeatable.
        research[key] = std::min(research[key].AsInt() + 1, IntCell(order + 1, 3));
        switch (order) {
            case kResiButton:
            case kCommButton:
            case kInduButton: {
                static const char* types[] = {"resi", "comm", "indu"};
                // An empty name means nothing was unlocked, and the message then leaves the
                // building out.
                const std::string name = UnlockBuilding(types[order - kResiButton]);
                if (!name.empty()) message += "{0}건물 건설 가능 : " + std::string(kHighlight) + name + "</color>";
                break;
            }
            // Runs after the new level is in the record.
            case kPopulationButton: CityEconomy::Instance()->BuildingStatApply(); break;
            case kRecoveryButton:
                // The hero's recovery reads this level at each heal; its hint shows the new share.
                if (HPRecover* recover = HPRecover::Instance()) recover->SetRecoveryText();
                break;
            case kCrystalButton:
                gm->nowCrystal += kResearchCrystalReward;
                Record()["CRYSTAL"] = gm->nowCrystal;
                EventManager::Instance().Broadcast("getMoney");
                break;
            default: break;
        }
        message = WithLineBreaks(message);
        engine::GameObject* page = researchPageObj.Get();
        // The popup appears only while the page is visible; otherwise the research completes
        // without it.
        if (page && page->ActiveInHierarchy() && PopUpController::Instance())
            PopUpController::Instance()->ShowSinglePop(message);
    }
    // Cleared after the message has used the stored name and before SetBtnText, which would
    // otherwise still see a running research and leave the lines disabled.
    research["NOW_RESEARCH"] = engine::Json::Null();
    research["NOW_RESEARCH_NAME"] = engine::Json::Null();
    research["REMAIN_TIME"] = engine::Json::Null();
    if (engine::GameObject* marker = nowResearchObj.Get()) marker->SetActive(false);
    SetResearchPointUI();
    SetBtnText();
}

// Picks one building of the given type at random, adds it to the constructable ones and returns
// its display name. An unknown type, an empty offer list or a missing controller returns an empty
// text and changes nothing.
std::string ResearchPage::UnlockBuilding(const std::string& type) {
    BuildingUnlockOffers* bc = BuildingUnlockOffers::Instance();
    GameManager* gm = GameManager::Instance();
    if (!bc || !gm) return {};
    const std::vector<std::string>* offers = type == "resi"   ? &bc->unlockableResiBuildingList
                                             : type == "comm" ? &bc->unlockableCommBuildingList
                                             : type == "indu" ? &bc->unlockableInduBuildingList
                                                              : nullptr;
    if (!offers) {
        engine::Log::Error("언락할 건물 타입 설정 에러!");
        return {};
    }
    if (offers->empty()) {
        engine::Log::Warning(fmt::format("더 열 수 있는 건물이 없습니다: {}", type));
        return {};
    }
    // The index must stay below the list size, so the upper bound counts as excluded. The key is
    // copied because the offer list is refreshed below.
    const std::string key = (*offers)[engine::Random::Game().Range(0, static_cast<int>(offers->size()))];
    engine::Json record = Record();
    // The constructable buildings form one text joined by colons: "a:b" becomes "a:b:c".
    record["CONSTRUCTABLE"] = record["CONSTRUCTABLE"].AsString() + ":" + key;
    // Refreshed once the record holds the new building, so that the button states set next rest on
    // up-to-date offers.
    bc->SetUnlockableBuilding();
    CheckRemainUnlockBuilding();
    std::string name;
    if (const BuildingCatalogue* catalogue = BuildingCatalogue::Instance()) {
        // The first entry of the building's row serves as its name; a key missing from the
        // catalogue leaves the name empty.
        const auto found = catalogue->buildingScaleDic.find(key);
        if (found != catalogue->buildingScaleDic.end() && !found->second.empty()) name = found->second[0];
    }
    NewsQueue::ConvertColoredText(name, "이제 {0} 건설이 가능합니다.", true);
    return name;
}

// --- Labels ---

void ResearchPage::SetResearchPointUI() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (textRP) textRP->SetText(std::to_string(gm->nowResearchPoint));
    if (textRPPerHour) textRPPerHour->SetText(std::to_string(CityEconomy::Instance()->dailyRPIncome));
    Record()["RESEARCH_POINT"] = gm->nowResearchPoint;
}

// Brings the page in line with the loaded record. A research whose time is used up completes at
// once, one still running gets its marker, and with none running the marker is hidden.
void ResearchPage::CheckResearchComplete() {
    SetInitTime();
    engine::Json research = ResearchRecord();
    if (!research["NOW_RESEARCH"].IsNull() && research["REMAIN_TIME"].AsInt() <= 0) {
        ResearchComplete();
    } else if (!research["NOW_RESEARCH"].IsNull()) {
        MoveNowResearchObj();
    } else if (engine::GameObject* marker = nowResearchObj.Get()) {
        marker->SetActive(false);
    }
}

// A negative remaining time is shown as 0.
void ResearchPage::SetInitTime() { ChangeTime(std::max(ResearchRecord()["REMAIN_TIME"].AsInt(), 0)); }

void ResearchPage::MoveNowResearchObj() {
    engine::GameObject* marker = nowResearchObj.Get();
    if (!marker) return;
    const int order = ResearchRecord()["NOW_RESEARCH"].AsInt();
    if (order >= 0 && order < kResearchLineCount) {
        if (engine::GameObject* button = btnObjectArr[order].Get()) {
            engine::RectTransform* from = engine::RectTransform::Of(button);
            engine::RectTransform* to = engine::RectTransform::Of(marker);
            // Marker and buttons share the same parent, so copying anchors, position and size lays
            // the marker exactly over the running line.
            to->anchorMin = from->anchorMin;
            to->anchorMax = from->anchorMax;
            to->anchoredPosition = from->anchoredPosition;
            to->sizeDelta = from->sizeDelta;
        }
    }
    // Shown even if the number or the button was missing; the marker then stays where it was.
    marker->SetActive(true);
}

void ResearchPage::ChangeTime(int seconds) {
    if (textRemainTime) textRemainTime->SetText(ResearchTimeText(seconds));
}

// --- The page's objects ---

ResearchPage* ResearchPage::Build(LocalMapUIViewController& hud) {
    const engine::Color panel{0.07f, 0.09f, 0.14f, 0.94f};
    const engine::Color lineColor{0.16f, 0.22f, 0.34f, 1.0f};
    const engine::Color gold{1.0f, 0.82f, 0.2f, 1.0f};
    engine::GameObject* canvas = hud.gameObject;
    engine::GameObject* holder = engine::GameObject::Create("ResearchPageController", canvas);
    // The component sits on a holder of its own, not on the page root. Hiding the page therefore
    // leaves it enabled and listening for the clock's events.
    auto* page = holder->AddComponent<ResearchPage>();

    engine::GameObject* root =
        shellui::StretchPanel(canvas, "ResearchPage", panel, {60.0f, 30.0f, 60.0f, 30.0f})->gameObject;
    page->researchPageObj = root;
    shellui::Label(root, "Title", "연구", 36.0f, gold, {0.0f, 1.0f}, {200.0f, 50.0f}, {110.0f, -34.0f})->bold = true;
    shellui::Label(root, "CaptionRP", "연구력", 24.0f, gold, {0.5f, 1.0f}, {110.0f, 50.0f}, {-380.0f, -34.0f});
    page->textRP = shellui::Label(root, "textRP", "0", 28.0f, engine::Colors::white, {0.5f, 1.0f}, {140.0f, 50.0f},
                                  {-260.0f, -34.0f});
    shellui::Label(root, "CaptionRPPerHour", "시간당", 24.0f, gold, {0.5f, 1.0f}, {110.0f, 50.0f}, {-130.0f, -34.0f});
    page->textRPPerHour = shellui::Label(root, "textRPPerHour", "0", 28.0f, engine::Colors::white, {0.5f, 1.0f},
                                         {110.0f, 50.0f}, {-20.0f, -34.0f});
    shellui::Label(root, "CaptionRemainTime", "남은 시간", 24.0f, gold, {0.5f, 1.0f}, {130.0f, 50.0f},
                   {140.0f, -34.0f});
    page->textRemainTime = shellui::Label(root, "textRemainTime", "00:00:00", 28.0f, engine::Colors::white,
                                          {0.5f, 1.0f}, {180.0f, 50.0f}, {300.0f, -34.0f});
    engine::Button* close = shellui::MakeButton(root, "TouchToMain", "닫기", {0.6f, 0.2f, 0.2f, 1.0f}, {1.0f, 1.0f},
                                                {120.0f, 54.0f}, {-72.0f, -36.0f}, nullptr);
    close->OnClick().AddListener(page, [] {
        if (LocalMapUIViewController::Instance()) LocalMapUIViewController::Instance()->TouchToMain();
    });

    // Two columns of five lines.
    for (int order = 0; order < kResearchLineCount; ++order) {
        // Buttons 0 to 4 fill the left column and 5 to 9 the right. Button 7 lands at x 365 and y
        // -110 - 106 * 2 = -322; at 96 high, the rows are 10 apart.
        const float x = order < 5 ? -365.0f : 365.0f;
        const float y = -110.0f - 106.0f * static_cast<float>(order % 5);
        engine::Button* button = shellui::MakeButton(root, "TouchBtn" + std::to_string(order), "", lineColor,
                                                     {0.5f, 1.0f}, {700.0f, 96.0f}, {x, y}, nullptr);
        button->OnClick().AddListener(page, [page, order] { page->TouchBtn(order); });
        engine::GameObject* face = button->gameObject;
        // SetButtonState dims the line through this group.
        face->AddComponent<engine::CanvasGroup>();
        // Name, description and price must be created in this order, since ChildText finds them by
        // their position among the button's children.
        shellui::Label(face, "textName", "", 24.0f, gold, {0.0f, 0.5f}, {300.0f, 36.0f}, {170.0f, 24.0f})->bold = true;
        engine::Text* desc = shellui::Label(face, "textDesc", "", 18.0f, engine::Colors::white, {0.0f, 0.5f},
                                            {520.0f, 52.0f}, {280.0f, -16.0f});
        desc->alignment = engine::Text::Anchor::MiddleLeft;
        engine::Text* cost = shellui::Label(face, "textPrice", "", 24.0f, engine::Colors::white, {1.0f, 0.5f},
                                            {140.0f, 40.0f}, {-80.0f, 24.0f});
        cost->alignment = engine::Text::Anchor::MiddleRight;
        page->btnObjectArr[order] = face;
    }
    engine::Image* marker =
        shellui::Panel(root, "nowResearchObj", {1.0f, 0.82f, 0.2f, 0.25f}, {0.5f, 1.0f}, {700.0f, 96.0f});
    // The marker lies over a line button, so it takes no touches itself.
    marker->raycastTarget = false;
    marker->gameObject->SetActive(false);
    page->nowResearchObj = marker->gameObject;

    // Hidden only after its contents are built; the HUD receives the root so that it can show the
    // page.
    root->SetActive(false);
    hud.researchPageObj = root;
    return page;
}
