/*
 * Turns the notifications of the options dialog's controls into changes of the settings and, where
 * needed, of the running program. HandlerFor maps a control id to its handler, which
 * OptionsDialogProc then calls with the shared OptionsDialogState. Each handler reads its
 * control's new state, writes it into *state.Settings, and keeps dependent controls in step, such
 * as greyed lists and the "Start switched off" box. Effects from OptionsEffects run through Run,
 * and most of them only while Rendering reports the wallpaper running. Options held by the system,
 * autostart and screensaver, change their setting only when SetAutostart or SetScreensaver
 * succeeds; otherwise the box is put back.
 */
#include "settings/options_handlers.h"

#include "settings/language.h"
#include "settings/options_controls.h"
#include "settings/options_dialog.h"
#include "settings/options_rules.h"
#include "settings/system_registration.h"

static bool Rendering(const OptionsDialogState& state)
{
    // A missing Rendering callback counts as not rendering, so every effect guarded by it is
    // skipped.
    return state.Effects.Rendering != nullptr && state.Effects.Rendering();
}

static void Run(void (*effect)())
{
    // A missing effect is skipped.
    if (effect != nullptr)
        effect();
}

static void OnStartup(OptionsDialogState& state, HWND dialog)
{
    AppSettings& s = *state.Settings;
    if (IsChecked(dialog, IDC_STARTUP)) {
        // If the system refuses, the box is unticked again so it shows the real state. On success
        // autostart begins switched off, and the dependent box is ticked and made usable.
        if (!SetAutostart(true, false)) {
            Check(dialog, IDC_STARTUP, false);
            return;
        }
        s.StartWithWindows = true;
        s.StartInShutdownMode = true;
        Check(dialog, IDC_START_SWITCHED_OFF, true);
        EnableControl(dialog, IDC_START_SWITCHED_OFF, true);
        return;
    }
    // Turning autostart off also clears and greys "Start switched off"; a refusal puts the tick
    // back.
    if (!SetAutostart(false, true)) {
        Check(dialog, IDC_STARTUP, true);
        return;
    }
    s.StartWithWindows = false;
    s.StartInShutdownMode = false;
    Check(dialog, IDC_START_SWITCHED_OFF, false);
    EnableControl(dialog, IDC_START_SWITCHED_OFF, false);
}

static void OnStartSwitchedOff(OptionsDialogState& state, HWND dialog)
{
    const bool checked = IsChecked(dialog, IDC_START_SWITCHED_OFF);
    // The click has already flipped the box, so on failure it is set back to the opposite of what
    // it now shows.
    if (SetAutostart(checked, false))
        state.Settings->StartInShutdownMode = checked;
    else
        Check(dialog, IDC_START_SWITCHED_OFF, !checked);
}

static void OnScreensaver(OptionsDialogState& state, HWND dialog)
{
    const bool checked = IsChecked(dialog, IDC_SCREENSAVER);
    // Same rule as above: the setting follows the box only when the system accepted the change.
    if (SetScreensaver(checked))
        state.Settings->UseAsScreensaver = checked;
    else
        Check(dialog, IDC_SCREENSAVER, !checked);
}

static void OnSlowDown(OptionsDialogState& state, HWND dialog)
{
    state.Settings->ShutSlowDown = IsChecked(dialog, IDC_SLOW_DOWN);
}

static void OnBorderRotate(OptionsDialogState& state, HWND dialog)
{
    state.Settings->BorderRotate = IsChecked(dialog, IDC_BORDER_ROTATE);
}

static void OnCursorRotate(OptionsDialogState& state, HWND dialog)
{
    state.Settings->CursorRotate = IsChecked(dialog, IDC_CURSOR_ROTATE);
}

static void OnEyes(OptionsDialogState& state, HWND dialog)
{
    state.Settings->WhelEyesRotate = IsChecked(dialog, IDC_EYES);
}

static void OnZoom(OptionsDialogState& state, HWND dialog)
{
    state.Settings->WhelZoom = IsChecked(dialog, IDC_ZOOM);
}

static void OnAutoChange(OptionsDialogState& state, HWND dialog)
{
    const bool checked = IsChecked(dialog, IDC_AUTO_CHANGE);
    EnableControl(dialog, IDC_AUTO_CHANGE_LIST, checked);
    // Ticking selects item 3 and takes its minutes; unticking selects item 0 and stores zero
    // minutes, which ShowAutoChange reads as off.
    SelectItem(dialog, IDC_AUTO_CHANGE_LIST, checked ? 3 : 0);
    state.Settings->AutoChangeW = checked ? AutoChangeMinutesOfItem(3) : 0;
}

static void OnAutoChangeList(OptionsDialogState& state, HWND dialog)
{
    const int item = SelectedItem(dialog, IDC_AUTO_CHANGE_LIST);
    // No selection (CB_ERR) changes nothing.
    if (item < 0)
        return;
    state.Settings->AutoChangeW = AutoChangeMinutesOfItem(item);
    // Choosing item 0 in the list means the same as unticking the box. Focus moves to the box
    // before the list is greyed, so it is not left on a disabled control.
    if (item != 0)
        return;
    Check(dialog, IDC_AUTO_CHANGE, false);
    SetFocus(GetDlgItem(dialog, IDC_AUTO_CHANGE));
    EnableControl(dialog, IDC_AUTO_CHANGE_LIST, false);
}

static void OnCameraChange(OptionsDialogState& state, HWND dialog)
{
    AppSettings& s = *state.Settings;
    const bool checked = IsChecked(dialog, IDC_CAMERA_CHANGE);
    EnableControl(dialog, IDC_CAMERA_LIST, checked);
    // Ticking selects item 2 and unticking item 0, with the interval of that item either way.
    // CancelTourMove runs only when turning off, whether or not the wallpaper is rendering.
    SelectItem(dialog, IDC_CAMERA_LIST, checked ? 2 : 0);
    s.ChangeCamInterval = CameraIntervalOfItem(checked ? 2 : 0);
    s.ChangeCamPos = checked;
    if (!checked)
        Run(state.Effects.CancelTourMove);
}

static void OnCameraList(OptionsDialogState& state, HWND dialog)
{
    AppSettings& s = *state.Settings;
    const int item = SelectedItem(dialog, IDC_CAMERA_LIST);
    if (item < 0)
        return;
    s.ChangeCamInterval = CameraIntervalOfItem(item);
    // Item 0 turns camera changes off. Off through the list runs HaltCamera, while off through the
    // box runs CancelTourMove.
    s.ChangeCamPos = item != 0;
    if (item != 0)
        return;
    Check(dialog, IDC_CAMERA_CHANGE, false);
    SetFocus(GetDlgItem(dialog, IDC_CAMERA_CHANGE));
    EnableControl(dialog, IDC_CAMERA_LIST, false);
    Run(state.Effects.HaltCamera);
}

static void OnCaptions(OptionsDialogState& state, HWND dialog)
{
    AppSettings& s = *state.Settings;
    // Captions on: the Font button becomes usable, and the font is remade from the settings only
    // while rendering.
    if (IsChecked(dialog, IDC_CAPTIONS)) {
        EnableControl(dialog, IDC_FONT, true);
        s.UseCaptions = true;
        if (Rendering(state))
            Run(state.Effects.RemakeCaptionFont);
        return;
    }
    EnableControl(dialog, IDC_FONT, false);
    // UseCaptions is tested before it is cleared, so the font is dropped only if captions were on.
    // The font lists are hidden along with the greyed button.
    if (s.UseCaptions && Rendering(state))
        Run(state.Effects.DropCaptionFont);
    s.UseCaptions = false;
    HideFontLists(dialog);
}

static void OnFontButton(OptionsDialogState& state, HWND dialog)
{
    ToggleFontLists(dialog, *state.Settings);
}

static void OnFontList(OptionsDialogState& state, HWND dialog)
{
    AppSettings& s = *state.Settings;
    const int item = SelectedItem(dialog, IDC_FONT_LIST);
    // With no selection, item is -1 and the length query returns CB_ERR. A name over 127
    // characters would not fit in face[128] with its terminator, so it is skipped.
    const LRESULT length = SendDlgItemMessageW(dialog, IDC_FONT_LIST, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
    if (item < 0 || length == CB_ERR || length > 127)
        return;
    wchar_t face[128] = {};
    SendDlgItemMessageW(dialog, IDC_FONT_LIST, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(face));
    // The stored face keeps at most 31 characters plus its terminator.
    lstrcpynW(s.FontCaptions, face, 32);
    if (Rendering(state))
        Run(state.Effects.RemakeCaptionFont);
}

static void OnColourList(OptionsDialogState& state, HWND dialog)
{
    const int item = SelectedItem(dialog, IDC_COLOUR_LIST);
    // A new colour only changes the setting; no effect runs.
    if (item >= 0)
        state.Settings->FontColor = ColourOfItem(item);
}

static void OnSizeList(OptionsDialogState& state, HWND dialog)
{
    AppSettings& s = *state.Settings;
    const int item = SelectedItem(dialog, IDC_SIZE_LIST);
    if (item < 0)
        return;
    s.FontSize = FontSizeOfItem(item);
    if (s.UseCaptions && Rendering(state))
        Run(state.Effects.RemakeCaptionFont);
}

static void OnMeshMode(OptionsDialogState& state, HWND dialog)
{
    const bool checked = IsChecked(dialog, IDC_MESH_MODE);
    state.Settings->MeshMode = checked;
    // Only switching the mesh mode off needs the render states restored; switching it on just sets
    // the flag.
    if (!checked && Rendering(state))
        Run(state.Effects.RestoreRenderStates);
}

// While switched off there is no device to make the font on; the setting
// alone is enough, since the device made on resume makes the font too.
static void OnShowFps(OptionsDialogState& state, HWND dialog)
{
    AppSettings& s = *state.Settings;
    if (!IsChecked(dialog, IDC_SHOW_FPS)) {
        s.ShowFPS = false;
        if (Rendering(state))
            Run(state.Effects.DropFpsFont);
        return;
    }
    if (!Rendering(state)) {
        s.ShowFPS = true;
        return;
    }
    // While rendering, ShowFPS becomes true only when the font was made.
    if (state.Effects.MakeFpsFont != nullptr && state.Effects.MakeFpsFont())
        s.ShowFPS = true;
}

static void OnQualityList(OptionsDialogState& state, HWND dialog)
{
    AppSettings& s = *state.Settings;
    const int item = SelectedItem(dialog, IDC_QUALITY_LIST);
    // Positions 0 to 2 stand for levels 1 to 3. Picking the current level, such as item 1 at level
    // 2, returns early, so the scene is not reloaded for nothing.
    if (item < 0 || item == s.GraphicsQuality - 1)
        return;
    s.GraphicsQuality = static_cast<unsigned char>(item + 1);
    if (!Rendering(state))
        return;
    // Focus moves off the list to its label before ReloadScene runs.
    SetFocus(GetDlgItem(dialog, IDC_QUALITY_LABEL));
    Run(state.Effects.ReloadScene);
}

static void OnLanguageList(OptionsDialogState& state, HWND dialog)
{
    const int choice = SelectedItem(dialog, IDC_LANGUAGE_LIST);
    if (choice < 0)
        return;
    // The lists are emptied first so refilling them does not add a second copy of every item.
    // ApplyLanguage with a choice stores the chosen code in the settings, and the menu pass then
    // reads it.
    EmptyLanguageLists(dialog);
    ApplyLanguage(LanguageMode::Dialog, dialog, choice, *state.Settings, state.Language);
    ApplyLanguage(LanguageMode::Menu, dialog, -1, *state.Settings, state.Language);
    // Refilled lists have lost their selections, so the settings are shown again.
    ShowSettings(dialog, *state.Settings);
}

static void OnClose(OptionsDialogState& state, HWND)
{
    CloseOptionsDialog(state);
}

void RestoreDefaults(OptionsDialogState& state, HWND dialog)
{
    AppSettings& s = *state.Settings;
    // Read once, so every effect below uses the same answer.
    const bool rendering = Rendering(state);
    // Autostart and screensaver are set only if the system accepts them; otherwise their boxes and
    // settings stay as they were.
    if (SetAutostart(true, false)) {
        s.StartWithWindows = true;
        s.StartInShutdownMode = true;
        Check(dialog, IDC_STARTUP, true);
        Check(dialog, IDC_START_SWITCHED_OFF, true);
        EnableControl(dialog, IDC_START_SWITCHED_OFF, true);
    }
    Check(dialog, IDC_SLOW_DOWN, true);
    s.ShutSlowDown = true;
    if (SetScreensaver(true)) {
        s.UseAsScreensaver = true;
        Check(dialog, IDC_SCREENSAVER, true);
    }
    Check(dialog, IDC_AUTO_CHANGE, true);
    EnableControl(dialog, IDC_AUTO_CHANGE_LIST, true);
    SelectItem(dialog, IDC_AUTO_CHANGE_LIST, 3);
    s.AutoChangeW = AutoChangeMinutesOfItem(3);
    Check(dialog, IDC_CAMERA_CHANGE, true);
    EnableControl(dialog, IDC_CAMERA_LIST, true);
    SelectItem(dialog, IDC_CAMERA_LIST, 2);
    s.ChangeCamInterval = CameraIntervalOfItem(2);
    s.ChangeCamPos = true;
    s.BorderRotate = true;
    Check(dialog, IDC_BORDER_ROTATE, true);
    s.CursorRotate = false;
    Check(dialog, IDC_CURSOR_ROTATE, false);
    s.WhelEyesRotate = true;
    Check(dialog, IDC_EYES, true);
    s.WhelZoom = true;
    Check(dialog, IDC_ZOOM, true);
    SelectItem(dialog, IDC_QUALITY_LIST, 0);
    // The list always shows item 0, level 1, but the scene is reloaded only when the level really
    // changes while rendering.
    if (s.GraphicsQuality != 1) {
        s.GraphicsQuality = 1;
        if (rendering)
            Run(state.Effects.ReloadScene);
    }
    Check(dialog, IDC_MESH_MODE, false);
    s.MeshMode = false;
    if (rendering)
        Run(state.Effects.RestoreRenderStates);
    Check(dialog, IDC_SHOW_FPS, false);
    // ShowFPS is tested before it is cleared, so the FPS font is dropped only if it was shown.
    if (s.ShowFPS && rendering)
        Run(state.Effects.DropFpsFont);
    s.ShowFPS = false;
    Check(dialog, IDC_CAPTIONS, true);
    EnableControl(dialog, IDC_FONT, true);
    lstrcpynW(s.FontCaptions, L"Arial", 32);
    // This selects the face only if the font list has been filled.
    SelectCaptionFace(dialog, s.FontCaptions);
    s.FontColor = 0xFFFFFFFF;
    SelectItem(dialog, IDC_COLOUR_LIST, 15);
    s.FontSize = 70;
    SelectItem(dialog, IDC_SIZE_LIST, FontSizeItemOf(70));
    s.UseCaptions = true;
    // Runs last, after face, colour and size are all set, so the new font follows all of them.
    if (rendering)
        Run(state.Effects.RemakeCaptionFont);
}

ControlHandler HandlerFor(int id, int notification)
{
    static const struct {
        int Id;
        bool List;  // reacts to a new selection only
        ControlHandler Handle;
    } routes[] = {
        {IDC_STARTUP, false, OnStartup},
        {IDC_START_SWITCHED_OFF, false, OnStartSwitchedOff},
        {IDC_SLOW_DOWN, false, OnSlowDown},
        {IDC_SCREENSAVER, false, OnScreensaver},
        {IDC_AUTO_CHANGE, false, OnAutoChange},
        {IDC_AUTO_CHANGE_LIST, true, OnAutoChangeList},
        {IDC_CAPTIONS, false, OnCaptions},
        {IDC_FONT, false, OnFontButton},
        {IDC_CAMERA_CHANGE, false, OnCameraChange},
        {IDC_CAMERA_LIST, true, OnCameraList},
        {IDC_BORDER_ROTATE, false, OnBorderRotate},
        {IDC_CURSOR_ROTATE, false, OnCursorRotate},
        {IDC_EYES, false, OnEyes},
        {IDC_ZOOM, false, OnZoom},
        {IDC_MESH_MODE, false, OnMeshMode},
        {IDC_SHOW_FPS, false, OnShowFps},
        {IDC_QUALITY_LIST, true, OnQualityList},
        {IDC_LANGUAGE_LIST, true, OnLanguageList},
        {IDC_FONT_LIST, true, OnFontList},
        {IDC_COLOUR_LIST, true, OnColourList},
        {IDC_SIZE_LIST, true, OnSizeList},
        {IDC_DEFAULT, false, RestoreDefaults},
        {IDC_EXIT, false, OnClose},
        {IDCANCEL, false, OnClose},
        // Enter: there is nothing to confirm, so it closes like "Exit".
        {IDOK, false, OnClose},
    };
    // The first route with the id wins. List routes pass only CBN_SELCHANGE and give nullptr for
    // their other notifications, as does an unknown id; the dialog procedure then returns FALSE.
    for (const auto& route : routes)
        if (route.Id == id)
            return !route.List || notification == CBN_SELCHANGE ? route.Handle : nullptr;
    return nullptr;
}
