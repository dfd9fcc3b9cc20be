#include "input/mouse.h"

bool InitMouse(MouseInput& input, HINSTANCE instance)
{
    if (FAILED(DirectInput8Create(instance != nullptr ? instance : GetModuleHandleW(nullptr),
                                  DIRECTINPUT_VERSION, IID_IDirectInput8W,
                                  reinterpret_cast<void**>(&input.DirectInput), nullptr))) {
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
