#pragma once

// The settings of the whole program: LoadSettings, then the stored camera
// and, on the first start, the short tour put in place. False when there is
// no wallpaper to show.
bool LoadProgramSettings();

// SaveSettings with the wallpaper and the camera as they are now.
void SaveProgramSettings();
