#pragma once
#include <windows.h>

// The desktop colour while the layer is in use, and ProgMan's colour key:
// the shell paints the background in it and the layered window leaves it
// out, so the scene behind shows through. The icons keep this opacity.
static const COLORREF LayerKeyColour = RGB(0x22, 0x22, 0x22);
static const BYTE LayerOpacity = 220;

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
