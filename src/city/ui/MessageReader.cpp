// The news ticker of the city HUD, one line at a time in a box that fits it, paused while a page
// covers the HUD; and the notice page of the waiting lines.
#include "city/ui/MessageReader.h"

#include "city/ui/LocalMapUIViewController.h"
#include "core/events/EventManager.h"
#include "core/shell/Widgets.h"
#include "core/state/GameManager.h"
#include "core/state/MainManager.h"
#include "core/state/NewsQueue.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {

// Moves news lines from a shared queue to the screen, one after another. The addNormalMessage
// event appends to NewsQueue's messageList; Update takes the front line when none is showing and
// starts ShowMessageProcess, which fits the box, fades the line in, holds it and fades it out.
// nowShowing is the lock between the two, and MoveText owns the tweens of the line. The notice
// page lists the same queue and can empty it, and Build creates both sets of objects and ties them
// to the HUD.
bool TutorialRuns() { return MainManager::Instance() && MainManager::Instance()->isTutorial; }
// A missing queue counts as free, so a routine waiting on this condition does not hang for lack of
// one.
bool HudFree() { return !NewsQueue::Instance() || NewsQueue::Instance()->canShowMessage; }

}  // namespace

void MessageReader::Start() {
    ClaimFirst(this);
    MoveText(kMessageWaitY, 0.0f, 0.0f);
    // The box and the badge both sit under messageObj, so this hides them together while the
    // reader itself stays enabled.
    if (TutorialRuns() && messageObj) messageObj->SetActive(false);
}

void MessageReader::OnEnable() {
    // Listens whenever it is enabled, so a ticker disabled and enabled again still hears the news.
    EventManager::Instance().UnlistenAll(this);
    EventManager::Instance().Listen("addNormalMessage", this,
                                    [this](const std::string&, engine::Object*, const EventParam& param) {
                                        AddNormalMessage(EventParamString(param));
                                    });
    NewsQueue* news = NewsQueue::Instance();
    // Puts the line back at its starting height only if nothing waits or shows, so enabling the
    // reader again does not make a visible line jump.
    if (news && news->messageList.empty() && !nowShowing) ResetTextPos();
}

void MessageReader::OnDisable() { EventManager::Instance().UnlistenAll(this); }

void MessageReader::OnDestroy() {
    EventManager::Instance().UnlistenAll(this);
    ReleaseInstance(this);
}

void MessageReader::Update() {
    // During the tutorial no line leaves the queue and the badge is not updated; both catch up
    // once isTutorial is false.
    if (TutorialRuns()) return;
    MessageCheckAndShow();
    CheckMessageCount();
}

void MessageReader::AddNormalMessage(const std::string& message) {
    // Without a NewsQueue the line is dropped.
    if (NewsQueue* news = NewsQueue::Instance()) news->messageList.push_back(message);
}

void MessageReader::MessageCheckAndShow() {
    NewsQueue* news = NewsQueue::Instance();
    if (!news || news->messageList.empty() || nowShowing) return;
    // Set before the routine starts, because the routine can wait many frames for a free HUD and
    // Update would otherwise take another line in the meantime.
    nowShowing = true;
    std::string line = news->messageList.front();
    // A line goes to totalMessageList as it leaves the queue, so messageList, and with it the
    // badge and the notice page, holds just the lines still waiting.
    news->totalMessageList.push_back(line);
    news->messageList.erase(news->messageList.begin());
    StartRoutine(ShowMessageProcess(std::move(line)));
}

void MessageReader::CheckMessageCount() {
    NewsQueue* news = NewsQueue::Instance();
    if (!news) return;
    const int waiting = static_cast<int>(news->messageList.size());
    // The label is rewritten only when the count changes. Build writes "0" and showMessageCount
    // starts at 0, so the two agree from the beginning.
    if (waiting != showMessageCount) {
        if (textMessageCount) textMessageCount->SetText(std::to_string(waiting));
        showMessageCount = waiting;
    }
    if (messageCounterCircle) messageCounterCircle->SetActive(waiting > 0);
}

// Moves and fades the line together. A duration of 0 or less sets both values at once; a longer
// one starts two tweens that are kept so the next call can end them.
void MessageReader::MoveText(float y, float alpha, float duration) {
    // A tween still running would keep writing the height or the alpha over the values set below,
    // so both are ended first.
    textMove.Kill();
    textFade.Kill();
    if (textMessage) {
        engine::GameObject* text = textMessage->gameObject;
        if (duration <= 0.0f) text->transform.localPosition.y = y;
        else textMove = engine::DOLocalMoveY(text, y, duration).SetEase(engine::Ease::OutQuint);
    }
    if (engine::CanvasGroup* group = textCanvasGroup.Get()) {
        if (duration <= 0.0f) {
            group->alpha = alpha;
            return;
        }
        // The fade may still run when the group is destroyed, so its getter and setter hold a Ref
        // and test it on each use.
        engine::Ref<engine::CanvasGroup> ref(group);
        textFade = engine::DOFade(
                       ref, [ref] { return ref ? ref->alpha : 0.0f; },
                       [ref](const float& a) {
                           if (ref) ref->alpha = a;
                       },
                       alpha, duration)
                       .SetEase(engine::Ease::OutQuint);
    }
}

// The line travels in one direction, from 3.57 to 3.87 as it appears and on to 4.17 as it leaves,
// and ResetTextPos then returns it to 3.57.
void MessageReader::SetMessage() { MoveText(kMessageShowY, 1.0f, 1.0f); }
void MessageReader::HideMessage() { MoveText(kMessageLeaveY, 0.0f, 1.0f); }
void MessageReader::ResetTextPos() { MoveText(kMessageWaitY, 0.0f, 0.0f); }

// Carries one line from the queue through its whole showing. It holds its own copy of the text,
// since the queue entry is erased before the routine starts.
engine::Routine MessageReader::ShowMessageProcess(std::string message) {
    co_await engine::WaitUntil(HudFree);
    // The text has to be in place before SetSizeFitText measures it.
    if (textMessage) textMessage->SetText(message);
    if (messageBoxGroup) messageBoxGroup->SetActive(true);
    co_await engine::Wait(0.1f);
    // Runs beside this routine: its two half-second steps fill the one-second wait below, so the
    // box has its size when the line fades in.
    StartRoutine(SetSizeFitText());
    co_await engine::Wait(1.0f);
    SetMessage();
    // Counts about fifty steps of 0.1 seconds. While a page covers the HUD the loop stops at the
    // second wait and the time does not advance, so the line keeps the rest of its five seconds
    // for afterwards.
    while (messageTime < kMessageShowSeconds) {
        co_await engine::Wait(0.1f);
        messageTime += 0.1f;
        co_await engine::WaitUntil(HudFree);
    }
    messageTime = 0.0f;
    HideMessage();
    co_await engine::Wait(1.0f);
    // The wait before this matches the one-second fade, so the jump back to the starting height
    // happens at alpha 0.
    ResetTextPos();
    // From here Update may start the next line, even while this routine is still closing the box.
    nowShowing = false;
    NewsQueue* news = NewsQueue::Instance();
    if (news && !news->messageList.empty()) co_return;  // the next line runs in the open box
    if (messageBox) {
        // The box closes in the reverse of its opening, height first and then width, down to the
        // 0.01 that Build gives it.
        engine::DOScaleY(messageBox.Get(), 0.01f, 0.5f).SetEase(engine::Ease::OutQuint);
        co_await engine::Wait(0.5f);
        engine::DOScaleX(messageBox.Get(), 0.01f, 0.5f).SetEase(engine::Ease::OutQuint);
        co_await engine::Wait(0.5f);
    }
    // A line queued while the box shrank starts it again at the next frame.
    if (messageBoxGroup && !nowShowing) messageBoxGroup->SetActive(false);
}

// Scales the box around the measured text, width first. Its unscaled size is 496 by 196 and 122 is
// added to each side length: a text 374 wide gives 496 / 496 = 1, and one 30 high gives 152 / 196,
// about 0.78. The text is a sibling of the box, so the scale does not stretch it.
engine::Routine MessageReader::SetSizeFitText() {
    if (!textMessage || !messageBox) co_return;
    const float width = textMessage->PreferredWidth();
    const float height = textMessage->PreferredHeight();
    engine::DOScaleX(messageBox.Get(), (width + 122.0f) / 496.0f, 0.5f).SetEase(engine::Ease::OutQuint);
    co_await engine::Wait(0.5f);
    engine::DOScaleY(messageBox.Get(), (height + 122.0f) / 196.0f, 0.5f).SetEase(engine::Ease::OutQuint);
    co_await engine::Wait(0.5f);
}

// --- Notice page ---

void NoticeScript::OnEnable() {
    NewsQueue* news = NewsQueue::Instance();
    ClearList();
    // Build adds this component before it sets m_content, so an enable in between has to end here.
    if (!news || !m_content) return;
    // The list is a copy taken on opening; lines that arrive later appear when the page is enabled
    // again.
    messageList = news->messageList;
    for (size_t i = 0; i < messageList.size(); ++i) {
        // Entries are 56 high and 64 apart, which leaves a gap of 8; the third one sits at -168.
        const float y = -40.0f - 64.0f * static_cast<float>(i);
        engine::Image* entry = shellui::Panel(m_content.Get(), "TextBox", {0.16f, 0.18f, 0.26f, 1.0f}, {0.5f, 1.0f},
                                              {880.0f, 56.0f}, {0.0f, y});
        entry->raycastTarget = false;
        shellui::Label(entry->gameObject, "Text", messageList[i], 22.0f, engine::Colors::white, {0.5f, 0.5f},
                       {860.0f, 52.0f});
    }
}

void NoticeScript::OnDisable() {
    // Released here as well as in ClosePage, so hiding the page by another route does not leave
    // the city's scrolling blocked.
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = false;
}

void NoticeScript::OpenPage() {
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = true;
    if (page) page->SetActive(true);
}

void NoticeScript::ClosePage() {
    if (GameManager* gm = GameManager::Instance()) gm->blockCityScroll = false;
    if (page) page->SetActive(false);
}

void NoticeScript::ConfirmAllMessage() {
    // The line on screen has already left the queue and runs to its end; the badge disappears at
    // the next CheckMessageCount.
    if (NewsQueue* news = NewsQueue::Instance()) news->messageList = {};
    messageList.clear();
    ClearList();
}

// Removes the entries of the previous opening; without it OnEnable would add the new ones on top
// of them.
void NoticeScript::ClearList() {
    if (!m_content) return;
    for (const auto& child : m_content->Children()) engine::Destroy(child.get());
}

// --- The ticker's objects ---

MessageReader* MessageReader::Build(LocalMapUIViewController& hud) {
    engine::GameObject* root = hud.gameObject;

    // The reader stays awake above the ticker it hides during the tutorial, so lines sent then still queue.
    engine::GameObject* holder = engine::GameObject::Create("MessageReader", root);
    engine::RectTransform::Of(holder)->SetStretch();
    auto* reader = holder->AddComponent<MessageReader>();
    engine::GameObject* ticker = engine::GameObject::Create("messageObj", holder);
    engine::RectTransform::Of(ticker)->SetFixed({0.5f, 1.0f}, {496.0f, 196.0f}, {0.0f, -150.0f});
    reader->messageObj = ticker;

    engine::GameObject* group = engine::GameObject::Create("messageBoxGroup", ticker);
    engine::RectTransform::Of(group)->SetStretch();
    reader->messageBoxGroup = group;
    engine::Image* box =
        shellui::Panel(group, "messageBox", {0.05f, 0.07f, 0.12f, 0.85f}, {0.5f, 0.5f}, {496.0f, 196.0f});
    box->raycastTarget = false;
    box->gameObject->transform.localScale = {0.01f, 0.01f, 1.0f};
    reader->messageBox = box->gameObject;
    engine::Text* text =
        shellui::Label(group, "textMessage", "", 26.0f, engine::Colors::white, {0.5f, 0.5f}, {900.0f, 60.0f});
    // Without wrapping the preferred width is that of the unbroken line, so a long line widens the
    // box instead of growing taller.
    text->wrap = false;
    text->alignment = engine::Text::Anchor::MiddleCenter;
    // The line's fade takes its box with it: the box shows only while it has a line to show, not
    // while it fits itself to the next line or closes.
    reader->textCanvasGroup = group->AddComponent<engine::CanvasGroup>();
    reader->textMessage = text;
    group->SetActive(false);

    // The notice page over the HUD.
    engine::Image* page =
        shellui::Panel(root, "NoticePage", {0.04f, 0.05f, 0.1f, 0.95f}, {0.5f, 0.5f}, {960.0f, 560.0f});
    auto* notice = page->gameObject->AddComponent<NoticeScript>();
    notice->page = page->gameObject;
    shellui::Label(page->gameObject, "Title", "알림", 32.0f, {1.0f, 0.82f, 0.2f, 1.0f}, {0.5f, 1.0f}, {300.0f, 56.0f},
                   {0.0f, -36.0f})
        ->bold = true;
    engine::GameObject* content = engine::GameObject::Create("m_content", page->gameObject);
    engine::RectTransform::Of(content)->SetStretch(20.0f, 90.0f, 20.0f, 70.0f);
    notice->m_content = content;
    // The buttons below and the badge share this Ref and test it before each call, so none of them
    // depends on the notice page still existing.
    engine::Ref<NoticeScript> noticeRef(notice);
    shellui::MakeButton(page->gameObject, "ConfirmAllMessage", "모두 확인", {0.16f, 0.36f, 0.62f, 1.0f}, {0.5f, 0.0f},
                        {200.0f, 60.0f}, {-120.0f, 46.0f}, [noticeRef] {
                            if (noticeRef) noticeRef->ConfirmAllMessage();
                        });
    shellui::MakeButton(page->gameObject, "ClosePage", "닫기", {0.3f, 0.3f, 0.36f, 1.0f}, {0.5f, 0.0f}, {200.0f, 60.0f},
                        {120.0f, 46.0f}, [noticeRef] {
                            if (noticeRef) noticeRef->ClosePage();
                        });
    // The component sits on the very object it hides. OpenPage still works from there, because the
    // badge, which lies outside the page, calls it directly.
    page->gameObject->SetActive(false);
    hud.noticePageObj = page->gameObject;

    // The badge of waiting lines opens the page.
    engine::Button* badge = shellui::MakeButton(ticker, "messageCounterCircle", "", {0.85f, 0.2f, 0.25f, 1.0f},
                                                {1.0f, 1.0f}, {44.0f, 44.0f}, {0.0f, -20.0f}, [noticeRef] {
                                                    if (noticeRef) noticeRef->OpenPage();
                                                });
    reader->textMessageCount = shellui::Label(badge->gameObject, "textMessageCount", "0", 22.0f, engine::Colors::white,
                                              {0.5f, 0.5f}, {44.0f, 44.0f});
    reader->messageCounterCircle = badge->gameObject;
    // Hidden until CheckMessageCount finds a waiting line.
    badge->gameObject->SetActive(false);
    return reader;
}
