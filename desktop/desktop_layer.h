#pragma once
#include <windows.h>

#include "desktop/shell_tree.h"

// The desktop colour while the layer is in use, and ProgMan's colour key:
// the shell paints the background in it and the layered window leaves it
// out, so the scene behind shows through. The icons keep this opacity.
static const COLORREF LayerKeyColour = RGB(0x22, 0x22, 0x22);
static const BYTE LayerOpacity = 220;

// The desktop layer is one of three (desktop/layer_kind.h), chosen at run
// time from the system and the DesktopLayer setting. The rest of the program
// sees only these calls: place the layer, take the desktop (EnterDesktopLayer,
// ResumeFromShutdown), give it back (LeaveDesktopLayer, EnterShutdownMode),
// the window to draw on, and, in desktop/mouse_pass.h, what counts as the
// empty desktop under the cursor.

// Chooses the layer and, for the newer ones, puts Skyvane's own window in
// the shell's tree, ready for a device. Runs before each device that is to
// show the scene on the desktop.
void PlaceDesktopLayer();

// The window the device draws on: Skyvane's own window in the newer layers,
// the root desktop window in the classic one.
HWND LayerDrawWindow();
// False once the shell has taken Skyvane's window away with its own.
bool LayerWindowAlive();
// Sizes Skyvane's window to its parent again, as the display may have changed.
void FitLayerWindow();

// The shell has started again ("TaskbarCreated"): its windows are new. True
// when the scene must be loaded onto a new device on the layer found now.
bool FindDesktopLayerAgain();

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
