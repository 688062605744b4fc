// The news queue: the lines waiting for the city's ticker, every line shown so far, and whether the
// ticker may show news now.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

// Lives on the game state's object and goes with it. Every floor may queue a line; the ticker
// (city/ui/MessageReader) reads the queue.
class NewsQueue : public engine::Component, public engine::Singleton<NewsQueue> {
public:
    std::vector<std::string> messageList;       // lines waiting for the ticker
    std::vector<std::string> totalMessageList;  // every news line shown so far
    bool canShowMessage = true;

    void Awake() override;
    void OnDestroy() override;

    // `message` with {0} = content in the highlight colour and {1} = a line break; queued as news
    // when isMessage (and a queue stands).
    static std::string ConvertColoredText(const std::string& content, const std::string& message, bool isMessage);
};
