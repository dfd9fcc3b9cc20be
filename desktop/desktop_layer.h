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

// Takes the desktop over: the key colour, the layered "ProgMan", no
// wallpaper picture, and the old wallpaper fading away.
void EnterDesktopLayer();

// Switches the live wallpaper off: the last frame becomes the wallpaper.
void EnterShutdownMode();

// Takes the desktop over again and brings the scene back on a new device.
// The cover check that follows is the caller's.
void ResumeFromShutdown();

// Someone else changed the wallpaper or the desktop colour while the layer
// is up: take the desktop back, keeping their colour to give back later.
void WallpaperGuard();

// The exit's undo list when the layer is up: the last frame as wallpaper,
// a plain "ProgMan", the graphics released, no tray icon, the user's colour.
void LeaveDesktopLayer();

// The scene can no longer be shown: "ProgMan" is made plain and the program
// counts as switched off, so its exit leaves the desktop alone.
void AbandonDesktopLayer();

void LeaveDesktopLayerStyle();
void RestoreDesktopColour();
