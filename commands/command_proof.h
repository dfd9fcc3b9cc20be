// The per-run proof that a command comes from the desktop's own user: a
// random text the running Skyvane makes at start and keeps in a volatile
// registry key of the user's that only the user may open. A sender reads
// it and carries it in every command; a window handle named in a message
// proves nothing, since any program may name any window.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// A new proof, 64 hex digits from the system's cryptographic generator,
// written where only this user reads it (HKCU, a volatile key whose access
// list names only the user). Empty when it could not be made or written:
// no command is then taken.
std::wstring PublishNewCommandProof();

// The proof the running Skyvane published; empty when there is none.
std::wstring ReadCommandProof();

// The access the proof's key is made with: an access list, not inherited
// from the parent key, that names only this process's user. Administrators
// and other users of the machine are not on it. False when the user could
// not be read.
struct UserOnlyAccess {
    std::vector<BYTE> User;  // the token's TOKEN_USER
    std::vector<BYTE> List;  // the ACL
    SECURITY_DESCRIPTOR Descriptor = {};
};
bool MakeUserOnlyAccess(UserOnlyAccess& access);
