// The world's sound: the audio system with the game's clips, advanced once a frame in real time.
#pragma once

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace engine {

class AudioService : public Subsystem {
public:
    // Plays through `backend` (silent without one) and loads the clips of data/sound.
    explicit AudioService(std::unique_ptr<AudioBackend> backend = nullptr);
    void Update() override;

    AudioSystem& Audio() { return audio; }
    // The running world's sound, made silent on first use when the app gave it none.
    static AudioSystem& Get();

private:
    AudioSystem audio;
};

}  // namespace engine
