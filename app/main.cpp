/*
 * Windows entry point: passes the instance and command line to SkyvaneMain.
 */
#include <windows.h>

#include "app/startup.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR arguments, int)
{
    return SkyvaneMain(instance, arguments);
}
