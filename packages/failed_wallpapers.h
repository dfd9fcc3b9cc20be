// Wallpapers that ended a run: a wallpaper is "on trial" from the moment its
// load begins until its first frame is shown. A run that ends meanwhile
// without the program's own exit (a crash, a kill) leaves the trial behind;
// the next start marks that wallpaper and does not load it again on its own,
// so one bad file cannot end every start; so does a wallpaper that cannot
// be loaded at start. The mark goes when the wallpaper draws a frame (picked
// by hand, or named in a command), when it is picked by hand, and when its
// file is gone.
#pragma once
#include <functional>
#include <string>

#include "packages/catalog_state.h"
#include "packages/package_state.h"
#include "settings/settings_store.h"


// The trial, kept in the registry so that it outlives the process. Ending
// it does nothing when none is under way.
void BeginWallpaperTrial(SwitchState& switching, const std::wstring& path);
void EndWallpaperTrial(SwitchState& switching);

// The wallpaper on trial drew its first frame: the trial ends and any mark
// it had goes. Nothing happens when no trial is under way.
void PassWallpaperTrial(SwitchState& switching);

// The session ends: whatever is loading did not end the run. Safe from any
// thread, while the program's own thread is busy loading.
void ForgetWallpaperTrial();

// A trial an earlier run left behind becomes a mark; its path is returned
// ("" when the last run ended well).
std::wstring MarkWallpaperLeftOnTrial();

bool WallpaperMarked(const std::wstring& path);
void MarkWallpaper(const std::wstring& path);
void ClearWallpaperMark(const std::wstring& path);

// The marks of wallpapers whose files are gone are dropped.
void PruneWallpaperMarks();

// From `position` on (1-based, wrapping round, `position` itself first), the
// first of `count` positions that `marked` does not refuse; 0 when every
// one is refused, or when `position` is none of them.
int FirstUnmarkedPosition(int position, int count, const std::function<bool(int position)>& marked);

// FirstUnmarkedPosition over the catalog, the marks read from the registry.
int FirstUnmarkedWallpaper(const WallpaperCatalog& catalog, int position);
