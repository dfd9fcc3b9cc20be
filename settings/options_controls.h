// The options dialog's controls as the settings have them.
#pragma once
#include <windows.h>

#include "settings/app_settings.h"

bool IsChecked(HWND dialog, int id);
void Check(HWND dialog, int id, bool checked);
void EnableControl(HWND dialog, int id, bool enabled);
void SelectItem(HWND dialog, int list, int item);
int SelectedItem(HWND dialog, int list);

// Every check box, list selection and enabled state from the settings.
void ShowSettings(HWND dialog, const AppSettings& settings);

// Empties the language, interval and quality lists before they are filled
// again in another language.
void EmptyLanguageLists(HWND dialog);

// The three font lists: all hidden, or each shown (and filled afresh from
// the settings) when hidden and hidden when shown.
void HideFontLists(HWND dialog);
void ToggleFontLists(HWND dialog, const AppSettings& settings);

// The font list's first face that begins with the caption font's name.
void SelectCaptionFace(HWND dialog, const wchar_t* face);

// Puts the controls in the order Tab walks them: down the left column,
// then down the right one, the buttons last.
void OrderTabStops(HWND dialog);
