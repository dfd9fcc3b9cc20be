#pragma once

// The options dialog over the program's settings, with the effects its
// controls have on the device, the tour and the tray menu.
void OpenProgramOptions();

// The tray menu in the language of the settings.
void TranslateProgramMenu();

// An overlay whose font the device could not make is switched off: the
// captions, the frame-rate text.
void TurnOffRefusedOverlays();
