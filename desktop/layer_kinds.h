// What each kind of desktop layer does differently, behind one table of
// calls. ChooseLayerKind picks the kind once per placement; everything else
// asks the kind's table. A new kind is one new file with its table.
#pragma once
#include <windows.h>

#include "desktop/desktop_state.h"

struct DesktopLayerKind {
    // Skyvane's own window in the shell's tree, filling `parent`-to-be; null
    // where the scene is drawn on the root desktop window, or when the shell
    // lacks the windows the kind needs.
    HWND (*CreateLayerWindow)(HINSTANCE instance, HWND progMan);
    // Makes the desktop show the scene: the key colour and a keyed, layered
    // "ProgMan" in the classic layer; nothing where the shell composes it.
    void (*TakeLook)(DesktopState& desktop);
    // Gives the user's desktop colour back where the layer changed it.
    void (*GiveColourBack)(const DesktopState& desktop);
    // A plain "ProgMan" again where the layer made it layered.
    void (*GiveStyleBack)(const DesktopState& desktop);
    // The colour to give back later: the one saved before the key colour
    // went on, or the system's where the layer never touches it.
    COLORREF (*UserColour)(const DesktopState& desktop);
    // The cursor is over the empty desktop: the root desktop window seen
    // through the keyed "Progman", or the icon view where it has no icon.
    bool (*CursorOverEmptyDesktop)(const DesktopState& desktop, POINT cursor);
    // The layer takes the wallpaper picture away, so a picture or colour
    // someone else sets must be taken back.
    bool RemovesWallpaperPicture;
    // The icon view cannot see the mouse: presses on the empty desktop are
    // handed to it.
    bool HandsClicksToShell;
};

extern const DesktopLayerKind ClassicLayer;
extern const DesktopLayerKind BehindIconsLayer;
extern const DesktopLayerKind Win24H2Layer;

const DesktopLayerKind& LayerKindOf(LayerKind kind);
