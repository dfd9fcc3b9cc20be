#pragma once
#include <windows.h>
#include <string>
#include <vector>

// The options dialog driven as a user drives it, in this process or in the
// program's: the messages a click or a pick sends to the dialog.

// The visible dialog window ("#32770") of a process; null when none.
HWND FindOptionsDialog(DWORD processId);
HWND WaitForOptionsDialog(DWORD processId, DWORD timeoutMs);
// How many dialog windows the process has.
int CountOptionsDialogs(DWORD processId);

// A click on a check box or button (the box toggles first, as under the mouse).
void ClickControl(HWND dialog, int id);
// A new selection in a list, as when picked from its open list.
void PickItem(HWND dialog, int list, int item);

bool IsControlChecked(HWND dialog, int id);
bool IsControlEnabled(HWND dialog, int id);
bool IsControlVisible(HWND dialog, int id);
int SelectedListItem(HWND dialog, int list);
int ListItemCount(HWND dialog, int list);
std::wstring ListItemText(HWND dialog, int list, int item);
std::wstring ControlText(HWND dialog, int id);
std::wstring WindowText(HWND window);

// A text of a language file as the profile reader gives it.
std::wstring LanguageFileText(const std::wstring& file, const wchar_t* section, int key);

// What is wrong with a dialog's layout as it shows now, from the windows'
// real rectangles: a visible control reaching out of the client area, or two
// that overlap (a group box only with another group box: it holds the
// others). Empty when nothing is.
std::vector<std::string> DialogLayoutFaults(HWND dialog);
