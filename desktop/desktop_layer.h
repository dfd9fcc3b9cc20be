#pragma once
#include <windows.h>

// Switches the Desktop Window Manager's composition on or off where the
// system has one.
void SetComposition(bool enable);

void EnterDesktopLayer();
void EnterShutdownMode();
void ResumeFromShutdown();
void WallpaperGuard();

// Pieces of the exit undo list.
void LeaveDesktopLayerStyle();
void RestoreDesktopColour();
