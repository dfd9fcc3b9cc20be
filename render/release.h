#pragma once

// Releases a COM object once and forgets it; nothing happens to a null one.
template <typename T> void ReleaseAndClear(T*& object)
{
    if (object != nullptr)
        object->Release();
    object = nullptr;
}
