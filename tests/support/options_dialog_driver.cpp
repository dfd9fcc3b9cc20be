/*
 * Finds and drives a process's options dialog from the test through window messages. SearchDialogs
 * walks the top-level windows for visible dialogs of that process that have the language list, and
 * the find, count and wait helpers build on it. The click, pick and read helpers message controls
 * looked up by ID. DialogLayoutFaults lists controls that leave the client area or overlap.
 */
#include "tests/support/options_dialog_driver.h"

#include "settings/options_rules.h"

namespace {

struct Search {
    DWORD Process;
    HWND Found;
    int Count;
};

BOOL CALLBACK VisitTopWindow(HWND window, LPARAM lParam)
{
    Search& search = *reinterpret_cast<Search*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (process == search.Process && lstrcmpW(className, L"#32770") == 0 && IsWindowVisible(window)) {
        // A message box is a dialog too; the options dialog has list boxes.
        if (GetDlgItem(window, IDC_LANGUAGE_LIST) == nullptr)
            return TRUE;
        // With several matches, Found ends as the last one enumerated, while Count counts them
        // all.
        search.Found = window;
        search.Count += 1;
    }
    return TRUE;
}

Search SearchDialogs(DWORD processId)
{
    Search search = {processId, nullptr, 0};
    EnumWindows(VisitTopWindow, reinterpret_cast<LPARAM>(&search));
    return search;
}

}  // namespace

HWND FindOptionsDialog(DWORD processId)
{
    return SearchDialogs(processId).Found;
}

int CountOptionsDialogs(DWORD processId)
{
    return SearchDialogs(processId).Count;
}

HWND WaitForOptionsDialog(DWORD processId, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        HWND dialog = FindOptionsDialog(processId);
        // The search runs before the timeout check, so a timeout of 0 still searches once.
        if (dialog != nullptr || GetTickCount() - start >= timeoutMs)
            return dialog;
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Having just drained this thread's messages, it sleeps up to 10 ms or until new input
        // arrives, then searches again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void ClickControl(HWND dialog, int id)
{
    // BM_CLICK acts like a user click, so the dialog gets the button's notification.
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

void PickItem(HWND dialog, int list, int item)
{
    HWND combo = GetDlgItem(dialog, list);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE itself, so the notification is sent to the dialog by
    // hand for its handler to run.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

bool IsControlChecked(HWND dialog, int id)
{
    return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool IsControlEnabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

bool IsControlVisible(HWND dialog, int id)
{
    // Reads only the control's own WS_VISIBLE bit, so a control counts as visible even while the
    // dialog is hidden, unlike with IsWindowVisible.
    return (GetWindowLongW(GetDlgItem(dialog, id), GWL_STYLE) & WS_VISIBLE) != 0;
}

int SelectedListItem(HWND dialog, int list)
{
    return static_cast<int>(SendMessageW(GetDlgItem(dialog, list), CB_GETCURSEL, 0, 0));
}

int ListItemCount(HWND dialog, int list)
{
    return static_cast<int>(SendMessageW(GetDlgItem(dialog, list), CB_GETCOUNT, 0, 0));
}

std::wstring ListItemText(HWND dialog, int list, int item)
{
    HWND combo = GetDlgItem(dialog, list);
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
    if (length == CB_ERR)
        return L"<none>";
    // The extra character holds the null that CB_GETLBTEXT writes, and the resize drops it; a
    // 5-character item uses a buffer of 6.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

std::wstring WindowText(HWND window)
{
    wchar_t text[256] = {};
    // WM_GETTEXT, unlike GetWindowTextW, reaches a window of another process.
    SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring ControlText(HWND dialog, int id)
{
    return WindowText(GetDlgItem(dialog, id));
}

std::wstring LanguageFileText(const std::wstring& file, const wchar_t* section, int key)
{
    wchar_t text[128] = {};
    GetPrivateProfileStringW(section, std::to_wstring(key).c_str(), L"", text, 128, file.c_str());
    return text;
}

namespace {

struct PlacedControl {
    HWND Window;
    RECT Place;  // in the dialog's client area
    bool GroupBox;
};

BOOL CALLBACK AddPlacedControl(HWND control, LPARAM lParam)
{
    auto& controls = *reinterpret_cast<std::vector<PlacedControl>*>(lParam);
    if (!IsWindowVisible(control))
        return TRUE;
    RECT place;
    GetWindowRect(control, &place);
    // A null source converts the screen rectangle into the parent's client coordinates, with the
    // RECT treated as two POINTs.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
    wchar_t name[16] = {};
    GetClassNameW(control, name, 16);
    const bool groupBox =
        lstrcmpiW(name, L"Button") == 0 && (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
    controls.push_back({control, place, groupBox});
    return TRUE;
}

std::string Describe(const PlacedControl& control)
{
    const std::wstring text = WindowText(control.Window);
    std::string name = "control " + std::to_string(GetDlgCtrlID(control.Window)) + " \"";
    for (wchar_t c : text)
        name += c < 128 ? static_cast<char>(c) : '?';
    const RECT& r = control.Place;
    return name + "\" at " + std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

}  // namespace

std::vector<std::string> DialogLayoutFaults(HWND dialog)
{
    std::vector<std::string> faults;
    std::vector<PlacedControl> controls;
    EnumChildWindows(dialog, AddPlacedControl, reinterpret_cast<LPARAM>(&controls));
    RECT client;
    GetClientRect(dialog, &client);
    for (size_t i = 0; i < controls.size(); ++i) {
        const PlacedControl& a = controls[i];
        RECT inside;
        // A control is inside only if its intersection with the client equals its own rectangle. A
        // control at 10,10-120,30 in a client 100 wide gives 10,10-100,30 and is reported.
        if (!IntersectRect(&inside, &a.Place, &client) || !EqualRect(&inside, &a.Place))
            faults.push_back(Describe(a) + " reaches out of the client area 0,0-" + std::to_string(client.right) +
                             "," + std::to_string(client.bottom));
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const PlacedControl& b = controls[j];
            RECT both;
            // Only controls of the same kind are compared, so a group box may enclose controls,
            // but two group boxes or two plain controls may not intersect. Edges that merely touch
            // don't count.
            if (a.GroupBox == b.GroupBox && IntersectRect(&both, &a.Place, &b.Place))
                faults.push_back(Describe(a) + " overlaps " + Describe(b));
        }
    }
    return faults;
}
