#pragma once
#include <string>

// Programs started while it lives cannot load `dll` ("d3dx9_43"): Wine's own
// switch for a DLL, an empty load order under HKCU\Software\Wine\DllOverrides,
// disables it. A process reads it when it starts, so the programs under test
// are started by the test, not by a shell that set WINEDLLOVERRIDES (the
// Windows environment a test hands on does not reach Wine's loader).
class WithoutDll {
public:
    explicit WithoutDll(const wchar_t* dll);
    ~WithoutDll();
    WithoutDll(const WithoutDll&) = delete;
    WithoutDll& operator=(const WithoutDll&) = delete;

private:
    std::wstring dll_;
};
