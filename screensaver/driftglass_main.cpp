#include <windows.h>

// The screen saver's entry. Until its full-screen hand-over and preview are
// in place it starts and ends cleanly in every mode Windows starts it in.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    return 0;
}
