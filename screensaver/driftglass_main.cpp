#include <windows.h>

#include "screensaver/driftglass_state.h"
#include "screensaver/fatal_error.h"
#include "screensaver/hand_off.h"
#include "screensaver/preview_renderer.h"
#include "screensaver/saver_arguments.h"

static const wchar_t ProgramKeyPath[] = L"Software\\Skyvane";

// Windows starts the screen saver with "/s" for the full screen, "/p <box>"
// for the display settings' preview and "/c" for its settings, which it
// does not have. Skyvane's install folder comes first: without it neither
// run can do anything.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR arguments, int)
{
    g_saver.Instance = instance;
    HKEY key = nullptr;
    LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, ProgramKeyPath, 0, KEY_QUERY_VALUE, &key);
    if (result != ERROR_SUCCESS) {
        ReportFatalError(L"Can't find program key in registry", result);
        return 0;
    }
    DWORD bytes = sizeof(g_saver.InstallFolder);
    result = RegGetValueW(key, nullptr, L"Path", RRF_RT_REG_SZ, nullptr, g_saver.InstallFolder, &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        ReportFatalError(L"Can't find program value in registry", result);
        return 0;
    }

    switch (SaverModeFromArguments(arguments)) {
    case SaverMode::Preview: RunPreview(PreviewParentFromArguments(arguments)); break;
    case SaverMode::FullScreen: RunFullScreen(instance, g_saver.InstallFolder); break;
    case SaverMode::None: break;
    }
    return 0;
}
