// The game's sound service: one music source, one effect source, the three sound tables, and music
// and effects played by name.
#pragma once

#include <initializer_list>
#include <string>

#include "core/tables/SerializableDictionary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

class SoundController : public engine::Component, public engine::Singleton<SoundController> {
public:
    // Makes the persistent "SoundController" object with its tables filled from data/sound.
    static SoundController* Create();

    SoundDictionary cityBgmDictionary;  // city tracks; the city's music player picks one at random
    SoundDictionary bgmDictionary;      // music by name
    SoundDictionary sfxDictionary;      // effects by name
    std::string lastSFXName;            // the last effect played through the one-name PlaySFX

    // The music and effect sources (their volumes are the music and effect volumes).
    engine::MusicSource& BGMSource();
    engine::EffectSource& sfxSource();

    void Awake() override;
    void OnDestroy() override;

    // Stops the music, then plays the track `bgmName`. A name missing from the table is logged
    // and the music stays stopped.
    void PlayBGM(const std::string& bgmName, bool isLoop);
    void StopBGM();
    // Stops the music only while it is the track `bgmName` (the city's own music then takes over).
    void StopBGMIfPlaying(const std::string& bgmName);
    // The volumes the settings page saved ("BGMVolume", "SFXVolume") put on the sources; a source
    // without a saved volume keeps its own.
    void ApplySavedVolumes();
    // Plays `sfxName` once over whatever plays and returns its length in seconds. A missing name
    // is logged and gives 0, so a caller that waits for it goes on at once.
    float PlaySFX(const std::string& sfxName);
    // Plays one of the named effects, chosen uniformly at random.
    void PlaySFX(const std::string& sfxName0, const std::string& sfxName1);
    void PlaySFX(const std::string& sfxName0, const std::string& sfxName1, const std::string& sfxName2);
    void PlaySFX(const std::string& sfxName0, const std::string& sfxName1, const std::string& sfxName2,
                 const std::string& sfxName3);

    // The echo filter over music and effects (the slow-motion ending of a story battle).
    void SetEcho(bool on);

    // Fills the three tables from the clips the audio system has loaded (tables already filled keep
    // their entries).
    void FillTables();

private:
    void PlayOneOf(std::initializer_list<const std::string*> names);
};
