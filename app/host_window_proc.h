#pragma once
#include <windows.h>

#include "resources/program_messages.h"

// Everything between frames arrives here: tray callbacks, menu commands,
// the desktop's, the session's and the system's notices, and the messages
// of a second start and of the screen saver. Each is routed to its handler.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
