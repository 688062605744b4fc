// The audio device seen by the audio system: one music channel, overlapping effect voices, echo.
#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {

// Volumes passed here are final (the system has already applied its global volume).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts `clip` on the music channel from its beginning, replacing what played there.
    virtual void PlayMusic(const ClipPtr& clip, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual bool IsMusicPlaying() const = 0;
    // Seconds into the music clip (wrapped for a loop); 0 when nothing plays.
    virtual float MusicTime() const = 0;

    // Starts `clip` once on a free effect voice, overlapping what already plays. `shotVolume`
    // stays with this shot; the effects volume scales every shot, also those already playing.
    virtual void PlayEffect(const ClipPtr& clip, float shotVolume) = 0;
    virtual void StopEffects() = 0;
    virtual void SetEffectsVolume(float volume) = 0;
    // Number of one-shots still sounding.
    virtual int PlayingEffectCount() const = 0;

    // Switches the echo on everything the device plays.
    virtual void SetEcho(bool on) = 0;

    // Called once a frame with unscaled seconds (sound does not follow the game's time scale).
    virtual void Update(float realSeconds) = 0;

    // Whether this device plays the clips' samples (a silent one only needs their lengths).
    virtual bool PlaysSamples() const { return true; }
};

}  // namespace engine
