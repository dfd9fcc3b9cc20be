#include <windows.h>

#include <cwchar>
#include <string>

#include "render/d3dx_runtime.h"
#include "screensaver/driftglass_state.h"
#include "screensaver/fatal_error.h"
#include "screensaver/hand_off.h"
#include "screensaver/preview_renderer.h"
#include "screensaver/saver_arguments.h"

static const wchar_t ProgramKeyPath[] = L"Software\\Skyvane";

// Windows starts the screen saver with "/s" for the full screen, "/p <box>"
// for the display settings' preview and "/c" for its settings, which it
// does not have. Skyvane's install folder comes first: without it neither
// run can do anything. Without D3DX neither can draw: the box says what to
// install, except in the display settings' little preview, which would
// bring it up every time the settings open.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR arguments, int)
{
    g_saver.Instance = instance;
    const SaverMode mode = SaverModeFromArguments(arguments);
    if (!D3dxRuntimePresent()) {
        if (mode != SaverMode::Preview)
            ShowD3dxRuntimeMissing(L"Driftglass");
        return 0;
    }
    // A preview box that is not a window, or has no room, gets nothing:
    // not even an error box, which the settings page would bring up.
    HWND previewBox = mode == SaverMode::Preview ? PreviewParentFromArguments(arguments) : nullptr;
    if (mode == SaverMode::Preview && !UsablePreviewBox(previewBox))
        return 0;
    HKEY key = nullptr;
    LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, ProgramKeyPath, 0, KEY_QUERY_VALUE, &key);
    if (result != ERROR_SUCCESS) {
        ReportFatalError(L"Can't find program key in registry", result);
        return 0;
    }
    // Sized first, then read whole: a long install folder cut short would
    // name another folder.
    DWORD bytes = 0;
    result = RegGetValueW(key, nullptr, L"Path", RRF_RT_REG_SZ, nullptr, nullptr, &bytes);
    for (int attempt = 0; attempt < 4 && result == ERROR_SUCCESS; ++attempt) {
        std::wstring folder(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(folder.size() * sizeof(wchar_t));
        result = RegGetValueW(key, nullptr, L"Path", RRF_RT_REG_SZ, nullptr, &folder[0], &bytes);
        if (result == ERROR_SUCCESS) {
            folder.resize(wcsnlen(folder.c_str(), folder.size()));
            g_saver.InstallFolder = folder;
            break;
        }
        if (result == ERROR_MORE_DATA)
            result = ERROR_SUCCESS;  // grown in between: sized again by the failed read
    }
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        ReportFatalError(L"Can't find program value in registry", result);
        return 0;
    }

    switch (mode) {
    case SaverMode::Preview: RunPreview(previewBox); break;
    case SaverMode::FullScreen: RunFullScreen(instance, g_saver.InstallFolder); break;
    case SaverMode::None: break;
    }
    return 0;
}
