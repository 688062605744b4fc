// The box reveal, the upgrade reveal and the odds box, drawn on "UpperUICanvas" above the city HUD.
#include "items/ui/ItemReveals.h"

#include <algorithm>

#include <fmt/format.h>

#include "city/ui/LocalMapUIViewController.h"
#include "core/services/SoundController.h"
#include "core/shell/Widgets.h"
#include "core/tables/SpriteDictionary.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "items/ItemCatalogue.h"
#include "items/ItemLook.h"

namespace {

// Above the HUD (10), under the popups.
constexpr int kUpperCanvasOrder = 20;
const engine::Color kBackdrop{0.04f, 0.05f, 0.09f, 0.97f};
const engine::Color kCardFace{0.13f, 0.15f, 0.24f, 1.0f};
const engine::Color kGold{1.0f, 0.82f, 0.2f, 1.0f};
// White with zero alpha, so that a later fade changes the opacity alone and the picture passes
// through no grey on its way.
const engine::Color kClearWhite{1.0f, 1.0f, 1.0f, 0.0f};
const glm::vec2 kCardSize{230.0f, 310.0f};
const glm::vec2 kResultCardSize{420.0f, 440.0f};
// Positions given in layout units are multiplied by kRevealUnit before they reach a RectTransform,
// while sizes such as kCardSize are used as they stand. Mixing the two would put a card or star
// far from its place.
constexpr float kCardY = 0.3f;  // the card row, in layout units
constexpr float kStarY = 0.9f;  // the stars on a card, in layout units
constexpr float kStarStep = 0.3f;
const glm::vec2 kStarSize{28.0f, 28.0f};
constexpr float kCopyStep = 4.0f;  // the upgrade's old copies, in layout units

// Without a SoundController the reveal simply runs silent, so no caller has to check for one.
void PlaySound(const std::string& name) {
    if (SoundController::Instance()) SoundController::Instance()->PlaySFX(name);
}

engine::Image* ImageOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Image>() : nullptr; }
engine::Text* TextOf(engine::GameObject* object) { return object ? object->GetComponent<engine::Text>() : nullptr; }

// Yields null when the parent, the child or its Image is missing. The card parts are looked up by
// name through this, so a part renamed in MakeItemCard but not here would drop out of the
// animation without an error.
engine::Image* ChildImage(engine::GameObject* parent, const char* name) {
    return ImageOf(parent ? parent->FindChild(name) : nullptr);
}

// A null graphic is ignored, which lets callers pass the result of a lookup or of Ref::Get()
// straight in.
void Fade(engine::Graphic* graphic, float alpha, float seconds, engine::Ease ease = engine::kDefaultEase) {
    if (graphic) engine::DOFade(graphic, alpha, seconds).SetEase(ease);
}

void SetAlpha(engine::Graphic* graphic, float alpha) {
    if (graphic) graphic->SetAlpha(alpha);
}

// A picture that takes no touch, its key drawn in its own shape.
engine::Image* Picture(engine::GameObject* parent, const std::string& name, glm::vec2 size, glm::vec2 position,
                       engine::Color color = engine::Colors::white) {
    engine::Image* image = shellui::Panel(parent, name, color, {0.5f, 0.5f}, size, position);
    image->raycastTarget = false;
    image->showSpriteLabel = true;
    return image;
}

// A key outside the catalogue is shown as it is, so the card still carries some name.
std::string ViewName(const std::string& key) {
    const ItemData* item = ItemCatalogue::Find(key);
    return item ? item->viewName : key;
}

// An unknown key gives an empty type. The badge and icon lookups below then run with that empty
// type instead of failing.
std::string ItemType(const std::string& key) {
    const ItemData* item = ItemCatalogue::Find(key);
    return item ? item->itemType : std::string();
}

std::string ItemIcon(const std::string& itemType, const std::string& key) {
    if (SpriteDictionary* sprites = SpriteDictionary::Instance()) return sprites->ItemIcon(itemType, key);
    return "Sprite/itemIcon/" + key;
}

// The dictionary's badge for the type and rating wins. When the dictionary, the type or the rating
// is missing, the path is put together from its parts: type T with rating 3 gives
// "Sprite/ratingIcon/TRating3".
std::string RatingBadge(const std::string& itemType, int rating) {
    if (SpriteDictionary* sprites = SpriteDictionary::Instance())
        if (const auto* badges = sprites->itemTypeRatingIcon.Find(itemType))
            if (const auto* badge = badges->Find(rating)) return *badge;
    return "Sprite/ratingIcon/" + itemType + "Rating" + std::to_string(rating);
}

// The card of one record: glow, face, badge or frame, icon, appear ring, flash and name, in drawing order.
engine::GameObject* MakeItemCard(engine::GameObject* parent, const std::string& name, float x) {
    // Children draw in the order they are made, so the flash covers face, badge and icon while the
    // name stays readable on top of it. Glow, icon and name start inactive; ShowItemCardBack turns
    // them on when their moment comes.
    engine::GameObject* card = engine::GameObject::Create(name, parent);
    engine::RectTransform::Of(card)->SetFixed({0.5f, 0.5f}, kCardSize, {x * kRevealUnit, kCardY * kRevealUnit});
    engine::Image* glow = Picture(card, "glow", kCardSize + glm::vec2(44.0f), {0.0f, 0.0f});
    glow->SetSprite("Sprite/effect/roundShine");
    glow->gameObject->SetActive(false);
    // A second, tighter ring of the same colour: the glow reads from its middle outwards.
    Picture(glow->gameObject, "glowCore", kCardSize + glm::vec2(20.0f), {0.0f, 0.0f})
        ->SetSprite("Sprite/effect/roundShine");
    shellui::Panel(card, "face", kCardFace, {0.5f, 0.5f}, kCardSize)->raycastTarget = false;
    Picture(card, "ratingBox", {130.0f, 130.0f}, {0.0f, 8.0f});
    engine::Image* icon = Picture(card, "icon", {100.0f, 100.0f}, {0.0f, 8.0f});
    icon->gameObject->SetActive(false);
    engine::Image* appear =
        Picture(card, "appear", kCardSize + glm::vec2(24.0f), {0.0f, 0.0f}, {1.0f, 0.9f, 0.5f, 0.0f});
    appear->SetSprite("Sprite/effect/roundAppear");
    Picture(card, "flash", kCardSize, {0.0f, 0.0f}, kClearWhite);
    engine::Text* text = shellui::Label(card, "textName", "", 24.0f, engine::Colors::white, {0.5f, 0.5f},
                                        {kCardSize.x - 10.0f, 64.0f}, {0.0f, -112.0f});
    text->bold = true;
    text->gameObject->SetActive(false);
    return card;
}

// Drives the x of the anchored position and leaves y alone. The tween is bound to the object
// through a Ref because the two lambdas hold a bare pointer to its RectTransform, which is gone
// once the object is.
engine::Tween MoveAnchoredX(engine::GameObject* object, float x, float seconds) {
    engine::RectTransform* rect = engine::RectTransform::Of(object);
    return engine::TweenTo<float>(
        engine::Ref<engine::Object>(object), [rect] { return rect->anchoredPosition.x; },
        [rect](const float& value) { rect->anchoredPosition.x = value; }, x, seconds);
}

// The button starts both inactive and fully transparent, so showing it takes two steps:
// SetActive(true), then FadeGroup. The caller adds the click listener, since each reveal closes in
// its own way.
engine::Button* OkButton(engine::GameObject* parent) {
    engine::Button* ok = shellui::MakeButton(parent, "btnOK", "확인", {0.2f, 0.5f, 0.85f, 1.0f}, {0.5f, 0.0f},
                                             {260.0f, 72.0f}, {0.0f, 70.0f}, nullptr);
    ok->gameObject->SetActive(false);
    // The group's alpha covers the button picture and its label together, so one tween fades both.
    ok->gameObject->AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    return ok;
}

void FadeGroup(engine::GameObject* object, float alpha, float seconds) {
    auto* group = object ? object->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group) return;
    engine::TweenTo<float>(
        engine::Ref<engine::Object>(object), [group] { return group->alpha; },
        [group](const float& value) { group->alpha = value; }, alpha, seconds);
}

// A page that has been destroyed in the meantime is passed over; the BtnOK methods test for that
// case themselves and go back to the map.
void ShowPage(const engine::Ref<engine::GameObject>& page, bool show) {
    if (engine::GameObject* object = page.Get()) object->SetActive(show);
}

}  // namespace

// --- Box reveal ---

void RandomBoxAnimation::ShowAnimation(const engine::Json& records) {
    // The pages are fetched from the HUD at every showing rather than once in Build, so the reveal
    // hides and later restores the page objects the HUD holds now.
    if (LocalMapUIViewController* view = hud.Get()) {
        storePageObj = view->storePageObj;
        inventoryPageObj = view->inventoryPageObj;
    }
    // Clears what a former showing left behind, its routines, cards and touch flag, before the new
    // routine starts. Without this a touch from the last reveal would turn the new cards over at
    // once.
    ResetSetting();
    if (engine::Text* prompt = textTouch.Get()) prompt->color = kClearWhite;
    gameObject->SetActive(true);
    ShowPage(storePageObj, false);
    ShowPage(inventoryPageObj, false);
    // The reveal works on its own copy, so later changes to the caller's records don't reach it.
    // Anything but an array counts as no records: no card is dealt, yet the prompt and then the OK
    // button still come, so the page can be left.
    newItemJSONArr = records.IsArray() ? records.Clone() : engine::Json::Array();
    StartRoutine(ShowItemCardBack());
}

// Runs the whole reveal in three stages: deal the cards face down with their type badge, glow and
// stars, wait for the touch, then turn them over one by one and offer OK. It adds one entry to
// cards for each record, so index i means the same item in both lists throughout.
engine::Routine RandomBoxAnimation::ShowItemCardBack() {
    // This vector lives in the routine's own frame, so the references taken from it below stay
    // valid across the waits.
    const std::vector<engine::Json> records = newItemJSONArr.Elements();
    const int n = static_cast<int>(records.size());
    // Face down, one after the other.
    for (int i = 0; i < n; ++i) {
        const engine::Json& record = records[static_cast<size_t>(i)];
        const std::string key = CatalogueKey(record["KEY"].AsString());
        const int rating = record["RATING"].AsInt();
        PlaySound("showItem");
        // Centres the row around x = 0 with 3 units between cards. Three cards stand at -3, 0 and
        // 3, two at -1.5 and 1.5, and a single one at 0.
        const float x = 3.0f * static_cast<float>(i) - 1.5f * static_cast<float>(n - 1);
        engine::GameObject* card = MakeItemCard(itemGroup.Get(), "card" + std::to_string(i), x);
        // The card can be destroyed while the routine waits, and the bare pointer would not show
        // it. This Ref is tested after each wait, before the card is touched again.
        const engine::Ref<engine::GameObject> alive(card);
        cards.emplace_back(card);
        engine::Image* flash = ChildImage(card, "flash");
        Fade(flash, 1.0f, 0.5f);
        co_await engine::Wait(0.3);
        if (!alive) continue;
        if (engine::Image* badge = ChildImage(card, "ratingBox")) badge->SetSprite(RatingBadge(ItemType(key), rating));
        // The glow gives a good item away before it is turned over: ratings 3 and up get it, lower
        // ones lie there plain. The core has to be coloured separately because a child does not
        // take over its parent's colour, though it does follow its scale and active state.
        if (rating >= 3) {
            engine::Image* glow = ChildImage(card, "glow");
            if (glow) {
                const engine::Color color = RatingGlowColor(rating, false);
                glow->color = color;
                if (engine::Image* core = ChildImage(glow->gameObject, "glowCore")) core->color = color;
                glow->gameObject->SetActive(true);
                // The glow breathes while the card lies there.
                engine::DOScale(glow->gameObject, 1.06f, 0.8f)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetEase(engine::Ease::InOutSine);
            }
        }
        Fade(flash, 0.0f, 0.5f);
        for (int j = 0; j < rating; ++j) {
            // Centres the stars on the card: rating 3 puts them at -0.3, 0 and 0.3, rating 2 at
            // -0.15 and 0.15. Each star takes 0.1 seconds, so a card of rating 3 holds up the next
            // one for 0.3 + 3 * 0.1 = 0.6 seconds.
            const float starX = kStarStep * static_cast<float>(j) - 0.15f * static_cast<float>(rating - 1);
            engine::Image* star = Picture(card, "star" + std::to_string(j), kStarSize,
                                          {starX * kRevealUnit, kStarY * kRevealUnit}, {1.0f, 1.0f, 1.0f, 0.0f});
            star->SetSprite("Sprite/ui/star");
            star->gameObject->transform.localScale = glm::vec3(0.0f);
            engine::DOScale(star->gameObject, 1.0f, 0.1f);
            Fade(star, 1.0f, 0.1f);
            co_await engine::Wait(0.1);
            if (!alive) break;
        }
    }
    // The touch that turns them over.
    co_await engine::Wait(1.0);
    if (engine::Text* prompt = textTouch.Get()) {
        prompt->gameObject->SetActive(true);
        // The prompt pulses in a routine of its own, so this one can go on to wait for the touch.
        StartRoutine(TouchPromptLoop());
    }
    // The touch surface becomes active only after the last card is down, so tapping during the
    // deal does not skip the reveal. TouchScreen sets the flag that the next line waits for, and
    // the surface goes away again before the cards turn.
    if (engine::GameObject* catcher = touchSceenBtn.Get()) catcher->SetActive(true);
    co_await engine::WaitUntil([this] { return isTouch; });
    if (engine::GameObject* catcher = touchSceenBtn.Get()) catcher->SetActive(false);
    if (engine::Text* prompt = textTouch.Get()) prompt->gameObject->SetActive(false);
    // Face up, one after the other.
    for (size_t i = 0; i < cards.size() && i < records.size(); ++i) {
        engine::GameObject* card = cards[i].Get();
        if (!card) continue;
        const engine::Json& record = records[i];
        const std::string key = CatalogueKey(record["KEY"].AsString());
        const int rating = record["RATING"].AsInt();
        PlaySound("showItem");
        engine::Image* flash = ChildImage(card, "flash");
        Fade(flash, 1.0f, 0.5f);
        if (engine::Image* appear = ChildImage(card, "appear")) {
            // The ring is reset to a strong, slightly small state, then grows from 0.9 to 1.15
            // while it fades out, which reads as a burst from behind the flash.
            appear->SetAlpha(0.9f);
            appear->gameObject->transform.localScale = glm::vec3(0.9f);
            engine::DOScale(appear->gameObject, 1.15f, 0.5f);
            Fade(appear, 0.0f, 0.5f);
        }
        co_await engine::Wait(0.5);
        // Half a second has passed since the pointer was taken, so the Ref is asked again; a card
        // that has gone is left out and the next one follows.
        if (!cards[i]) continue;
        if (engine::Text* name = TextOf(card->FindChild("textName"))) {
            name->gameObject->SetActive(true);
            name->SetOutline(RatingOutlineColor(rating));
            name->SetText(ViewName(key));
            // The alpha is zeroed after the text has been set up and before the fade, otherwise
            // the name would stand there at full strength from its first frame.
            name->SetAlpha(0.0f);
            Fade(name, 1.0f, 0.5f);
        }
        // The picture that held the type badge while the card lay face down now becomes the rating
        // frame around the icon.
        if (engine::Image* frame = ChildImage(card, "ratingBox")) frame->SetSprite(SpriteDictionary::RatingFrame(rating));
        if (engine::Image* icon = ChildImage(card, "icon")) {
            icon->SetSprite(ItemIcon(ItemType(key), key));
            icon->gameObject->SetActive(true);
        }
        Fade(flash, 0.0f, 0.5f);
    }
    co_await engine::Wait(0.5);
    // Offered only after the last card has turned. The button was reset to alpha 0 in
    // ResetSetting, so the fade starts from nothing.
    if (engine::GameObject* ok = btnOKObj.Get()) {
        ok->SetActive(true);
        FadeGroup(ok, 1.0f, 0.5f);
    }
}

// One round lasts 8 seconds: 2 to fade in, 2 at full strength, 2 to fade out and 2 hidden. The
// loop has no end of its own; it goes on behind the hidden prompt until ResetSetting stops the
// component's routines.
engine::Routine RandomBoxAnimation::TouchPromptLoop() {
    engine::Text* prompt = textTouch.Get();
    if (!prompt) co_return;
    for (;;) {
        Fade(prompt, 1.0f, 2.0f);
        co_await engine::Wait(2.0);
        co_await engine::Wait(2.0);
        Fade(prompt, 0.0f, 2.0f);
        co_await engine::Wait(2.0);
        co_await engine::Wait(2.0);
    }
}

void RandomBoxAnimation::TouchScreen() { isTouch = true; }

// Puts the reveal back to its resting state and returns to the page it was opened from, the store
// when isStore is set, else the inventory. If that page no longer exists, the HUD is sent to the
// map so the player isn't left on an empty screen.
void RandomBoxAnimation::BtnOK() {
    ResetSetting();
    if (isStore) ShowPage(storePageObj, true);
    else ShowPage(inventoryPageObj, true);
    gameObject->SetActive(false);
    // Opened from nowhere that is still there: the HUD goes back to the map.
    if (!(isStore ? storePageObj : inventoryPageObj))
        if (LocalMapUIViewController* view = hud.Get()) view->TouchToMain();
}

void RandomBoxAnimation::BoxAnimation() { Fade(whiteObj.Get(), 0.0f, 1.0f); }

void RandomBoxAnimation::ResetSetting() {
    // The routines must stop before the cards are cleared below: ShowItemCardBack goes back to
    // cards[i] after a wait and would index an emptied vector.
    StopAllRoutines();
    isTouch = false;
    if (engine::GameObject* ok = btnOKObj.Get()) {
        ok->SetActive(false);
        if (auto* group = ok->GetComponent<engine::CanvasGroup>()) group->alpha = 0.0f;
    }
    if (engine::GameObject* catcher = touchSceenBtn.Get()) catcher->SetActive(false);
    if (engine::Text* prompt = textTouch.Get()) prompt->gameObject->SetActive(false);
    for (const engine::Ref<engine::GameObject>& card : cards)
        if (engine::GameObject* object = card.Get()) {
            // Hiding the card first takes it off the screen whether or not Destroy removes it at
            // once.
            object->SetActive(false);
            engine::Destroy(object);
        }
    cards.clear();
}

// Builds the reveal once and leaves it inactive until ShowAnimation. The order of creation is the
// order of drawing: cards, prompt, white cover, touch surface and OK button, so the button lies
// above the full-screen surfaces.
RandomBoxAnimation* RandomBoxAnimation::Build(engine::GameObject* canvas, LocalMapUIViewController& hud) {
    engine::GameObject* root = shellui::StretchPanel(canvas, "RandomBoxAnimation", kBackdrop)->gameObject;
    auto* reveal = root->AddComponent<RandomBoxAnimation>();
    reveal->hud = &hud;
    shellui::Label(root, "textTitle", "새 아이템", 36.0f, kGold, {0.5f, 1.0f}, {400.0f, 60.0f}, {0.0f, -60.0f})->bold =
        true;
    engine::GameObject* group = engine::GameObject::Create("itemGroup", root);
    engine::RectTransform::Of(group)->SetStretch();
    reveal->itemGroup = group;
    engine::Text* prompt = shellui::Label(root, "textTouch", "화면을 터치하세요", 30.0f, kClearWhite, {0.5f, 0.0f},
                                          {500.0f, 56.0f}, {0.0f, 70.0f});
    prompt->gameObject->SetActive(false);
    reveal->textTouch = prompt;
    engine::Image* white = shellui::StretchPanel(root, "whiteObj", kClearWhite);
    white->raycastTarget = false;
    reveal->whiteObj = white;
    // Fully transparent but still a raycast target, unlike the white cover before it, so a touch
    // anywhere on the screen counts.
    engine::Image* catcher = shellui::StretchPanel(root, "touchSceenBtn", {0.0f, 0.0f, 0.0f, 0.0f});
    catcher->gameObject->AddComponent<engine::Button>()->OnClick().AddListener(reveal,
                                                                               [reveal] { reveal->TouchScreen(); });
    catcher->gameObject->SetActive(false);
    reveal->touchSceenBtn = catcher->gameObject;
    engine::Button* ok = OkButton(root);
    ok->OnClick().AddListener(reveal, [reveal] { reveal->BtnOK(); });
    reveal->btnOKObj = ok->gameObject;
    root->SetActive(false);
    return reveal;
}

// --- Upgrade reveal ---

void UpgradeAnimation::UpgradeAnimationAction(const engine::Json& record, const std::string& key, int rating) {
    if (LocalMapUIViewController* view = hud.Get()) inventoryPageObj = view->inventoryPageObj;
    // ResetSetting of this class does not stop routines, unlike that of the box reveal, so a run
    // still under way has to be ended here or two would work on the same objects.
    StopAllRoutines();
    ResetSetting();
    gameObject->SetActive(true);
    ShowPage(inventoryPageObj, false);
    itemKey = key;
    itemRating = rating;
    itemType = ItemType(key);
    jsonObj = record.Clone();
    StartRoutine(UpgradeAnimationProcess());
}

// Brings in the three items that were spent, one every half second, and is awaited by
// UpgradeAnimationProcess. The copies stay in itemBeforeObjs afterwards, since the process slides
// them together and SetUpgradedItem hides them.
engine::Routine UpgradeAnimation::ShowBeforeItems() {
    // The copies of a former upgrade go before the new ones come.
    for (const engine::Ref<engine::GameObject>& copy : itemBeforeObjs)
        if (engine::GameObject* object = copy.Get()) engine::Destroy(object);
    itemBeforeObjs.clear();
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* copy =
            engine::GameObject::Create("itemSingleIcon" + std::to_string(i), beforeItemsGroup.Get());
        // Places the copies at -4, 0 and 4 units, so the middle one already stands where the other
        // two will meet.
        const float x = kCopyStep * static_cast<float>(i) - kCopyStep;
        engine::RectTransform::Of(copy)->SetFixed({0.5f, 0.5f}, {190.0f, 190.0f}, {x * kRevealUnit, 0.0f});
        engine::Image* frame = Picture(copy, "ratingBox", {170.0f, 170.0f}, {0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
        // The spent items are one grade below the result, so an upgrade to rating 4 shows three
        // copies in the frame of rating 3.
        frame->SetSprite(SpriteDictionary::RatingFrame(itemRating - 1));
        engine::Image* icon = Picture(copy, "icon", {130.0f, 130.0f}, {0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
        icon->SetSprite(ItemIcon(itemType, itemKey));
        engine::Image* appear = Picture(copy, "appear", {230.0f, 230.0f}, {0.0f, 0.0f}, {1.0f, 0.9f, 0.5f, 0.0f});
        appear->SetSprite("Sprite/effect/roundAppear");
        itemBeforeObjs.emplace_back(copy);
        Fade(appear, 0.8f, 0.5f);
        PlaySound("showItem");
        for (engine::Image* part : {frame, icon}) {
            part->gameObject->transform.localScale = glm::vec3(0.0f);
            engine::DOScale(part->gameObject, 1.0f, 0.2f).SetEase(engine::Ease::OutQuint);
            Fade(part, 1.0f, 0.5f);
        }
        co_await engine::Wait(0.5);
        // Ends this routine if the copy vanished during the wait. The awaiting process carries on,
        // which is why it checks the list's size and each copy before moving them.
        if (!itemBeforeObjs.back()) co_return;
        Fade(appear, 0.0f, 0.5f);
    }
}

engine::Routine UpgradeAnimation::UpgradeAnimationProcess() {
    if (engine::GameObject* backdrop = blackObj.Get()) backdrop->SetActive(true);
    co_await ShowBeforeItems();
    // Only the outer copies move; both slide to x = 0, onto the middle one. The flare starts half
    // a second into this one-second slide and so peaks after the copies have met.
    for (size_t i : {size_t{0}, size_t{2}})
        if (i < itemBeforeObjs.size())
            if (engine::GameObject* copy = itemBeforeObjs[i].Get())
                MoveAnchoredX(copy, 0.0f, 1.0f).SetEase(engine::Ease::InExpo);
    co_await engine::Wait(0.5);
    if (engine::Image* flare = flareObj.Get()) {
        Fade(flare, 1.0f, 1.0f, engine::Ease::InExpo);
        engine::DOScale(flare->gameObject, 3.0f, 1.0f).SetEase(engine::Ease::InExpo);
    }
    co_await engine::Wait(1.0);
    Fade(whiteObj.Get(), 1.0f, 0.5f);
    co_await engine::Wait(0.5);
    // The exchange happens once the white cover has had its full half second to become opaque, so
    // the player doesn't see the copies vanish and the card appear.
    SetUpgradedItem();
    co_await engine::Wait(1.0);
    Fade(whiteObj.Get(), 0.0f, 0.5f);
    co_await engine::Wait(1.0);
    if (engine::GameObject* ok = btnOKObj.Get()) {
        ok->SetActive(true);
        FadeGroup(ok, 1.0f, 0.5f);
    }
}

void UpgradeAnimation::SetUpgradedItem() {
    if (engine::Image* flare = flareObj.Get()) {
        // Two kills are needed because the growth is a tween on the game object and the fade one
        // on the Image. The flare then returns to alpha 0 and scale 2, the state Build gave it, so
        // the next upgrade grows it from 2 to 3 again.
        engine::TweenSystem::Kill(flare->gameObject);
        engine::TweenSystem::Kill(flare);
        flare->SetAlpha(0.0f);
        flare->gameObject->transform.localScale = glm::vec3(2.0f);
    }
    engine::GameObject* card = itemUpgradeIcon.Get();
    if (card) card->SetActive(true);
    // The copies are merely hidden here; they are destroyed when ShowBeforeItems starts the next
    // upgrade.
    for (const engine::Ref<engine::GameObject>& copy : itemBeforeObjs)
        if (engine::GameObject* object = copy.Get()) object->SetActive(false);
    if (engine::GameObject* aura = auraEffect.Get()) {
        const engine::Color color = RatingGlowColor(itemRating, true);
        if (engine::Image* image = ImageOf(aura)) image->color = color;
        if (engine::Image* particles = ChildImage(aura, "particles")) particles->color = color;
        aura->SetActive(true);
        aura->transform.localScale = glm::vec3(0.94f);
        // Swings between 0.94 and 1.04 without end, until ResetSetting kills it.
        engine::DOScale(aura, 1.04f, 1.2f).SetLoops(-1, engine::LoopType::Yoyo).SetEase(engine::Ease::InOutSine);
    }
    if (!card) return;
    if (engine::Image* face = ImageOf(card)) face->SetSprite(ItemButtonSprite(itemRating));
    engine::Text* name = TextOf(card->FindChild("textName"));
    engine::Text* desc = TextOf(card->FindChild("textDesc"));
    if (name) name->SetText(ViewName(itemKey));
    if (desc) desc->SetText(ItemDescription(itemKey, jsonObj));
    for (engine::Text* text : {name, desc})
        if (text) text->SetOutline(RatingOutlineColor(itemRating));
    engine::GameObject* frame = card->FindChild("ratingBox");
    if (engine::Image* image = ImageOf(frame)) image->SetSprite(SpriteDictionary::RatingFrame(itemRating));
    // The icon is reached as the frame's first child, which is how Build makes it. Another child
    // placed before it would receive the item's picture instead.
    if (engine::Image* icon = ImageOf(frame ? frame->Child(0) : nullptr)) icon->SetSprite(ItemIcon(itemType, itemKey));
}

// The button becomes active after the last wait of UpgradeAnimationProcess, so no routine is left
// to stop here. As in the box reveal, a page that is gone sends the HUD back to the map.
void UpgradeAnimation::BtnOK() {
    ResetSetting();
    ShowPage(inventoryPageObj, true);
    gameObject->SetActive(false);
    if (!inventoryPageObj)
        if (LocalMapUIViewController* view = hud.Get()) view->TouchToMain();
}

// Serves both the start of an upgrade and its end, and therefore brings every part that the
// process changes back to its starting state, apart from the copies, which ShowBeforeItems
// replaces.
void UpgradeAnimation::ResetSetting() {
    for (const engine::Ref<engine::GameObject>* object : {&itemUpgradeIcon, &blackObj, &btnOKObj, &auraEffect})
        if (engine::GameObject* o = object->Get()) o->SetActive(false);
    // The aura's breathing and a flare cut short end here rather than pile up over upgrades.
    if (engine::GameObject* aura = auraEffect.Get()) engine::TweenSystem::Kill(aura);
    if (engine::Image* flare = flareObj.Get()) {
        engine::TweenSystem::Kill(flare->gameObject);
        engine::TweenSystem::Kill(flare);
        flare->SetAlpha(0.0f);
        flare->gameObject->transform.localScale = glm::vec3(2.0f);
    }
    if (engine::GameObject* ok = btnOKObj.Get())
        if (auto* group = ok->GetComponent<engine::CanvasGroup>()) group->alpha = 0.0f;
    SetAlpha(whiteObj.Get(), 0.0f);
}

// The order of creation layers the scene: backdrop, copies, flare, aura, result card, white cover,
// OK button. The cover has to come after the card to hide the exchange, and the button after the
// cover.
UpgradeAnimation* UpgradeAnimation::Build(engine::GameObject* canvas, LocalMapUIViewController& hud) {
    engine::GameObject* root = engine::GameObject::Create("UpgradeAnimation", canvas);
    engine::RectTransform::Of(root)->SetStretch();
    auto* reveal = root->AddComponent<UpgradeAnimation>();
    reveal->hud = &hud;
    engine::Image* backdrop = shellui::StretchPanel(root, "blackObj", kBackdrop);
    backdrop->gameObject->SetActive(false);
    reveal->blackObj = backdrop->gameObject;
    shellui::Label(backdrop->gameObject, "textTitle", "강화 결과", 36.0f, kGold, {0.5f, 1.0f}, {400.0f, 60.0f},
                   {0.0f, -44.0f})
        ->bold = true;
    engine::GameObject* group = engine::GameObject::Create("beforeItemsGroup", root);
    engine::RectTransform::Of(group)->SetFixed({0.5f, 0.5f}, {1000.0f, 240.0f}, {0.0f, 20.0f});
    reveal->beforeItemsGroup = group;

    engine::Image* flare = Picture(root, "flareObj", {180.0f, 180.0f}, {0.0f, 20.0f}, {1.0f, 0.95f, 0.75f, 0.0f});
    flare->SetSprite("Sprite/effect/roundFlare");
    flare->gameObject->transform.localScale = glm::vec3(2.0f);
    reveal->flareObj = flare;

    engine::Image* aura = Picture(root, "auraEffect", kResultCardSize + glm::vec2(70.0f), {0.0f, 20.0f});
    aura->SetSprite("Sprite/effect/roundAura");
    Picture(aura->gameObject, "particles", kResultCardSize + glm::vec2(40.0f), {0.0f, 0.0f})
        ->SetSprite("Sprite/effect/roundAura");
    aura->gameObject->SetActive(false);
    reveal->auraEffect = aura->gameObject;

    engine::Image* card =
        shellui::Panel(root, "itemUpgradeIcon", engine::Colors::white, {0.5f, 0.5f}, kResultCardSize, {0.0f, 20.0f});
    card->raycastTarget = false;
    // The face follows the rounded background inside its rim.
    engine::Image* inner =
        shellui::StretchPanel(card->gameObject, "face", engine::Colors::white, {12.0f, 12.0f, 12.0f, 12.0f});
    inner->SetSprite("Sprite/ui/cardPanel");
    inner->raycastTarget = false;
    engine::Text* name = shellui::Label(card->gameObject, "textName", "", 32.0f, engine::Colors::white, {0.5f, 1.0f},
                                        {kResultCardSize.x - 40.0f, 56.0f}, {0.0f, -46.0f});
    name->bold = true;
    engine::Image* frame = Picture(card->gameObject, "ratingBox", {150.0f, 150.0f}, {0.0f, 62.0f});
    // Has to stay the frame's first child, because SetUpgradedItem finds it by position and not by
    // name.
    Picture(frame->gameObject, "icon", {116.0f, 116.0f}, {0.0f, 0.0f});
    engine::Text* desc = shellui::Label(card->gameObject, "textDesc", "", 24.0f, {0.92f, 0.94f, 1.0f, 1.0f},
                                        {0.5f, 0.0f}, {kResultCardSize.x - 60.0f, 150.0f}, {0.0f, 95.0f});
    desc->alignment = engine::Text::Anchor::UpperCenter;
    card->gameObject->SetActive(false);
    reveal->itemUpgradeIcon = card->gameObject;

    engine::Image* white = shellui::StretchPanel(root, "whiteObj", kClearWhite);
    white->raycastTarget = false;
    reveal->whiteObj = white;
    engine::Button* ok = OkButton(root);
    ok->OnClick().AddListener(reveal, [reveal] { reveal->BtnOK(); });
    reveal->btnOKObj = ok->gameObject;
    root->SetActive(false);
    return reveal;
}

// --- Odds box ---

void ProbabilityShower::DisableBox() {
    // The component sits on the canvas it closes, so destroying the canvas takes the shade, the
    // box and this component with it. The own object stands in when the canvas Ref is empty.
    engine::GameObject* target = canvas ? canvas.Get() : gameObject;
    if (target) engine::Destroy(target);
}

// Makes a fresh box with its own canvas at order 21, one above the reveals' 20, so the odds can be
// read over them. The parent is optional; without one the canvas stays where MakeCanvas put it.
engine::GameObject* ProbabilityShower::Make(engine::GameObject* parent) {
    engine::GameObject* canvas = shellui::MakeCanvas("ProbabilityShower", kUpperCanvasOrder + 1);
    if (parent) canvas->SetParent(parent);
    engine::Image* shade = shellui::StretchPanel(canvas, "shade", {0.0f, 0.0f, 0.0f, 0.6f});
    engine::Image* box =
        shellui::Panel(shade->gameObject, "box", {0.1f, 0.12f, 0.18f, 1.0f}, {0.5f, 0.5f}, {760.0f, 420.0f});
    auto* shower = canvas->AddComponent<ProbabilityShower>();
    shower->canvas = canvas;
    shower->box = box->gameObject;
    shellui::Label(box->gameObject, "textTitle", "등급별 확률", 32.0f, kGold, {0.5f, 1.0f}, {600.0f, 56.0f},
                   {0.0f, -40.0f})
        ->bold = true;
    struct Row {
        const char* name;
        const char* boxType;
    };
    float y = -110.0f;
    for (const Row& row : {Row{"입문 장비 상자", "entryEquipBox"}, Row{"일반 장비 상자", "normalEquipBox"},
                           Row{"특별 장비 상자", "specialEquipBox"}}) {
        // The percentages are asked of GetItemScript rather than written here, and turned into
        // text once. An open box would therefore keep its figures if the odds changed.
        const RatingOdds odds = GetItemScript::BoxOddsOf(row.boxType);
        const std::string line =
            fmt::format("{}  D {}%  C {}%  B {}%  A {}%  S {}%", row.name, odds.d, odds.c, odds.b, odds.a, odds.s);
        shellui::Label(box->gameObject, std::string("text_") + row.boxType, line, 24.0f, engine::Colors::white,
                       {0.5f, 1.0f}, {700.0f, 44.0f}, {0.0f, y});
        // The rows go down by 60 from -110, so the three lines stand at -110, -170 and -230, clear
        // of the title above and the close button below.
        y -= 60.0f;
    }
    engine::Button* close = shellui::MakeButton(box->gameObject, "DisableBox", "닫기", {0.6f, 0.2f, 0.2f, 1.0f},
                                                {0.5f, 0.0f}, {200.0f, 60.0f}, {0.0f, 50.0f}, nullptr);
    close->OnClick().AddListener(shower, [shower] { shower->DisableBox(); });
    return canvas;
}

// --- The interface's reveals ---

void BuildItemReveals(LocalMapUIViewController& hud) {
    engine::GameObject* canvas = shellui::MakeCanvas("UpperUICanvas", kUpperCanvasOrder);
    RandomBoxAnimation* box = RandomBoxAnimation::Build(canvas, hud);
    UpgradeAnimation* upgrade = UpgradeAnimation::Build(canvas, hud);
    auto* grants = canvas->AddComponent<GetItemScript>();
    grants->randomBoxAnimation = box;
    grants->upgradeAnimation = upgrade;
    // The odds box is registered as a template and built anew at each request, unlike the two
    // reveals, which are made once and reused. That fits DisableBox, which destroys the box
    // instead of hiding it.
    engine::Prefabs::Register(kProbabilityShowerTemplate,
                              [](engine::GameObject* parent) { return ProbabilityShower::Make(parent); });
}
