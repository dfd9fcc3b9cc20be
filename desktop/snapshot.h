#pragma once

// Leaves the last rendered frame as the system wallpaper.
void SaveSnapshotWallpaper();

// Saves the current frame as the next numbered screenshot.
void TakeScreenshot();
