// The long-lived services the shell makes, and the few calls by which the splash, the title and
// MainManager reach sound, the loading page and popups.
#pragma once

#include <string>

// Makes the persistent services that are missing (MainManager, SaveDataController, PopUpController,
// CheckNetwork; with `withSynchronizer` also the cloud synchronizer, whose start checks the sign-in).
void EnsureAppServices(bool withSynchronizer);

// Plays a sound effect by name; a missing name is logged and nothing plays.
void PlayEffectSound(const std::string& name);
// Plays a music track by name (looping when asked); a missing name is logged.
void PlayMusic(const std::string& name, bool loop);
void SetMusicVolume(float volume);
// Carries the player to another scene through the loading page, with its two captions.
void StartSceneLoading(const std::string& sceneName, const std::string& korean, const std::string& english);
// The receiving scene is set up: the loading page may close.
void EndSceneLoading();
// Puts the topmost popup in front of everything.
void BringPopupToFront();
