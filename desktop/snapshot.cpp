#include "desktop/snapshot.h"

void SaveSnapshotWallpaper()
{
}

void TakeScreenshot()
{
}
