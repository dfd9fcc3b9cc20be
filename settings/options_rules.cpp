/*
 * Maps the options dialog's list items to the values they stand for and back, and finds where the
 * dialog goes on a monitor. Each list except the font sizes is a fixed table: forward lookups out
 * of range give a neutral value (0, 0.0, opaque white or an empty name) instead of reading past
 * the table, and reverse lookups search it in order and take the first match. Font sizes follow a
 * formula instead of a table.
 */
#include "settings/options_rules.h"

static const int AutoChangeMinutes[] = {0, 3, 10, 30, 60};
// Items 0 and 4 both hold 0, which is why CameraItemOf starts its search at item 1.
static const float CameraIntervals[] = {0.0f, 1.0f, 2.0f, 3.0f, 0.0f};

static const struct {
    const wchar_t* Name;
    DWORD Colour;
} Colours[ColourItems] = {
    {L"Black", 0xFF000000},  {L"Maroon", 0xFF800000}, {L"Green", 0xFF008000},   {L"Olive", 0xFF808000},
    {L"Navy", 0xFF000080},   {L"Purple", 0xFF800080}, {L"Teal", 0xFF008080},    {L"Grey", 0xFF808080},
    {L"Silver", 0xFFC0C0C0}, {L"Red", 0xFFFF0000},    {L"Lime", 0xFF00FF00},    {L"Yellow", 0xFFFFFF00},
    {L"Blue", 0xFF0000FF},   {L"Fuschia", 0xFFFF00FF}, {L"Aqua", 0xFF00FFFF},   {L"White", 0xFFFFFFFF},
};

int AutoChangeMinutesOfItem(int item)
{
    return item >= 0 && item < 5 ? AutoChangeMinutes[item] : 0;
}

int AutoChangeItemOf(int minutes)
{
    for (int item = 0; item < 5; ++item)
        if (AutoChangeMinutes[item] == minutes)
            return item;
    return -1;
}

float CameraIntervalOfItem(int item)
{
    return item >= 0 && item < 5 ? CameraIntervals[item] : 0.0f;
}

// Item 0 means "off", which is the flag's business: an interval of 0 with
// the tour on is item 4.
int CameraItemOf(float interval)
{
    for (int item = 1; item < 5; ++item)
        if (CameraIntervals[item] == interval)
            return item;
    return -1;
}

int FontSizeOfItem(int item)
{
    // Item 0 is 30 and item 11, the last of FontSizeItems, is 140.
    return 30 + 10 * item;
}

int FontSizeItemOf(int size)
{
    if (size < 30 || size > 140 || size % 10 != 0)
        return 0;
    // The inverse of FontSizeOfItem: 70 gives 7 - 3 = item 4.
    return size / 10 - 3;
}

DWORD ColourOfItem(int item)
{
    return item >= 0 && item < ColourItems ? Colours[item].Colour : 0xFFFFFFFF;
}

const wchar_t* ColourName(int item)
{
    return item >= 0 && item < ColourItems ? Colours[item].Name : L"";
}

int ColourItemOf(DWORD colour)
{
    for (int item = 0; item < ColourItems; ++item)
        if (Colours[item].Colour == colour)
            return item;
    return -1;
}

POINT DialogPlaceIn(const RECT& workArea, SIZE dialog)
{
    const LONG width = workArea.right - workArea.left;
    const LONG height = workArea.bottom - workArea.top;
    // Example: a work area 1920 wide at left 0 and a dialog 2000 wide give x = (1920 - 2000) / 2 =
    // -40, which the check below pulls back to 0.
    POINT place = {workArea.left + (width - dialog.cx) / 2, workArea.top + (height - dialog.cy) / 2};
    if (place.x < workArea.left)
        place.x = workArea.left;
    if (place.y < workArea.top)
        place.y = workArea.top;
    return place;
}
