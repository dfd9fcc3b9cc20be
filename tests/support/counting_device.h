// The program's device, counting the frames begun and presented on it, and
// when the last was presented by the frame loop's clock.
#pragma once
#include "app/frame_loop.h"
#include "tests/support/forwarding_device.h"

class FrameCountingDevice : public ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;
    HRESULT STDMETHODCALLTYPE BeginScene() override
    {
        ++scenes;
        return ForwardingDevice::BeginScene();
    }
    HRESULT STDMETHODCALLTYPE Present(const RECT* source, const RECT* target, HWND window,
                                      const RGNDATA* dirty) override
    {
        ++presents;
        lastPresentAt = FrameNow();
        return ForwardingDevice::Present(source, target, window, dirty);
    }
    int scenes = 0;
    int presents = 0;
    DWORD lastPresentAt = 0;
};
