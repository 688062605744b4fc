// The reveals of new items over the city's interface: the cards of opened boxes turned over on a touch,
// three copies of an item merging into its upgrade, and the odds box of the store and the lottery.
#pragma once

#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "items/GetItemScript.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class LocalMapUIViewController;

// Canvas units of one unit of the reveals' layout: five cards 3 units apart fit across the screen.
inline constexpr float kRevealUnit = 100.0f;
// The template key of the odds box.
inline constexpr const char* kProbabilityShowerTemplate = "ProbabilityShower";

// Cards of freshly drawn equipment laid out face down with their rating stars, turned over one by one
// once the player touches the screen; its OK button returns to the page that opened the boxes.
class RandomBoxAnimation : public engine::Component, public RandomBoxReveal {
public:
    engine::Json newItemJSONArr = engine::Json::Array();             // the records shown
    engine::Ref<engine::GameObject> storePageObj, inventoryPageObj;  // taken from the HUD at each start
    engine::Ref<engine::GameObject> itemGroup;                       // parent of the cards
    engine::Ref<engine::Image> whiteObj;
    engine::Ref<engine::GameObject> btnOKObj;
    engine::Ref<engine::GameObject> touchSceenBtn;  // the full-screen touch catcher
    engine::Ref<engine::Text> textTouch;            // the touch prompt
    engine::Ref<LocalMapUIViewController> hud;
    bool isTouch = false;
    std::vector<engine::Ref<engine::GameObject>> cards;  // one per record, in record order

    void ShowAnimation(const engine::Json& records) override;
    // The touch catcher: the cards turn over.
    void TouchScreen();
    // Back to the store or the inventory page, the cards gone.
    void BtnOK();
    // The white veil fades out (for a scene animation; nothing calls it).
    void BoxAnimation();
    void ShowItemCard() {}
    // Every routine stopped, the touch forgotten, the OK button hidden and clear, the cards destroyed.
    void ResetSetting();

    // Builds "RandomBoxAnimation" (hidden) under `canvas` with this component on it.
    static RandomBoxAnimation* Build(engine::GameObject* canvas, LocalMapUIViewController& hud);

private:
    engine::Routine ShowItemCardBack();
    engine::Routine TouchPromptLoop();
};

// Three copies of the old item merging into the upgraded one; its OK button returns to the inventory page.
class UpgradeAnimation : public engine::Component, public UpgradeReveal {
public:
    engine::Ref<engine::GameObject> inventoryPageObj;  // taken from the HUD at each start
    engine::Ref<engine::GameObject> blackObj;          // backdrop
    engine::Ref<engine::Image> whiteObj;               // white flash
    engine::Ref<engine::GameObject> itemUpgradeIcon;   // the result card
    engine::Ref<engine::GameObject> beforeItemsGroup;
    std::vector<engine::Ref<engine::GameObject>> itemBeforeObjs;  // the three old copies
    engine::Ref<engine::Image> flareObj;
    engine::Ref<engine::GameObject> auraEffect;
    engine::Ref<engine::GameObject> btnOKObj;
    engine::Ref<LocalMapUIViewController> hud;
    std::string itemKey, itemType;
    int itemRating = 0;                     // the new rating
    engine::Json jsonObj = engine::Json();  // the new record

    void UpgradeAnimationAction(const engine::Json& record, const std::string& key, int rating) override;
    void BtnOK();
    // The result card, backdrop and OK button hidden, OK clear.
    void ResetSetting();

    // Builds "UpgradeAnimation" (hidden) under `canvas` with this component on it.
    static UpgradeAnimation* Build(engine::GameObject* canvas, LocalMapUIViewController& hud);

private:
    engine::Routine UpgradeAnimationProcess();
    engine::Routine ShowBeforeItems();
    void SetUpgradedItem();
};

// The odds of the equipment boxes, made from its template; its close control destroys it.
class ProbabilityShower : public engine::Component {
public:
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::GameObject> canvas;

    void DisableBox();

    // The template: a canvas of its own holding the odds box, made under `parent`.
    static engine::GameObject* Make(engine::GameObject* parent);
};

// The interface's reveals: "UpperUICanvas" above the HUD with both reveals on it, the grants'
// component beside them pointing at them, and the odds box's template.
void BuildItemReveals(LocalMapUIViewController& hud);
