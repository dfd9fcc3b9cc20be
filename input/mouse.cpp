#include "input/mouse.h"

#include "app/skyvane_state.h"

HRESULT InitMouse()
{
    return S_OK;
}

void ReleaseMouse()
{
    MouseInput& input = g_app.input;
    if (input.Mouse != nullptr) {
        input.Mouse->Unacquire();
        input.Mouse->Release();
    }
    input.Mouse = nullptr;
    if (input.DirectInput != nullptr)
        input.DirectInput->Release();
    input.DirectInput = nullptr;
}
