// The after-battle healing prompt: the check at the city's start, the page of healing items, the
// use confirmation and the use of one piece.
#include "items/ui/AskUseHealpack.h"

#include "core/shell/LoadingPageScript.h"

#include <algorithm>

#include <fmt/format.h>

#include "city/ui/LocalMapUIViewController.h"
#include "combat/state/MainBattleManager.h"
#include "combat/units/HPRecover.h"
#include "combat/units/StatCalculator.h"
#include "core/save/SaveDataController.h"
#include "core/shell/PopUpController.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/GameMath.h"
#include "core/state/TutorialHook.h"
#include "core/tables/GameText.h"
#include "core/tables/SpriteDictionary.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "items/HeroStats.h"
#include "items/Inventory.h"
#include "items/ItemCatalogue.h"
#include "items/ItemLook.h"

namespace {

// The inventory part that holds the healing items.
constexpr const char* kHealClass = "CONSUMABLE";
constexpr const char* kHealType = "restore";
// The stat whose description a healing item's button shows.
constexpr const char* kRestoreStat = "restoreHp";

// The layout of the page and its buttons.
const engine::Color kDimColor{0.0f, 0.0f, 0.0f, 0.55f};
const engine::Color kPanelColor{0.08f, 0.10f, 0.16f, 0.96f};
const engine::Color kButtonColor{0.16f, 0.36f, 0.62f, 1.0f};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
const engine::Color kDescColor{0.85f, 0.88f, 0.95f, 1.0f};
// The button's background by rating is drawn darker, so its texts read on it.
const engine::Color kItemButtonTint{0.34f, 0.36f, 0.44f, 1.0f};
constexpr glm::vec2 kPageSize{600.0f, 520.0f};
constexpr glm::vec2 kItemButton{540.0f, 112.0f};
constexpr float kItemButtonGap = 10.0f;

// Turns each "{0}" that is still in the text into a line break, so a real value has to be put in
// before this runs.
std::string LineBreaks(const std::string& text) { return ReplaceAll(text, "{0}", "\n"); }

std::string ViewName(const std::string& recordKey) {
    // An item the catalogue does not know is shown by its raw record key.
    const ItemData* item = ItemCatalogue::Find(CatalogueKey(recordKey));
    return item ? item->viewName : recordKey;
}

// The healing items of the inventory now: its "CONSUMABLE" / "restore" list (null when missing).
engine::Json HealItems() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return engine::Json();
    return gm->inventoryJSON[kHealClass][kHealType];
}

// The record of the inventory that holds "GETORDER" `order`, null when none does any more.
engine::Json HeldRecord(int order) {
    // The record is looked up by its order number and not by its place in the list, since places
    // shift when pieces are used or sorted. A record with a count of 0 counts as gone.
    const engine::Json items = HealItems();
    if (!items.IsArray()) return engine::Json();
    for (const engine::Json& record : items.Elements())
        if (record["GETORDER"].AsInt() == order && record["COUNT"].AsInt() > 0) return record;
    return engine::Json();
}

engine::Text* TextOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Text>() : nullptr; }
engine::Image* ImageOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Image>() : nullptr; }

}  // namespace

std::string AskUseHealpack::HealPercentText(int rating) {
    switch (rating) {
        case 1: return "25";
        case 2: return "50";
        case 3: return "100";
        default:
            engine::Log::Error("회복 아이템 rating 값 설정오류! rating : " + std::to_string(rating));
            return "";
    }
}

std::string AskUseHealpack::HealDescription(int rating) {
    std::string format;
    // Without the catalogue, or without an entry for the stat, the format stays empty and so does
    // the description.
    if (const ItemCatalogue* catalogue = ItemCatalogue::Instance())
        if (const auto found = catalogue->itemStatCodeDic.find(kRestoreStat); found != catalogue->itemStatCodeDic.end())
            format = found->second;
    // The first "{0}" is the per cent; any further one is a line break.
    const std::string percent = HealPercentText(rating);
    // The 3 is the length of "{0}". For rating 2 a format of "{0}% HP{0}at once" becomes "50%
    // HP{0}at once" here, and the last step breaks the line before "at once". With the steps
    // swapped, the per cent would have no place left to go.
    if (const size_t at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, percent);
    return LineBreaks(format);
}

// --- The check ---

void AskUseHealpack::Start() {
    const MainBattleManager* battle = MainBattleManager::Instance();
    // Without a battle manager the flag stays false and no routine is started.
    afterBattle = battle && battle->isAfterBattle;
    if (afterBattle) StartRoutine(CheckOnceTheCityShows());
}

engine::Routine AskUseHealpack::CheckOnceTheCityShows() {
    // Over the loading page the question would come before the player sees the city it is about.
    co_await engine::WaitUntil([] {
        const LoadingPageScript* loading = LoadingPageScript::Instance();
        // No loading page counts as finished loading, so the wait ends at once in that case.
        return !loading || !loading->nowLoading;
    });
    Check();
}

void AskUseHealpack::Check() {
    GameManager* gm = GameManager::Instance();
    // The saved ratio is read here, after the wait, while the battle flag was taken in Start. The
    // test is for exactly 0: a hero left at 0.01 is not asked.
    if (!afterBattle || !gm || gm->dataJSON["ID"]["HPRATIO"].AsFloat() != 0.0f) return;
    itemJSONArray = HealItems();
    if (!itemJSONArray.IsArray() || itemJSONArray.Count() == 0) return;
    PopUpController* popups = PopUpController::Instance();
    if (!popups) return;
    // The answer can come after this component is gone. The reference then tests false and the
    // action does nothing, where a plain pointer would dangle; the other callbacks here follow the
    // same pattern.
    engine::Ref<AskUseHealpack> self(this);
    // The third argument, the action for "no", is empty: declining leaves the page closed and the
    // city as it was.
    popups->ShowPopUp(
        LineBreaks(kAskUseHealpackText),
        [self] {
            if (self) self->ShowPage();
        },
        {});
}

// --- The page ---

void AskUseHealpack::ShowPage() {
    // Paired with ClosePage, which lifts the block again. Whatever hides the page another way has
    // to clear this flag too, or the city stays unscrollable.
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = true;
    if (engine::GameObject* page = boxRecoveryPage.Get()) {
        // Over the HUD and the pages built after it.
        page->SetAsLastSibling();
        page->SetActive(true);
    }
    // Rebuilt on each showing, so pieces gained or spent since the last time are right.
    SetItemList();
}

void AskUseHealpack::ClosePage() {
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = false;
    if (engine::GameObject* page = boxRecoveryPage.Get()) page->SetActive(false);
}

void AskUseHealpack::SetItemList() {
    engine::GameObject* list = m_scrollContent.Get();
    if (!list) return;
    // The old buttons go before the new ones are laid out, as each rebuild starts again from the
    // top.
    for (const auto& child : list->Children()) engine::Destroy(child.get());
    itemJSONArray = HealItems();
    float y = 0.0f;
    engine::Ref<AskUseHealpack> self(this);
    if (itemJSONArray.IsArray()) {
        for (const engine::Json& stored : itemJSONArray.Elements()) {
            // The button keeps its own copy, so a later change in the inventory cannot alter what
            // was tapped. The copy may be out of date by then, which is why UseRestoreItem looks
            // the piece up again.
            const engine::Json record = stored.Clone();
            engine::Image* face = shellui::Panel(list, "item" + std::to_string(record["GETORDER"].AsInt()),
                                                 kItemButtonTint, {0.5f, 1.0f}, kItemButton,
                                                 {0.0f, y - kItemButton.y * 0.5f});
            auto* button = face->gameObject->AddComponent<engine::Button>();
            button->OnClick().AddListener(this, [self, record] {
                if (self) self->TouchItemBtn(record);
            });
            TutorialHook::AddTutorialListener(button);
            engine::GameObject* object = face->gameObject;
            // The order of creation matters: SetBtnInformation reads the name as child 0, the
            // frame as child 1 and the description as child 2, with the icon as the frame's child
            // 0.
            shellui::Label(object, "textName", "", 26.0f, engine::Colors::white, {0.0f, 1.0f}, {400.0f, 40.0f},
                           {330.0f, -28.0f})
                ->alignment = engine::Text::Anchor::MiddleLeft;
            engine::Image* frame = shellui::Panel(object, "ratingFrame", engine::Colors::white, {0.0f, 0.5f},
                                                  {92.0f, 92.0f}, {56.0f, 0.0f});
            // The frame and the icon let taps through to the button they lie on.
            frame->raycastTarget = false;
            engine::Image* icon = shellui::Panel(frame->gameObject, "icon", engine::Colors::white, {0.5f, 0.5f},
                                                 {72.0f, 72.0f});
            icon->raycastTarget = false;
            icon->showSpriteLabel = true;
            shellui::Label(object, "textDesc", "", 20.0f, kDescColor, {0.0f, 0.0f}, {400.0f, 56.0f}, {330.0f, 34.0f})
                ->alignment = engine::Text::Anchor::UpperLeft;
            SetBtnInformation(object, record);
            // Positions run downwards from the top: the first button's centre is at -56, the next
            // at -178, a step of 112 + 10.
            y -= kItemButton.y + kItemButtonGap;
        }
    }
    // The height without the gap after the last button: three items leave y at -366, which gives
    // 356, that is 3 * 112 + 2 * 10. An empty list would give -10 and is held at 0.
    engine::RectTransform::Of(list)->sizeDelta.y = std::max(0.0f, -y - kItemButtonGap);
}

// Fills a button whose children already exist. Each part is checked before use, so a button
// without one of them is filled as far as it goes.
void AskUseHealpack::SetBtnInformation(engine::GameObject* button, const engine::Json& record) {
    const int rating = record["RATING"].AsInt();
    const std::string key = record["KEY"].AsString();
    if (engine::Image* face = ImageOf(button)) face->SetSprite(ItemButtonSprite(rating));
    engine::Text* name = TextOf(button->Child(0));
    engine::Text* desc = TextOf(button->Child(2));
    for (engine::Text* text : {name, desc})
        if (text) text->SetOutline(RatingOutlineColor(rating));
    if (name) name->SetText(ViewName(key) + " x" + std::to_string(record["COUNT"].AsInt()));
    if (desc) desc->SetText(HealDescription(rating));
    engine::GameObject* frame = button->Child(1);
    SpriteDictionary* sprites = SpriteDictionary::Instance();
    if (engine::Image* image = ImageOf(frame)) image->SetSprite(SpriteDictionary::RatingFrame(rating));
    if (engine::Image* icon = ImageOf(frame ? frame->Child(0) : nullptr)) {
        const ItemData* item = ItemCatalogue::Find(CatalogueKey(key));
        // An item the catalogue does not know gets its icon looked up as a "restore" item, since
        // nothing else is listed on this page.
        const std::string type = item ? item->itemType : std::string(kHealType);
        icon->SetSprite(sprites ? sprites->ItemIcon(type, CatalogueKey(key)) : "Sprite/itemIcon/" + CatalogueKey(key));
    }
}

// --- Use ---

void AskUseHealpack::TouchItemBtn(const engine::Json& record) {
    // Closed before the question is asked, which also lifts the scroll block; answering "no" goes
    // through ShowPage and sets it again.
    ClosePage();
    PopUpController* popups = PopUpController::Instance();
    if (!popups) return;
    engine::Ref<AskUseHealpack> self(this);
    // The popup runs its action later, when the tapped button and the record it carried may
    // already be destroyed, so the action gets a copy of its own.
    const engine::Json chosen = record.Clone();
    popups->ShowPopUp(
        LineBreaks("<color=#ffD200ff>" + ViewName(record["KEY"].AsString()) + "</color>{0}사용하시겠습니까?"),
        [self, chosen] {
            if (self) self->UseRestoreItem(0, chosen);
        },
        [self] {
            if (self) self->ShowPage();
        });
}

// The order matters: the piece is looked up first, then the current HP is set, the heal applied
// and shown, and the piece removed before the list is rebuilt, so the list no longer counts it.
void AskUseHealpack::UseRestoreItem(int /*_itemOrder*/, const engine::Json& _itemInfo) {
    const int order = _itemInfo["GETORDER"].AsInt();
    // The list may be older than the inventory (the piece went another way meanwhile): a piece that is
    // not there any more heals nothing.
    if (HeldRecord(order).IsNull()) {
        engine::Log::Warning(fmt::format("사용하려는 회복 아이템이 인벤토리에 없습니다: {}", order));
        SetItemList();
        return;
    }
    // The heal adds to the HP the HUD shows (the saved ratio), whatever the stats were left at.
    GameManager* gm = GameManager::Instance();
    if (HeroStats* hero = HeroStats::Instance(); hero && gm) {
        const float health = hero->finalStat.Get("health");
        const float ratio = std::clamp(gm->dataJSON["ID"]["HPRATIO"].AsFloat(), 0.0f, 1.0f);
        // With a health of 400 and a saved ratio of 0.25 the heal starts from 100. The ratio is
        // held between 0 and 1 first, so a damaged save cannot start the heal below 0 or above
        // full health.
        hero->finalStat.Set("healthNow", static_cast<float>(RoundHalfEven(health * ratio)));
    }
    const ItemData* item = ItemCatalogue::Find(CatalogueKey(_itemInfo["KEY"].AsString()));
    // An item that is unknown, or has no main stat, is applied as "restoreHp".
    const std::string stat = item && !item->mainStat.empty() ? item->mainStat : std::string(kRestoreStat);
    if (StatCalculator* calculator = StatCalculator::Instance())
        calculator->ItemStatApply(stat, _itemInfo["RATING"].AsInt());
    if (LocalMapUIViewController* hud = lmuivc.Get()) hud->SetRemainHP();
    Inventory::RemoveInventoryItem(order, kHealClass, kHealType, true);
    SetItemList();
    if (PopUpController* popups = PopUpController::Instance()) popups->ShowSinglePop(kHealedNotice);
    // Looked up again when Build found none, or when the one it found has gone since.
    if (!hPRecover) hPRecover = HPRecover::Instance();
    if (HPRecover* recover = hPRecover.Get()) recover->RecoverByItem();
    // The heal and the piece spent reach the local save together.
    SaveDataController::SaveSoon();
}

// --- The page's objects ---

AskUseHealpack* AskUseHealpack::Build(LocalMapUIViewController& hud) {
    engine::GameObject* canvas = hud.gameObject;
    // A dim layer over the whole HUD, so nothing under the page takes a tap while it is open.
    engine::Image* dim = shellui::StretchPanel(canvas, "boxRecoveryPage", kDimColor);
    engine::GameObject* root = dim->gameObject;
    // On the canvas, which is active from the start, so the check runs on the city's first frame.
    auto* ask = canvas->AddComponent<AskUseHealpack>();
    // The references are set here, before the component's Start can use the HUD or the page.
    ask->lmuivc = &hud;
    ask->hPRecover = HPRecover::Instance();
    ask->boxRecoveryPage = root;
    hud.boxRecoveryPage = root;
    engine::Ref<AskUseHealpack> self(ask);

    engine::Image* panel = shellui::Panel(root, "recoveryPanel", kPanelColor, {0.5f, 0.5f}, kPageSize);
    shellui::Label(panel->gameObject, "textTitle", "회복약 사용", 30.0f, kGold, {0.5f, 1.0f}, {280.0f, 48.0f},
                   {0.0f, -36.0f})
        ->bold = true;
    shellui::MakeButton(panel->gameObject, "ClosePage", "닫기", kButtonColor, {1.0f, 1.0f}, {120.0f, 54.0f},
                        {-72.0f, -36.0f}, [self] {
                            if (self) self->ClosePage();
                        });
    engine::GameObject* view = engine::GameObject::Create("itemList", panel->gameObject);
    engine::RectTransform::Of(view)->SetStretch(30.0f, 20.0f, 30.0f, 76.0f);
    auto* scroll = view->AddComponent<engine::ScrollView>();
    engine::GameObject* content = engine::GameObject::Create("Content", view);
    auto* contentRect = engine::RectTransform::Of(content);
    // Anchor and pivot are both at the top centre, so the content grows downwards as its height is
    // set and the buttons' negative y positions count from its upper edge.
    contentRect->anchorMin = contentRect->anchorMax = {0.5f, 1.0f};
    contentRect->pivot = {0.5f, 1.0f};
    contentRect->sizeDelta = {kItemButton.x, 0.0f};
    scroll->content = contentRect;
    ask->m_scrollContent = content;
    // The page starts hidden. The component sits on the canvas and not on the page, so hiding the
    // page does not stop the component's check.
    root->SetActive(false);
    return ask;
}
