#pragma once
#include <string>

// Programs started while it lives cannot load `dll` ("d3dx9_43"): an empty
// Wine override disables it. The overrides the run already has are kept,
// and come back when it goes.
class WithoutDll {
public:
    explicit WithoutDll(const wchar_t* dll);
    ~WithoutDll();
    WithoutDll(const WithoutDll&) = delete;
    WithoutDll& operator=(const WithoutDll&) = delete;

private:
    bool had_ = false;
    std::wstring old_;
};
