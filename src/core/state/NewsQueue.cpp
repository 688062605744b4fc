// The news queue: the lines waiting for the city's ticker, every line shown so far, and whether the
// ticker may show news now.
#include "core/state/NewsQueue.h"

#include "core/tables/GameText.h"

void NewsQueue::Awake() { ClaimInstance(this); }

void NewsQueue::OnDestroy() { ReleaseInstance(this); }

std::string NewsQueue::ConvertColoredText(const std::string& content, const std::string& message, bool isMessage) {
    std::string text = ReplaceAll(ReplaceAll(message, "{0}", "<color=#ffD200ff>" + content + "</color>"), "{1}", "\n");
    if (isMessage && Instance()) Instance()->messageList.push_back(text);
    return text;
}
