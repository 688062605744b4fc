// The city's news: the ticker that shows queued lines one at a time with its badge of waiting lines,
// and the notice page that lists them all and can dismiss them.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
class CanvasGroup;
}  // namespace engine
class LocalMapUIViewController;

// Local heights of the line inside the box: waiting, shown, leaving.
inline constexpr float kMessageWaitY = 3.57f;
inline constexpr float kMessageShowY = 3.87f;
inline constexpr float kMessageLeaveY = 4.17f;
// Seconds a line stays on screen while the HUD is free.
inline constexpr float kMessageShowSeconds = 5.0f;

class MessageReader : public engine::Component, public engine::Singleton<MessageReader> {
public:
    bool nowShowing = false;   // a line is on screen
    float messageTime = 0.0f;  // seconds the line has been shown
    int showMessageCount = 0;  // the count last written on the badge
    engine::Ref<engine::Text> textMessage, textMessageCount;
    engine::Ref<engine::CanvasGroup> textCanvasGroup;
    engine::Ref<engine::GameObject> messageBox, messageBoxGroup, messageObj, messageCounterCircle;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Appends a line to the news queue ("addNormalMessage").
    void AddNormalMessage(const std::string& message);
    void MessageCheckAndShow();
    void CheckMessageCount();
    void SetMessage();
    void HideMessage();
    void ResetTextPos();

    // Makes the ticker and the notice page under the HUD's canvas.
    static MessageReader* Build(LocalMapUIViewController& hud);

private:
    engine::Routine ShowMessageProcess(std::string message);
    engine::Routine SetSizeFitText();
    void MoveText(float y, float alpha, float duration);
    engine::Tween textMove, textFade;  // the line's last move and fade, ended by the next
};

// The notice page: every waiting line at once, and a button that dismisses them all.
class NoticeScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_content;  // the list's container
    engine::Ref<engine::GameObject> page;       // the object shown and hidden
    std::vector<std::string> messageList;       // the queue as listed when opened

    void OnEnable() override;
    void OnDisable() override;
    void OpenPage();
    void ClosePage();
    void ConfirmAllMessage();

private:
    void ClearList();
};
