/*
 * Finds the shell's desktop windows by their class names and switches the Desktop Window Manager's
 * composition on or off. The DWM functions are looked up at run time from dwmapi.dll, which each
 * call loads and frees again. Where that library or its exports are missing, SetComposition does
 * nothing and CompositionEnabled reports off. FindIconView and FindWorkerBehindIcons both start
 * from FindIconHost, which walks the top-level windows until one holds "SHELLDLL_DefView".
 */
#include "desktop/shell_tree.h"

namespace {

typedef HRESULT(WINAPI* DwmIsCompositionEnabledProc)(BOOL*);
typedef HRESULT(WINAPI* DwmEnableCompositionProc)(UINT);

// The message the shell takes as a wallpaper's request for a layer behind
// the icons; it is not in the headers.
const UINT SpawnWallpaperWorker = 0x052C;
const UINT ShellAnswerTimeoutMs = 1000;

// The cast goes through void* so the conversion from GetProcAddress's result to the typed pointer
// is explicit. The result is null when the export is missing.
template <typename Proc> Proc DwmProc(HMODULE dwm, const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(dwm, name)));
}

BOOL CALLBACK FindHolderOfDefView(HWND window, LPARAM found)
{
    if (FindWindowExW(window, nullptr, L"SHELLDLL_DefView", nullptr) == nullptr)
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    // Returning FALSE stops EnumWindows at the first holder, so only that window is reported.
    return FALSE;
}

}  // namespace

void SetComposition(bool enable)
{
    HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
    if (dwm == nullptr)
        return;
    auto isEnabled = DwmProc<DwmIsCompositionEnabledProc>(dwm, "DwmIsCompositionEnabled");
    auto enableComposition = DwmProc<DwmEnableCompositionProc>(dwm, "DwmEnableComposition");
    BOOL enabled = FALSE;
    // Composition is switched only when it differs from the request. That also needs both exports
    // and a query that succeeded.
    if (isEnabled != nullptr && enableComposition != nullptr && SUCCEEDED(isEnabled(&enabled))) {
        if (enabled && !enable)
            enableComposition(0);
        else if (!enabled && enable)
            enableComposition(1);
    }
    FreeLibrary(dwm);
}

bool CompositionEnabled()
{
    HMODULE dwm = LoadLibraryW(L"dwmapi.dll");
    if (dwm == nullptr)
        return false;
    auto isEnabled = DwmProc<DwmIsCompositionEnabledProc>(dwm, "DwmIsCompositionEnabled");
    BOOL enabled = FALSE;
    const bool on = isEnabled != nullptr && SUCCEEDED(isEnabled(&enabled)) && enabled;
    FreeLibrary(dwm);
    return on;
}

void AskShellForWallpaperWorker(HWND progMan)
{
    if (progMan == nullptr)
        return;
    DWORD_PTR answer = 0;
    // The answer is thrown away. The timeout keeps a hung shell from blocking this thread for more
    // than a second.
    SendMessageTimeoutW(progMan, SpawnWallpaperWorker, 0, 0, SMTO_NORMAL, ShellAnswerTimeoutMs, &answer);
}

HWND FindIconHost()
{
    HWND found = nullptr;
    EnumWindows(FindHolderOfDefView, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND FindIconView()
{
    HWND defView = FindWindowExW(FindIconHost(), nullptr, L"SHELLDLL_DefView", nullptr);
    return defView == nullptr ? nullptr : FindWindowExW(defView, nullptr, L"SysListView32", nullptr);
}

HWND FindWorkerBehindIcons()
{
    HWND iconHost = FindIconHost();
    // A null parent with iconHost as the child-after searches the top-level windows that follow
    // the icon host in z-order.
    return iconHost == nullptr ? nullptr : FindWindowExW(nullptr, iconHost, L"WorkerW", nullptr);
}

HWND FindWorkerInProgMan(HWND progMan)
{
    return progMan == nullptr ? nullptr : FindWindowExW(progMan, nullptr, L"WorkerW", nullptr);
}
