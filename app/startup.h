#pragma once
#include <windows.h>

// The whole life of the program: start-up in the mode the command line
// names, the message loop that drives the frames, and the way out.
int SkyvaneMain(HINSTANCE instance, const wchar_t* arguments);
