#pragma once

// Brings the program up in this process the way start-up does, from the
// current folder as install folder: host window, tray icon and menu,
// settings, device and the current wallpaper's scene. The desktop layer and
// the mouse are left to the caller. Records a fatal test failure when a
// step fails (check HasFatalFailure()).
void BringUpProgramInProcess();
