#include "input/mouse.h"

using DirectInputCreate = HRESULT(WINAPI*)(HINSTANCE, DWORD, REFIID, void**, IUnknown*);

// dinput8.dll is loaded when the mouse is first made, not with the program:
// loading it and what it needs at the start came before the first frame.
// Kept for the life of the process.
static DirectInputCreate DirectInputEntry()
{
    static const DirectInputCreate create = [] {
        HMODULE module = LoadLibraryW(L"dinput8.dll");
        return module != nullptr ? reinterpret_cast<DirectInputCreate>(
                                       reinterpret_cast<void*>(GetProcAddress(module, "DirectInput8Create")))
                                 : nullptr;
    }();
    return create;
}

bool InitMouse(MouseInput& input, HINSTANCE instance)
{
    const DirectInputCreate create = DirectInputEntry();
    if (create == nullptr ||
        FAILED(create(instance != nullptr ? instance : GetModuleHandleW(nullptr), DIRECTINPUT_VERSION,
                      IID_IDirectInput8W, reinterpret_cast<void**>(&input.DirectInput), nullptr))) {
        input.DirectInput = nullptr;
        return false;
    }
    if (FAILED(input.DirectInput->CreateDevice(GUID_SysMouse, &input.Mouse, nullptr))) {
        input.Mouse = nullptr;
        ReleaseMouse(input);
        return false;
    }
    if (FAILED(input.Mouse->SetDataFormat(&c_dfDIMouse))) {
        ReleaseMouse(input);
        return false;
    }
    input.Mouse->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    // Before Acquire: the notification can only be set on an unacquired
    // device. Without it the mouse still works; whoever waits for it looks
    // at the cursor instead.
    input.MouseEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (input.MouseEvent != nullptr && FAILED(input.Mouse->SetEventNotification(input.MouseEvent))) {
        CloseHandle(input.MouseEvent);
        input.MouseEvent = nullptr;
    }
    if (FAILED(input.Mouse->Acquire())) {
        ReleaseMouse(input);
        return false;
    }
    return true;
}

void ReleaseMouse(MouseInput& input)
{
    if (input.DirectInput == nullptr)
        return;
    if (input.Mouse != nullptr) {
        input.Mouse->Unacquire();
        input.Mouse->SetEventNotification(nullptr);
        input.Mouse->Release();
    }
    input.Mouse = nullptr;
    if (input.MouseEvent != nullptr)
        CloseHandle(input.MouseEvent);
    input.MouseEvent = nullptr;
    input.DirectInput->Release();
    input.DirectInput = nullptr;
}

bool PollMouse(MouseInput& input)
{
    if (input.Mouse == nullptr)
        return false;
    if (FAILED(input.Mouse->GetDeviceState(sizeof(DIMOUSESTATE), &input.MouseState))) {
        ReleaseMouse(input);
        return false;
    }
    return true;
}

bool MouseButtonDown(const MouseInput& input, int button)
{
    return (input.MouseState.rgbButtons[button] & 0x80) != 0;
}
