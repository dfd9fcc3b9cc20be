#pragma once

// The settings of the whole program: LoadSettings, then the stored camera
// and, on the first start, the short tour put in place. False when there is
// no wallpaper to show.
bool LoadProgramSettings();

// SaveSettings with the wallpaper and the camera as they are now.
void SaveProgramSettings();

// A stored wallpaper that ended an earlier run is not loaded again on its
// own: the next one of the catalog that did not is taken instead, and a
// balloon names the one left out. With no other, the stored one stays.
void AvoidWallpaperThatEndedARun();
