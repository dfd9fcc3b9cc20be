// What the program writes into the user's Documents folder, in this
// process with the real registry: the snapshot and the screenshots under a
// long Documents folder, a snapshot that cannot be written, and the record
// of the user's own desktop.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include <functional>
#include <set>

#include "app/program_mode.h"
#include "app/skyvane_state.h"
#include "desktop/keyed_picture.h"
#include "desktop/restore_record.h"
#include "resources/program_messages.h"
#include "resources/resource_ids.h"
#include "settings/file_replace.h"
#include "tests/support/desktop_session.h"
#include "tests/support/live_wallpaper.h"
#include "tests/support/process_harness.h"
#include "tests/support/registry_fixture.h"
#include "tests/support/scene_files.h"
#include "tests/support/test_paths.h"

namespace {

// The shell reads the user's Documents folder from this key's "Personal" value; the fixture below
// moves Documents by rewriting that value.
const wchar_t ShellFoldersKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

// Joins the names with a space after each, for failure messages; an empty set gives an empty
// string.
std::string Listing(const std::set<std::wstring>& names)
{
    std::string text;
    for (const std::wstring& name : names)
        text += Narrow(name) + " ";
    return text;
}

// True only when D3DX can read image information from the file, so a missing, empty or
// half-written file fails.
bool IsPicture(const std::wstring& path)
{
    D3DXIMAGE_INFO info;
    return SUCCEEDED(D3DXGetImageInfoFromFileW(path.c_str(), &info));
}

// The user's Documents moved elsewhere, as a redirected or synced folder is.
class MovedDocuments : public LiveWallpaper {
protected:
    void SetUp() override
    {
        // Saved before the base SetUp starts the program. TearDown compares it with the text
        // "<missing>" to choose between deleting the value and writing it back.
        original_ = RegistryText(ShellFoldersKey, L"Personal");
        scratch_ = MakeScratchFolder(L"documents");
        LiveWallpaper::SetUp();
    }
    void TearDown() override
    {
        // The base TearDown runs first, so the program is stopped before Documents points back to
        // its original place and the scratch tree is removed.
        LiveWallpaper::TearDown();
        if (original_ == L"<missing>")
            DeleteRegistryValue(ShellFoldersKey, L"Personal");
        else
            SetRegistryText(ShellFoldersKey, L"Personal", original_);
        RemoveTree(scratch_);
    }
    // A Documents folder of exactly `length` characters, made and made the user's.
    std::wstring MoveDocuments(size_t length)
    {
        std::wstring folder = scratch_ + L"\\";
        // The length must exceed scratch_'s length plus the backslash, or the subtraction wraps.
        // For example, with a 40-character scratch_, the folder starts at 41 characters and 130
        // appends 89 'e' characters.
        folder += std::wstring(length - folder.size(), L'e');
        EXPECT_TRUE(CreateDirectoryW(folder.c_str(), nullptr)) << Narrow(folder);
        SetRegistryText(ShellFoldersKey, L"Personal", folder);
        return folder;
    }

    std::wstring original_;
    std::wstring scratch_;
};

TEST_F(MovedDocuments, ALongDocumentsFolderHoldsTheScreenshotsAndTheSnapshotUnderTheirNames)
{
    Frames(120);  // past the start's fade
    std::set<std::wstring> made;
    // Each pass moves Documents to a new, longer folder beside the last. The earlier folder stays,
    // which is why `made` gathers every leaf name.
    for (size_t length : {130u, 200u}) {
        const std::wstring documents = MoveDocuments(length);
        // Only the leaf name is kept, to compare with the listing of scratch_ at the end of the
        // pass.
        made.insert(documents.substr(scratch_.size() + 1));
        ASSERT_EQ(0, lstrcmpiW(documents.c_str(), DocumentsFolder().c_str()))
            << "the shell gives the moved folder: " << Narrow(DocumentsFolder());
        const std::wstring product = documents + L"\\Skyvane";
        // Two shots in a fresh folder are numbered 1 and 2. The tray balloon names the latest.
        Command(IDM_SCREENSHOT);
        Command(IDM_SCREENSHOT);
        EXPECT_EQ("Saved as: Screen_2.jpg", Narrow(g_app.tray.TrayIconData.szInfoTitle)) << length;
        EXPECT_EQ((std::set<std::wstring>{L"Screen_1.jpg", L"Screen_2.jpg"}), NamesInFolder(product + L"\\Screenshots"))
            << length << ": " << Listing(NamesInFolder(product + L"\\Screenshots"));
        EXPECT_TRUE(IsPicture(product + L"\\Screenshots\\Screen_2.jpg")) << length;

        // Switching off writes the snapshot and sets it as the wallpaper. The second command at
        // the end of the pass switches on again, so the next pass starts from a running wallpaper.
        Command(IDM_SHUTDOWN);
        ASSERT_TRUE(SwitchedOff(g_app.mode)) << length;
        const std::wstring snapshot = product + L"\\Wallpaper.bmp";
        EXPECT_TRUE(IsPicture(snapshot)) << length;
        EXPECT_EQ(Narrow(snapshot), Narrow(SystemWallpaper())) << length << ": the snapshot is the wallpaper";
        EXPECT_EQ((std::set<std::wstring>{L"Skyvane"}), NamesInFolder(documents)) << length << ": " << Listing(NamesInFolder(documents));
        EXPECT_EQ((std::set<std::wstring>{L"Screenshots", L"Wallpaper.bmp"}), NamesInFolder(product))
            << length << ": nothing else, no temporary file left: " << Listing(NamesInFolder(product));
        EXPECT_EQ(made, NamesInFolder(scratch_)) << length << ": nothing beside Documents: " << Listing(NamesInFolder(scratch_));
        Command(IDM_SHUTDOWN);
        ASSERT_FALSE(SwitchedOff(g_app.mode)) << length;
    }
}

// A snapshot whose new file cannot be written keeps the one before as the
// wallpaper, whole: the desktop never names half a picture.
TEST_F(LiveWallpaper, ASnapshotThatCannotBeWrittenLeavesTheOneBeforeWholeAsTheWallpaper)
{
    const std::wstring snapshot = SnapshotPath();
    Frames(120);
    // Switching off once gives a whole first snapshot to compare with. The command after the read
    // switches back on.
    Command(IDM_SHUTDOWN);
    const std::string before = ReadFileBytes(snapshot);
    ASSERT_FALSE(before.empty());
    const std::wstring product = DocumentsFolder() + L"\\Skyvane";
    const std::set<std::wstring> namesBefore = NamesInFolder(product);
    Command(IDM_SHUTDOWN);
    // A different background makes the next snapshot's bytes differ, which the check after the
    // loop relies on.
    Command(IDM_WALLPAPER_FIRST + 2);  // another background colour: another picture
    Frames(120);

    const std::wstring temporary = TemporaryPathBeside(snapshot);
    const struct {
        const char* Name;
        std::function<HANDLE()> Block;
    } cases[] = {
        {"a folder where the new file goes",
         [&] {
             // A directory at the path beside the snapshot stops a new file from being made there.
             // No handle is held, so nothing is closed afterwards.
             CreateDirectoryW(temporary.c_str(), nullptr);
             return INVALID_HANDLE_VALUE;
         }},
        {"the snapshot open in another program, without delete sharing",
         [&] {
             // Read and write are shared but delete is not, so the snapshot cannot be replaced or
             // removed while this handle is open.
             return CreateFileW(snapshot.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
         }},
    };
    for (const auto& c : cases) {
        HANDLE held = c.Block();
        // The block is lifted only after the switch-off has tried and failed. In the second case,
        // RemoveDirectoryW simply fails because no directory was made.
        Command(IDM_SHUTDOWN);
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        RemoveDirectoryW(temporary.c_str());
        ASSERT_TRUE(SwitchedOff(g_app.mode)) << c.Name;
        EXPECT_TRUE(before == ReadFileBytes(snapshot)) << c.Name << ": the snapshot before, whole";
        EXPECT_EQ(Narrow(snapshot), Narrow(SystemWallpaper())) << c.Name;
        EXPECT_EQ(namesBefore, NamesInFolder(product)) << c.Name << ": no file left beside: " << Listing(NamesInFolder(product));
        // Switches on again so that each case begins from a running wallpaper.
        Command(IDM_SHUTDOWN);
    }
    // Nothing in the way: the new picture replaces it.
    Command(IDM_SHUTDOWN);
    EXPECT_FALSE(before == ReadFileBytes(snapshot)) << "the frames differ, so the checks above mean something";
    EXPECT_TRUE(IsPicture(snapshot));
}

std::wstring UsersWallpaper()
{
    RestoreRecord users;
    return ReadUsersDesktop(users) ? users.Wallpaper : L"<none>";
}

// The record the uninstaller gives back follows the user's own pictures,
// chosen while the wallpaper ran or while it was switched off, and never
// takes one of Skyvane's for the user's.
TEST_F(LiveWallpaper, TheUsersDesktopFollowsTheirPicturesButNeverSkyvanes)
{
    Frames(120);
    const std::wstring chosen = install_ + L"\\chosen.bmp";
    const std::wstring later = install_ + L"\\later.bmp";
    // Three small BMPs with different contents: two for the user to choose, and one at the keyed
    // picture's path for the last step.
    WriteSolidBmp(chosen, 32, 18, 250, 200, 0);
    WriteSolidBmp(later, 32, 18, 0, 200, 250);
    WriteSolidBmp(KeyedPicturePath(), 32, 18, 0, 0, 0);
    // Sets the wallpaper as the user would, through the system, written to the profile and
    // broadcast. Pumping messages lets the program see the change before the check.
    auto userSets = [](const std::wstring& picture) {
        SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(picture.c_str()),
                              SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
        PumpMessagesFor(200);
    };
    const struct {
        const char* Name;
        std::function<void()> Step;
        std::wstring Kept;
    } steps[] = {
        {"chosen while the wallpaper runs", [&] { userSets(chosen); }, chosen},
        {"switched off: the snapshot is no picture of theirs", [&] { Command(IDM_SHUTDOWN); }, chosen},
        {"switched on over the snapshot", [&] { Command(IDM_SHUTDOWN); }, chosen},
        {"chosen while switched off",
         [&] {
             // Switches off, lets the user choose, then switches on, so the choice lands while the
             // snapshot is the wallpaper.
             Command(IDM_SHUTDOWN);
             userSets(later);
             Command(IDM_SHUTDOWN);
         },
         later},
        {"the keyed picture of a run that could not give it back", [&] { userSets(KeyedPicturePath()); }, later},
    };
    for (const auto& step : steps) {
        step.Step();
        EXPECT_EQ(Narrow(step.Kept), Narrow(UsersWallpaper())) << step.Name;
    }
    RestoreRecord restore;
    // The restore record must agree with the user's record after the last step.
    ASSERT_TRUE(ReadRestoreRecord(restore));
    EXPECT_EQ(Narrow(later), Narrow(restore.Wallpaper)) << "a crash now gives back the latest picture too";
    // Removes the keyed picture this test wrote.
    DeleteFileW(KeyedPicturePath().c_str());
}

}  // namespace
