#include "settings/dialog_scale.h"

#include "settings/screen_scale.h"

static bool IsComboBox(HWND control)
{
    wchar_t name[16] = {};
    GetClassNameW(control, name, 16);
    return lstrcmpiW(name, L"ComboBox") == 0;
}

// A combo box's window is only its closed field; the height it was given is
// that of the field with its open list, which is what it takes again.
static RECT PlaceOf(HWND dialog, HWND control)
{
    RECT place;
    GetWindowRect(control, &place);
    if (IsComboBox(control))
        SendMessageW(control, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&place));
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

static BOOL CALLBACK RecordControl(HWND control, LPARAM lParam)
{
    auto& layout = *reinterpret_cast<DialogLayout*>(lParam);
    HWND dialog = GetParent(control);
    layout.Controls.push_back({control, PlaceOf(dialog, control)});
    return TRUE;
}

void RecordDialogLayout(HWND dialog, DialogLayout& layout)
{
    // Windows 10 1703 and later would move and refont the controls itself.
    using DpiChangeBehavior = BOOL(WINAPI*)(HWND, int, int);
    static const auto setBehavior = reinterpret_cast<DpiChangeBehavior>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetDialogDpiChangeBehavior"));
    const int DisableAll = 1;
    if (setBehavior != nullptr)
        setBehavior(dialog, DisableAll, DisableAll);
    ReleaseDialogLayout(layout);
    layout.MadeAtDpi = WindowDpi(dialog);
    layout.Dpi = layout.MadeAtDpi;
    layout.Controls.clear();
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    if (font == nullptr || GetObjectW(font, sizeof(layout.MadeFont), &layout.MadeFont) == 0)
        layout.MadeFont = LOGFONTW();
    EnumChildWindows(dialog, RecordControl, reinterpret_cast<LPARAM>(&layout));
}

static HFONT FontFor(const DialogLayout& layout, UINT dpi)
{
    LOGFONTW font = layout.MadeFont;
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(layout.MadeAtDpi));
    font.lfWidth = MulDiv(font.lfWidth, static_cast<int>(dpi), static_cast<int>(layout.MadeAtDpi));
    return CreateFontIndirectW(&font);
}

static LONG DroppedHeight(HWND comboBox)
{
    RECT dropped = {};
    SendMessageW(comboBox, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
    return dropped.bottom - dropped.top;
}

// A combo box reads the height it is made with as field and list together,
// but a new height as the list's below the field it keeps: asked what it
// made of the height, it is given the difference once more.
static void PlaceComboBox(HWND comboBox, const RECT& place)
{
    const LONG width = place.right - place.left;
    const LONG wanted = place.bottom - place.top;
    SetWindowPos(comboBox, nullptr, place.left, place.top, width, wanted, SWP_NOZORDER | SWP_NOACTIVATE);
    const LONG made = DroppedHeight(comboBox);
    if (made != wanted)
        SetWindowPos(comboBox, nullptr, 0, 0, width, wanted + (wanted - made),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ScaleDialog(HWND dialog, DialogLayout& layout, UINT dpi, const RECT& suggested)
{
    if (dpi == 0 || layout.MadeAtDpi == 0)
        return;
    // The dialog window keeps the font it was made with (it deletes that
    // one itself); the controls take the new one.
    HFONT font = layout.MadeFont.lfFaceName[0] != L'\0' ? FontFor(layout, dpi) : nullptr;
    for (const DialogControlPlace& control : layout.Controls) {
        if (font != nullptr)
            SendMessageW(control.Control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        const RECT place = ScaleRectForDpi(control.Place, layout.MadeAtDpi, dpi);
        if (IsComboBox(control.Control))
            PlaceComboBox(control.Control, place);
        else
            SetWindowPos(control.Control, nullptr, place.left, place.top, place.right - place.left,
                         place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (layout.Font != nullptr)
        DeleteObject(layout.Font);
    layout.Font = font;
    layout.Dpi = dpi;
    SetWindowPos(dialog, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void ReleaseDialogLayout(DialogLayout& layout)
{
    if (layout.Font != nullptr)
        DeleteObject(layout.Font);
    layout.Font = nullptr;
}
