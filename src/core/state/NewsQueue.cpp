// The news queue: the lines waiting for the city's ticker, every line shown so far, and whether the
// ticker may show news now.
#include "core/state/NewsQueue.h"

#include "core/tables/GameText.h"

NewsQueue* NewsQueue::instance = nullptr;

void NewsQueue::Awake() { engine::KeepFirstInstance(instance, this); }

void NewsQueue::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string NewsQueue::ConvertColoredText(const std::string& content, const std::string& message, bool isMessage) {
    std::string text = ReplaceAll(ReplaceAll(message, "{0}", "<color=#ffD200ff>" + content + "</color>"), "{1}", "\n");
    if (isMessage && instance) instance->messageList.push_back(text);
    return text;
}
