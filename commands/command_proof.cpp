#include "commands/command_proof.h"

#include <ntsecapi.h>

namespace {

const wchar_t SkyvaneKeyPath[] = L"Software\\Skyvane";
const wchar_t CommandKeyName[] = L"Command";
const wchar_t CommandKeyPath[] = L"Software\\Skyvane\\Command";
const wchar_t ProofValue[] = L"Proof";
const DWORD ProofBytes = 32;
// Anything longer is not a proof we wrote.
const DWORD MostProofBytes = 256;

// The user of this process's token, as its bytes.
bool OurUser(std::vector<BYTE>& user)
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    user.assign(size, 0);
    const bool read = size >= sizeof(TOKEN_USER) && GetTokenInformation(token, TokenUser, user.data(), size, &size);
    CloseHandle(token);
    return read;
}

std::wstring NewCommandProof()
{
    BYTE random[ProofBytes] = {};
    if (!RtlGenRandom(random, sizeof(random)))
        return L"";
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring proof;
    for (BYTE b : random) {
        proof.push_back(digits[b >> 4]);
        proof.push_back(digits[b & 15]);
    }
    SecureZeroMemory(random, sizeof(random));
    return proof;
}

bool PublishCommandProof(const std::wstring& proof)
{
    UserOnlyAccess access;
    if (proof.empty() || !MakeUserOnlyAccess(access))
        return false;
    SECURITY_DESCRIPTOR& descriptor = access.Descriptor;
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), &descriptor, FALSE};
    // The program's own key first, as it always is: made on the way to a
    // volatile key, it would be volatile too, and the settings kept in it
    // would go at sign-out (or could not be written at all).
    HKEY program = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SkyvaneKeyPath, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_CREATE_SUB_KEY,
                        nullptr, &program, nullptr) != ERROR_SUCCESS)
        return false;
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Volatile: gone when the user signs out, so no proof outlives its session.
    const LONG made = RegCreateKeyExW(program, CommandKeyName, 0, nullptr, REG_OPTION_VOLATILE,
                                      KEY_SET_VALUE | WRITE_DAC, &attributes, &key, &disposition);
    RegCloseKey(program);
    if (made != ERROR_SUCCESS)
        return false;
    // A key left by an earlier run keeps the access list it was made with:
    // it gets ours again.
    bool written = disposition == REG_CREATED_NEW_KEY ||
                   RegSetKeySecurity(key, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                     &descriptor) == ERROR_SUCCESS;
    written = written && RegSetValueExW(key, ProofValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(proof.c_str()),
                                        static_cast<DWORD>((proof.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
    return written;
}

}  // namespace

bool MakeUserOnlyAccess(UserOnlyAccess& access)
{
    if (!OurUser(access.User))
        return false;
    PSID sid = reinterpret_cast<TOKEN_USER*>(access.User.data())->User.Sid;
    access.List.assign(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + GetLengthSid(sid), 0);
    PACL list = reinterpret_cast<PACL>(access.List.data());
    return InitializeAcl(list, static_cast<DWORD>(access.List.size()), ACL_REVISION) &&
           AddAccessAllowedAce(list, ACL_REVISION, KEY_ALL_ACCESS, sid) &&
           InitializeSecurityDescriptor(&access.Descriptor, SECURITY_DESCRIPTOR_REVISION) &&
           SetSecurityDescriptorDacl(&access.Descriptor, TRUE, list, FALSE) &&
           SetSecurityDescriptorControl(&access.Descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
}

std::wstring PublishNewCommandProof()
{
    const std::wstring proof = NewCommandProof();
    return PublishCommandProof(proof) ? proof : std::wstring();
}

std::wstring ReadCommandProof()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, CommandKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return L"";
    std::wstring proof(MostProofBytes / sizeof(wchar_t) + 1, L'\0');
    DWORD type = 0;
    DWORD bytes = MostProofBytes;
    const LONG read =
        RegQueryValueExW(key, ProofValue, nullptr, &type, reinterpret_cast<BYTE*>(&proof[0]), &bytes);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ)
        return L"";
    proof.resize(bytes / sizeof(wchar_t));
    while (!proof.empty() && proof.back() == L'\0')
        proof.pop_back();
    return proof;
}
