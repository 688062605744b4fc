// The after-battle healing prompt of the city: a hero back on 0 HP is offered the healing items of
// the inventory, and one of them heals it at once instead of the slow recovery.
#pragma once

#include <string>

#include "engine/json/Json.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class HPRecover;
class LocalMapUIViewController;

// The question asked when the city comes back from a battle the hero ended on 0 HP.
inline constexpr const char* kAskUseHealpackText = "심각한 부상을 당해 전투를 할 수 없습니다.{0}회복약을 사용하시겠습니까?";
// The notice after a healing item was used.
inline constexpr const char* kHealedNotice = "HP가 회복되었습니다.";

// A component of the city scene on the HUD's canvas; its page is "UICanvas/boxRecoveryPage".
class AskUseHealpack : public engine::Component {
public:
    engine::Ref<LocalMapUIViewController> lmuivc;
    engine::Ref<HPRecover> hPRecover;
    engine::Ref<engine::GameObject> boxRecoveryPage;  // the page
    engine::Ref<engine::GameObject> m_scrollContent;  // the list's content, one button per healing item
    // The inventory's healing items ("CONSUMABLE" / "restore"), as found when the list was built.
    engine::Json itemJSONArray;

    // The check, once per city visit: only after a battle that left "HPRATIO" at exactly 0, with
    // healing items at hand. The battle flag is read here, before the city's late step clears it;
    // the question waits until the loading page has let the city show.
    void Start() override;

    // Scrolling of the city blocked, the page shown, the list rebuilt.
    void ShowPage();
    // Scrolling allowed again, the page hidden.
    void ClosePage();
    // An item button: the page closes and the use is asked; no brings the list back.
    void TouchItemBtn(const engine::Json& record);
    // Uses one piece of the healing item of record `_itemInfo` (`_itemOrder` is not read): the hero
    // heals by the item's main stat at its rating, the HUD shows it, the piece leaves the inventory,
    // the list is rebuilt, the notice shows and the full recovery ends. A local save follows.
    void UseRestoreItem(int _itemOrder, const engine::Json& _itemInfo);
    // The list of healing items, rebuilt from the inventory.
    void SetItemList();

    // The per cent a button shows for a healing item of `rating`: "25", "50", "100" for 1 to 3; ""
    // (with the rating error logged) for any other.
    static std::string HealPercentText(int rating);
    // The description of a healing item of `rating` on its button.
    static std::string HealDescription(int rating);

    // Builds the page on the HUD's canvas and the component on it; sets nothing on the HUD (no HUD
    // button opens it).
    static AskUseHealpack* Build(LocalMapUIViewController& hud);

private:
    void Check();
    engine::Routine CheckOnceTheCityShows();
    void SetBtnInformation(engine::GameObject* button, const engine::Json& record);
    bool afterBattle = false;
};
