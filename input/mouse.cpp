#include "input/mouse.h"

#include "app/skyvane_state.h"

bool InitMouse()
{
    MouseInput& input = g_app.input;
    if (FAILED(DirectInput8Create(g_app.shell.Instance != nullptr ? g_app.shell.Instance : GetModuleHandleW(nullptr),
                                  DIRECTINPUT_VERSION, IID_IDirectInput8W,
                                  reinterpret_cast<void**>(&input.DirectInput), nullptr))) {
        input.DirectInput = nullptr;
        return false;
    }
    if (FAILED(input.DirectInput->CreateDevice(GUID_SysMouse, &input.Mouse, nullptr))) {
        input.Mouse = nullptr;
        ReleaseMouse();
        return false;
    }
    if (FAILED(input.Mouse->SetDataFormat(&c_dfDIMouse))) {
        ReleaseMouse();
        return false;
    }
    input.Mouse->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    if (FAILED(input.Mouse->Acquire())) {
        ReleaseMouse();
        return false;
    }
    return true;
}

void ReleaseMouse()
{
    MouseInput& input = g_app.input;
    if (input.DirectInput == nullptr)
        return;
    if (input.Mouse != nullptr) {
        input.Mouse->Unacquire();
        input.Mouse->Release();
    }
    input.Mouse = nullptr;
    input.DirectInput->Release();
    input.DirectInput = nullptr;
}

bool PollMouse()
{
    MouseInput& input = g_app.input;
    if (input.Mouse == nullptr)
        return false;
    if (FAILED(input.Mouse->GetDeviceState(sizeof(DIMOUSESTATE), &input.MouseState))) {
        ReleaseMouse();
        return false;
    }
    return true;
}
