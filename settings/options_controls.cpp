/*
 * Moves the settings into the options dialog's check boxes and combo boxes and reads them back,
 * for the message handlers. ShowSettings turns each setting into a check state, an enabled state
 * and a list position, with positions from the item conversions such as AutoChangeItemOf. It runs
 * after ApplyLanguage has filled the lists it selects in. The three font lists are filled only
 * when ToggleFontLists shows them, each from the settings at that moment. OrderTabStops rearranges
 * the controls' z-order, which is the order Tab walks them.
 */
#include "settings/options_controls.h"

#include <cwchar>
#include <initializer_list>

#include "settings/options_rules.h"

bool IsChecked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void Check(HWND dialog, int id, bool checked)
{
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

void EnableControl(HWND dialog, int id, bool enabled)
{
    HWND control = GetDlgItem(dialog, id);
    // A control missing from the template is skipped.
    if (control == nullptr)
        return;
    EnableWindow(control, enabled ? TRUE : FALSE);
    // Asks for a repaint of the whole control, background included, once its state has changed.
    InvalidateRect(control, nullptr, TRUE);
}

void SelectItem(HWND dialog, int list, int item)
{
    SendDlgItemMessageW(dialog, list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

int SelectedItem(HWND dialog, int list)
{
    // Gives CB_ERR (-1) when nothing is selected, which is why every caller tests for a negative
    // item.
    return static_cast<int>(SendDlgItemMessageW(dialog, list, CB_GETCURSEL, 0, 0));
}

static void ShowAutoChange(HWND dialog, int minutes)
{
    const int item = AutoChangeItemOf(minutes);
    // Zero minutes means off: the box is cleared and the list is greyed at item 0, the item
    // OnAutoChangeList also reads as off.
    if (minutes == 0) {
        Check(dialog, IDC_AUTO_CHANGE, false);
        EnableControl(dialog, IDC_AUTO_CHANGE_LIST, false);
        SelectItem(dialog, IDC_AUTO_CHANGE_LIST, 0);
        return;
    }
    // A value from an edited registry has no item; the box still says "on".
    if (item > 0)
        SelectItem(dialog, IDC_AUTO_CHANGE_LIST, item);
    EnableControl(dialog, IDC_AUTO_CHANGE_LIST, true);
    Check(dialog, IDC_AUTO_CHANGE, true);
}

static void ShowCameraChange(HWND dialog, bool on, float interval)
{
    // The interval counts only when camera changes are on; otherwise the list is greyed at item 0,
    // the off item.
    if (!on) {
        Check(dialog, IDC_CAMERA_CHANGE, false);
        EnableControl(dialog, IDC_CAMERA_LIST, false);
        SelectItem(dialog, IDC_CAMERA_LIST, 0);
        return;
    }
    const int item = CameraItemOf(interval);
    if (item > 0)
        SelectItem(dialog, IDC_CAMERA_LIST, item);
    EnableControl(dialog, IDC_CAMERA_LIST, true);
    Check(dialog, IDC_CAMERA_CHANGE, true);
}

static void ShowAutostart(HWND dialog, const AppSettings& s)
{
    Check(dialog, IDC_STARTUP, s.StartWithWindows);
    // "Start switched off" shows ticked only together with autostart, and is greyed without it.
    Check(dialog, IDC_START_SWITCHED_OFF, s.StartWithWindows && s.StartInShutdownMode);
    EnableControl(dialog, IDC_START_SWITCHED_OFF, s.StartWithWindows);
}

void ShowSettings(HWND dialog, const AppSettings& s)
{
    ShowAutoChange(dialog, s.AutoChangeW);
    ShowCameraChange(dialog, s.ChangeCamPos, s.ChangeCamInterval);
    // Levels 1 to 3 sit at positions 0 to 2, so level 2 selects item 1. Any other stored value
    // leaves the selection as it is.
    if (s.GraphicsQuality >= 1 && s.GraphicsQuality <= 3)
        SelectItem(dialog, IDC_QUALITY_LIST, s.GraphicsQuality - 1);
    ShowAutostart(dialog, s);
    // The check boxes that each mirror one setting and need nothing else.
    const struct {
        int Id;
        bool On;
    } boxes[] = {
        {IDC_SLOW_DOWN, s.ShutSlowDown}, {IDC_SCREENSAVER, s.UseAsScreensaver}, {IDC_BORDER_ROTATE, s.BorderRotate},
        {IDC_CURSOR_ROTATE, s.CursorRotate}, {IDC_EYES, s.WhelEyesRotate},     {IDC_ZOOM, s.WhelZoom},
        {IDC_MESH_MODE, s.MeshMode},       {IDC_SHOW_FPS, s.ShowFPS},
    };
    for (const auto& box : boxes)
        Check(dialog, box.Id, box.On);
    Check(dialog, IDC_CAPTIONS, s.UseCaptions);
    // The Font button is usable only while captions are on.
    EnableControl(dialog, IDC_FONT, s.UseCaptions);
}

void EmptyLanguageLists(HWND dialog)
{
    // The font lists are left alone: their texts do not come from the language file.
    for (int list : {IDC_LANGUAGE_LIST, IDC_AUTO_CHANGE_LIST, IDC_CAMERA_LIST, IDC_QUALITY_LIST})
        SendDlgItemMessageW(dialog, list, CB_RESETCONTENT, 0, 0);
}

// The three font lists. HideFontLists and ToggleFontLists both walk them, in this order.
static const int FontLists[] = {IDC_FONT_LIST, IDC_COLOUR_LIST, IDC_SIZE_LIST};

void HideFontLists(HWND dialog)
{
    for (int list : FontLists)
        ShowWindow(GetDlgItem(dialog, list), SW_HIDE);
}

// A face is listed once; a face whose name begins a listed one (a family's
// plain member after its bold or narrow relatives) is left out.
static int CALLBACK ListFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM list)
{
    HWND combo = reinterpret_cast<HWND>(list);
    wchar_t face[128] = {};
    lstrcpynW(face, font->lfFaceName, 128);
    // In an empty box there is nothing to search, so the first face is added directly.
    const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    // CB_FINDSTRING finds an item that begins with the text, ignoring case,
    // which includes an item equal to it.
    if (count <= 0 || SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face)) ==
                          CB_ERR)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face));
    // A nonzero return keeps the enumeration going through every face.
    return 1;
}

void SelectCaptionFace(HWND dialog, const wchar_t* face)
{
    HWND combo = GetDlgItem(dialog, IDC_FONT_LIST);
    const LRESULT found = SendMessageW(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face));
    // A face not in the list clears the selection rather than keeping an older one.
    SendMessageW(combo, CB_SETCURSEL, found == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(found), 0);
}

static void FillFontList(HWND dialog, const AppSettings& settings)
{
    HWND combo = GetDlgItem(dialog, IDC_FONT_LIST);
    // Emptied first, because every toggle that shows the list fills it again.
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    HDC dc = GetDC(combo);
    LOGFONTW wanted = {};
    // DEFAULT_CHARSET with an empty face name enumerates each face once per character set, so
    // ListFace sees repeats.
    wanted.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &wanted, ListFace, reinterpret_cast<LPARAM>(combo), 0);
    // The device context is needed only for the enumeration and is released right after it.
    ReleaseDC(combo, dc);
    SelectCaptionFace(dialog, settings.FontCaptions);
}

static void FillColourList(HWND dialog, const AppSettings& settings)
{
    SendDlgItemMessageW(dialog, IDC_COLOUR_LIST, CB_RESETCONTENT, 0, 0);
    for (int item = 0; item < ColourItems; ++item)
        SendDlgItemMessageW(dialog, IDC_COLOUR_LIST, CB_INSERTSTRING, static_cast<WPARAM>(item),
                            reinterpret_cast<LPARAM>(ColourName(item)));
    // ColourItemOf maps the stored colour back to its position among the ColourItems names.
    SelectItem(dialog, IDC_COLOUR_LIST, ColourItemOf(settings.FontColor));
}

static void FillSizeList(HWND dialog, const AppSettings& settings)
{
    SendDlgItemMessageW(dialog, IDC_SIZE_LIST, CB_RESETCONTENT, 0, 0);
    for (int item = 0; item < FontSizeItems; ++item) {
        wchar_t text[8];
        swprintf(text, 8, L"%d", FontSizeOfItem(item));
        SendDlgItemMessageW(dialog, IDC_SIZE_LIST, CB_INSERTSTRING, static_cast<WPARAM>(item),
                            reinterpret_cast<LPARAM>(text));
    }
    SelectItem(dialog, IDC_SIZE_LIST, FontSizeItemOf(settings.FontSize));
}

void ToggleFontLists(HWND dialog, const AppSettings& settings)
{
    for (int list : FontLists) {
        HWND control = GetDlgItem(dialog, list);
        // Each list flips on its own visibility: a shown list is hidden without being refilled.
        if (IsWindowVisible(control)) {
            ShowWindow(control, SW_HIDE);
            continue;
        }
        if (list == IDC_FONT_LIST)
            FillFontList(dialog, settings);
        else if (list == IDC_COLOUR_LIST)
            FillColourList(dialog, settings);
        else
            FillSizeList(dialog, settings);
        ShowWindow(control, SW_SHOW);
    }
}

void OrderTabStops(HWND dialog)
{
    static const int order[] = {
        IDC_STARTUP,       IDC_START_SWITCHED_OFF, IDC_SLOW_DOWN,    IDC_LANGUAGE_LIST, IDC_SCREENSAVER,
        IDC_AUTO_CHANGE,   IDC_AUTO_CHANGE_LIST,   IDC_CAPTIONS,     IDC_FONT,          IDC_FONT_LIST,
        IDC_COLOUR_LIST,   IDC_SIZE_LIST,          IDC_CAMERA_CHANGE, IDC_CAMERA_LIST,  IDC_BORDER_ROTATE,
        IDC_CURSOR_ROTATE, IDC_EYES,               IDC_ZOOM,         IDC_QUALITY_LIST,  IDC_MESH_MODE,
        IDC_SHOW_FPS,      IDC_DEFAULT,            IDC_EXIT,
    };
    // Each control is placed right after the one before it in the z-order, the first at the top.
    // An id with no control is skipped, and the chain continues from the last control found.
    HWND previous = HWND_TOP;
    for (int id : order) {
        HWND control = GetDlgItem(dialog, id);
        if (control == nullptr)
            continue;
        SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = control;
    }
}
