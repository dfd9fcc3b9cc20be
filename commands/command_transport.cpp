#include "commands/command_transport.h"


#include "commands/command_proof.h"
#include "resources/program_messages.h"

namespace {

const wchar_t AnswerWindowClass[] = L"WC_SkyvaneCommand";
// A sender that does not take its answer's text at once is not waited for.
const UINT AnswerTextTimeout = 5000;

struct AnswerInbox {
    HWND Host = nullptr;
    std::wstring Text;
};

// Takes the answer's text from the host window it was sent to, nothing else.
LRESULT TakeAnswerText(HWND window, HWND from, const COPYDATASTRUCT* data)
{
    auto* inbox = reinterpret_cast<AnswerInbox*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    std::wstring text;
    if (inbox == nullptr || data == nullptr || from != inbox->Host ||
        !UnpackAnswer(data->dwData, data->lpData, data->cbData, text))
        return FALSE;
    inbox->Text = text;
    return TRUE;
}

LRESULT CALLBACK AnswerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COPYDATA:
        return TakeAnswerText(window, reinterpret_cast<HWND>(wParam), reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND CreateAnswerWindow(AnswerInbox& inbox)
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = AnswerWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = AnswerWindowClass;
    RegisterClassExW(&windowClass);  // already there from an earlier command: as good
    HWND window = CreateWindowExW(0, AnswerWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window != nullptr)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&inbox));
    return window;
}

}  // namespace

HWND FindRunningSkyvane()
{
    return FindWindowW(HostWindowClass, HostWindowTitle);
}

bool SkyvaneClaimedItsInstance()
{
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, InstanceMutexName);
    if (mutex == nullptr)
        return false;
    CloseHandle(mutex);
    return true;
}

CommandReply SendCommand(HWND host, const Command& command, DWORD timeoutMs)
{
    CommandReply reply;
    AnswerInbox inbox;
    inbox.Host = host;
    HWND answers = CreateAnswerWindow(inbox);
    if (answers == nullptr)
        return reply;
    // Read for each command: a Skyvane started since has a proof of its own.
    const std::wstring packed = PackCommand(ReadCommandProof(), command);
    COPYDATASTRUCT data = {};
    data.dwData = CommandMessageTag;
    data.cbData = static_cast<DWORD>(packed.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(packed.data());
    DWORD_PTR result = 0;
    // SMTO_NORMAL, not SMTO_BLOCK: the answer's text comes as a message sent
    // to this thread while it waits here.
    if (SendMessageTimeoutW(host, WM_COPYDATA, reinterpret_cast<WPARAM>(answers), reinterpret_cast<LPARAM>(&data),
                            SMTO_NORMAL, timeoutMs, &result) != 0)
        reply.Status = static_cast<CommandStatus>(result);
    reply.Text = inbox.Text;
    DestroyWindow(answers);
    return reply;
}

void SendAnswerText(HWND sender, HWND host, const std::wstring& text)
{
    std::wstring packed = text.substr(0, MostAnswerBytes / sizeof(wchar_t) - 1);
    packed.push_back(L'\0');
    COPYDATASTRUCT data = {};
    data.dwData = AnswerMessageTag;
    data.cbData = static_cast<DWORD>(packed.size() * sizeof(wchar_t));
    data.lpData = &packed[0];
    DWORD_PTR result = 0;
    SendMessageTimeoutW(sender, WM_COPYDATA, reinterpret_cast<WPARAM>(host), reinterpret_cast<LPARAM>(&data),
                        SMTO_ABORTIFHUNG, AnswerTextTimeout, &result);
}
