// What the frame loop hears of besides its own frames: the energy saver's
// notice, which the power notices do not carry, and the windows whose going
// leaves the classic layer's desktop to be painted again.
#pragma once
#include <windows.h>

// Once the host window exists; StopScreenWatch undoes it (twice is safe).
void StartScreenWatch();
void StopScreenWatch();

// The hook for windows hidden, minimised or moved by the user: where
// nothing composites the desktop, the scene must be presented again.
void CALLBACK WindowGoneHook(HWINEVENTHOOK hook, DWORD event, HWND window, LONG objectId, LONG childId,
                             DWORD eventThread, DWORD eventTime);
