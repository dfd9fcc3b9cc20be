#pragma once

// Moves on to the next wallpaper when the automatic-change interval is up.
void AutoChangeStep();

// Creates the device anew and reloads the current wallpaper.
void ReloadScene();

void SwitchToWallpaper(const wchar_t* meshPath);
void EnterScreenSaverMode();

// The device, scene and input steps that follow the desktop steps of a
// resume from shutdown mode.
void ResumeGraphicsAfterShutdown();
