#pragma once
#include <windows.h>
#include <d3d9.h>

#include "desktop/desktop_state.h"
#include "desktop/shell_tree.h"
#include "render/monitor_views.h"
#include "settings/app_settings.h"

// The desktop colour while the layer is in use, and ProgMan's colour key:
// the shell paints the background in it and the layered window leaves it
// out, so the scene behind shows through. The icons keep this opacity.
static const COLORREF LayerKeyColour = RGB(0x22, 0x22, 0x22);
static const BYTE LayerOpacity = 220;

// The shell steps of the desktop layer. Each works on the DesktopState it is
// given and says what it did; putting them together into a change of mode,
// with the device, the tray and the fade, is the caller's.

// What placing and taking the layer need to know of the program.
struct LayerRequest {
    HINSTANCE Instance;
    DesktopLayerSetting Setting;
    unsigned char OsGeneration;  // 2: the system has wallpaper slideshows
    bool WallpaperSpans;         // the system lays one picture over every monitor
    MonitorLayoutSetting Layout;  // "primary": Skyvane's window over the primary alone
};

// "ProgMan" and the root desktop window, looked up now.
void FindShellWindows(DesktopState& desktop);

// Chooses the layer and, for the newer ones, puts Skyvane's own window in
// the shell's tree, ready for a device. Runs before each device that is to
// show the scene on the desktop.
void PlaceDesktopLayer(DesktopState& desktop, const LayerRequest& request);

// The window the device draws on: Skyvane's own window in the newer layers,
// the root desktop window in the classic one.
HWND LayerDrawWindow(const DesktopState& desktop);
// False once the shell has taken Skyvane's window away with its own.
bool LayerWindowAlive(const DesktopState& desktop);
// Sizes Skyvane's window to its parent again (to the primary monitor's part
// of it in "primary"), as the display may have changed.
void FitLayerWindow(const DesktopState& desktop, MonitorLayoutSetting layout);
// False when Skyvane's window no longer covers what FitLayerWindow would give
// it: the shell resized its windows after the monitors changed.
bool LayerWindowFits(const DesktopState& desktop, MonitorLayoutSetting layout);

// The shell has started again ("TaskbarCreated"): its windows are new. True
// when the scene must be loaded onto a new device on the layer found now.
// Switched off, the windows are looked up when the desktop is taken again;
// full screen, the scene comes to the new layer when that mode ends.
bool FindDesktopLayerAgain(DesktopState& desktop, const LayerRequest& request, bool switchedOff, bool fullScreen);

// Taking the desktop the first time: the user's colour and what is about to
// change kept, the layer's look, and the user's wallpaper picture's path
// read, for the fade to show it falling away.
void TakeDesktop(DesktopState& desktop);
// Then, once the fade has the old picture: the picture taken away where the
// layer removes it, the layout values written and the desktop redrawn.
void ClearDesktopPicture(DesktopState& desktop, const LayerRequest& request);

// Taking the desktop again after it was switched off: the layer placed
// anew (the shell's windows looked up first when they may have changed),
// the record written, the picture removed and the look taken.
void TakeDesktopAgain(DesktopState& desktop, const LayerRequest& request);

// Gives the desktop back while the device still holds the last frame: the
// user's colour, that frame (the part `snapshot` names) as the wallpaper
// picture, a plain "ProgMan", and the restore record deleted.
void GiveDesktopBack(DesktopState& desktop, IDirect3DDevice9* lastFrame, const SnapshotPart& snapshot);
// After the device that drew on it: Skyvane's window destroyed; the shell
// paints its own background, the snapshot, where it was.
void CloseDesktopLayer(DesktopState& desktop);

// The scene can no longer be shown: "ProgMan" is made plain and the desktop
// counts as given back; the restore record stays for the guard.
void AbandonDesktopLayer(DesktopState& desktop);

// A wallpaper or colour notice while the desktop is taken: nothing new, the
// echo of our own change, or somebody else's change (whose colour is then
// kept to give back later).
enum class WallpaperChange { None, Ours, Theirs };
WallpaperChange LookAtWallpaperChange(DesktopState& desktop);
// The monitors changed while the desktop is taken: the classic layer's
// picture laid out for the monitors there are now (none on one monitor,
// where the key colour is the whole desktop; the user's look over the
// others on several). The newer layers' pictures are the user's own.
void FitDesktopPictureToMonitors(DesktopState& desktop, const LayerRequest& request);
// Takes the desktop back from somebody else's change.
void TakeDesktopBack(DesktopState& desktop, const LayerRequest& request);
// The user's picture as it was read last, for the fade.
const wchar_t* OldWallpaperPicture(const DesktopState& desktop);
