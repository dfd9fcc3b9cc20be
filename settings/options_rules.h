// What each item of the options dialog's lists stands for.
#pragma once
#include <windows.h>

// Control ids of the options dialog.
enum : int {
    IDC_WINDOWS_GROUP = 1001,
    IDC_STARTUP = 1002,
    IDC_START_SWITCHED_OFF = 1003,
    IDC_SLOW_DOWN = 1004,
    IDC_LANGUAGE_LABEL = 1005,
    IDC_SCREENSAVER = 1006,
    IDC_WALLPAPERS_GROUP = 1007,
    IDC_AUTO_CHANGE = 1008,
    IDC_CAPTIONS = 1009,
    IDC_FONT = 1010,
    IDC_CAMERA_GROUP = 1011,
    IDC_CAMERA_CHANGE = 1012,
    IDC_BORDER_ROTATE = 1013,
    IDC_CURSOR_ROTATE = 1014,
    IDC_EYES = 1015,
    IDC_ZOOM = 1016,
    IDC_GRAPHICS_GROUP = 1017,
    IDC_QUALITY_LABEL = 1018,
    IDC_MESH_MODE = 1019,
    IDC_SHOW_FPS = 1020,
    IDC_DEFAULT = 1021,
    IDC_EXIT = 1022,
    IDC_LANGUAGE_LIST = 1024,
    IDC_AUTO_CHANGE_LIST = 1025,
    IDC_CAMERA_LIST = 1026,
    IDC_QUALITY_LIST = 1027,
    IDC_FONT_LIST = 1040,
    IDC_COLOUR_LIST = 1041,
    IDC_SIZE_LIST = 1043,
};

// The automatic wallpaper change: item 0 is off, then 3, 10, 30 and 60
// minutes. -1 for a value the list does not hold.
int AutoChangeMinutesOfItem(int item);
int AutoChangeItemOf(int minutes);

// The camera tour: item 0 is off, then 1, 2 and 3 minutes, and item 4 moves
// on without a pause (interval 0). -1 for an interval the list does not hold.
float CameraIntervalOfItem(int item);
int CameraItemOf(float interval);

// Caption sizes 30 to 140 in steps of 10; a size off that grid shows item 0.
static const int FontSizeItems = 12;
int FontSizeOfItem(int item);
int FontSizeItemOf(int size);

// The sixteen caption colours, opaque, with their names. -1 for a colour
// the list does not hold.
static const int ColourItems = 16;
DWORD ColourOfItem(int item);
const wchar_t* ColourName(int item);
int ColourItemOf(DWORD colour);

// Where the dialog's top-left corner goes: centred in the work area of a
// monitor, and moved in so its top-left part stays on that monitor when it
// is larger than the work area (its caption must stay reachable).
POINT DialogPlaceIn(const RECT& workArea, SIZE dialog);
