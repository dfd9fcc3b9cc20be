// fuzz_driver: feeds mutated inputs to the program's own loaders, in process,
// and reports every crash with the input that caused it.
//
// usage: fuzz_driver.exe --source REPO --out DIR [--iterations N] [--seed S]
//                        [--kinds descriptor,language,mesh,image,settings]
//                        [--replay KIND FILE]
//
// Each kind runs in a child process that works through the inputs in order,
// naming each before it runs it. A child that dies (a fault, an abort, a C++
// exception out of the loaders such as std::bad_alloc) or goes quiet for a
// minute leaves its last input behind: the driver keeps
// it under DIR\crashes and starts a new child at the next input, so one run
// reports every crash. Input n of a kind is the same for the same seed.
#include <windows.h>
#include <shlwapi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/fuzz/hostile_inputs.h"
#include "tests/fuzz/mutations.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/scene_files.h"
#include "tests/support/test_paths.h"

namespace {

// Every kind the driver runs when --kinds is not given, in this order; wmain loads this list
// before parsing arguments.
const HostileKind AllKinds[] = {HostileKind::Descriptor, HostileKind::Language, HostileKind::Mesh,
                                HostileKind::Image, HostileKind::Settings};
// A child that prints no line for this long is treated as hung. RunBatch then terminates it and
// records its current input as a hang rather than a crash.
const DWORD QuietLimitMs = 60000;

// Settings shared by the driver and its children. RunBatch passes each field back on the child's
// command line, so a child works with the same source, output folder, iteration count and seed.
struct Options {
    std::wstring Source;
    std::wstring Out;
    int Iterations = 200;
    unsigned Seed = 1;
    std::vector<HostileKind> Kinds;
};

// Converts to UTF-8 through a fixed 2048-byte buffer. The last byte is held back, so the result
// always ends in a terminator.
std::string Utf8(const std::wstring& text)
{
    char buffer[2048] = {};
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, buffer, sizeof(buffer) - 1, nullptr, nullptr);
    return buffer;
}

// Widens each byte to one wchar_t on its own, with no decoding, so only ASCII text comes through
// unchanged.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Creates each ancestor folder and then the folder itself. The search starts at index 3 to step
// past a drive root such as "C:\". For "D:\out\work\mesh\run" it creates D:\out, D:\out\work and
// D:\out\work\mesh, then the full path. Failures, including for folders that already exist, are
// ignored.
void MakeFolders(const std::wstring& path)
{
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    CreateDirectoryW(path.c_str(), nullptr);
}

// Files under `folder` (and its subfolders) whose names end in one of the
// extensions, at most `maxBytes` each.
void CollectFiles(const std::wstring& folder, const std::vector<std::wstring>& extensions, DWORD maxBytes,
                  std::vector<std::wstring>& found)
{
    // Folders are skipped here, not descended into; reaching files in subfolders depends on
    // ForEachEntry itself.
    ForEachEntry(folder, [&](const FolderEntry& entry) {
        if (entry.IsFolder || entry.Size > maxBytes)
            return;
        for (const std::wstring& extension : extensions) {
            // PathFindExtensionW returns the extension with its dot, and lstrcmpiW compares
            // without case, so ".INI" matches ".ini".
            if (lstrcmpiW(PathFindExtensionW(entry.Path.c_str()), extension.c_str()) == 0)
                found.push_back(entry.Path);
        }
    });
}

// One starting input for mutation. Name is printed in the child's "input" line and kept in a
// Finding. Extension becomes the suffix of the work file, and of the kept copy after a crash.
struct Seed {
    std::string Name;
    std::string Bytes;
    std::wstring Extension;
};

// Builds a UTF-16LE file: the FF FE byte-order mark, then each code unit as low byte and high
// byte. L"A" (0x0041) becomes FF FE 41 00.
std::string Utf16File(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Widens byte by byte and then encodes, so this is only faithful for ASCII input.
std::string Utf16File(const std::string& ascii)
{
    return Utf16File(Wide(ascii));
}

// Built-in seeds for the language and descriptor loaders, written with CRLF line ends. The same
// text also goes in as UTF-16 through Utf16File.
const char LanguageFile[] =
    "[MENU]\r\n1000=Visit the web site\r\n1001=Screenshot\r\n1002=Options...\r\n1003=Wallpapers\r\n"
    "1004=Switched off\r\n1005=Exit\r\n1008=Open the wallpapers folder\r\n\r\n[OPT_DIALOG]\r\n"
    "1000=Options\r\n1001=Turn at the screen edge\r\n1002=Turn with the cursor\r\n1005=Language\r\n"
    "1010=Change wallpaper every\r\n1020=Show FPS\r\n1024=English\r\n1025=never#n5 minutes#n1 hour\r\n"
    "1030=Graphics quality\r\n1037=Default\r\n";
const char LanguageIndex[] =
    "[FILES]\r\n0=EN\r\n1=FR\r\n2=RU\r\n\r\n[NAMES]\r\nEN=English\r\nFR=Fran\xE7\x61is\r\nRU=Russian\r\n";
const wchar_t RussianFile[] =
    L"[MENU]\r\n1000=\x0421\x0430\x0439\x0442\r\n1002=\x041F\x0430\x0440\x0430\x043C\x0435\x0442\x0440\x044B\r\n"
    L"1005=\x0412\x044B\x0445\x043E\x0434\r\n[OPT_DIALOG]\r\n1000=\x041F\x0430\x0440\x0430\x043C\x0435\x0442\x0440\x044B"
    L"\r\n1024=\x0420\x0443\x0441\x0441\x043A\x0438\x0439\r\n";
const char ManyStops[] =
    "[CAMERA]\r\nPOS0X=1\r\nPOS0Y=2\r\nPOS0Z=3\r\nPOS1X=-4\r\nPOS1Y=5.5\r\nPOS1Z=-6\r\nPOS2X=0\r\nPOS2Y=0\r\n"
    "POS2Z=0\r\nPOS3X=100\r\nPOS3Y=-100\r\nPOS3Z=0.5\r\n[CAPTION]\r\nCAP0=First#nsecond line\r\nCAP1=#n#n#n\r\n"
    "CAP3=Last stop\r\n[FONCOLOR]\r\nR=10\r\nG=20\r\nB=30\r\n[ANGLE]\r\nHIGHER=1.5\r\nLOWER=-0.5\r\n[RADIUS]\r\n"
    "MAX=40\r\nMIN=2\r\n";

// Tokens that MutateSeed may use for its mutations, chosen per kind. Descriptor and Language share
// one list. Settings gets an empty list, because RunChild builds its inputs with MakeRegistryInput
// instead.
std::vector<std::string> DictionaryFor(HostileKind kind)
{
    switch (kind) {
    case HostileKind::Descriptor:
    case HostileKind::Language:
        return {"[CAMERA]\r\n", "[CAPTION]\r\n", "[FONCOLOR]\r\n", "[ANGLE]\r\n", "[RADIUS]\r\n", "[MENU]\r\n",
                "[OPT_DIALOG]\r\n", "[FILES]\r\n", "POS0X=", "POS7Y=", "POS2147483647Z=", "CAP0=", "#n", "R=", "HIGHER=",
                "MAX=", "MIN=", "1000=", "0=", "=", "\r\n", "\n", "\xFF\xFE", "\x00\x00", "%s%n", ";", "[", "]",
                std::string(300, 'W')};
    case HostileKind::Mesh:
        return {"Mesh ", "Mesh {\n", "MeshMaterialList {\n", "Material {\n", "TextureFilename {\n", "MeshNormals {\n",
                "MeshTextureCoords {\n", "MeshVertexColors {\n", "Frame ", "FrameTransformMatrix {\n", "template ",
                "SkinWeights {\n", "XSkinMeshHeader {\n", "AnimationSet {\n", "{", "}", ";", ",", ";;", "\"",
                "\"..\\..\\..\\..\\windows\\win.ini\";", "\"" + std::string(600, 'n') + ".png\";",
                "<3D82AB44-62DA-11cf-AB39-0020AF71E433>", "xof 0303bin 0032", "xof 0303txt 0064", "2147483647;",
                "-1;", "0;", "4294967295;"};
    case HostileKind::Image:
        return {"\x89PNG\r\n\x1a\n", "IHDR", "IDAT", "IEND", "PLTE", "tRNS", "BM", "DDS ", "\xFF\xD8\xFF\xE0",
                "\xFF\xC0", "\xFF\xDA", "\xFF\xFF\xFF\x7F", "\x00\x00\x00\x80", "\x00\x00\x01\x00"};
    case HostileKind::Settings: break;
    }
    return {};
}

// Gathers the starting inputs for one kind: files found under the source tree and the assimp model
// folders, limited by extension and size, plus the built-in texts. The byte caps keep each file
// within what PickSeed and the mutations are given.
std::vector<Seed> SeedsFor(HostileKind kind, const std::wstring& source)
{
    std::vector<Seed> seeds;
    auto addFiles = [&](const std::wstring& folder, const std::vector<std::wstring>& extensions, DWORD maxBytes) {
        std::vector<std::wstring> files;
        CollectFiles(folder, extensions, maxBytes, files);
        for (const std::wstring& file : files)
            seeds.push_back({Utf8(PathFindFileNameW(file.c_str())), ReadFileBytes(file), PathFindExtensionW(file.c_str())});
    };
    // The fixed model folder. When it is absent, addFiles adds nothing for it, as far as
    // ForEachEntry yields no entries for a missing folder.
    const std::wstring assimp = L"Z:\\usr\\share\\assimp\\models";
    switch (kind) {
    case HostileKind::Descriptor:
        addFiles(source + L"\\Wallpapers", {L".ini"}, 65536);
        seeds.push_back({"many stops", ManyStops, L".ini"});
        break;
    case HostileKind::Language:
        seeds.push_back({"language file, ANSI", LanguageFile, L".ini"});
        seeds.push_back({"language index, ANSI", LanguageIndex, L".ini"});
        seeds.push_back({"language file, UTF-16", Utf16File(std::wstring(RussianFile)), L".ini"});
        seeds.push_back({"language file, UTF-16 (English)", Utf16File(std::string(LanguageFile)), L".ini"});
        seeds.push_back({"language index, UTF-16", Utf16File(std::string(LanguageIndex)), L".ini"});
        seeds.push_back({"descriptor, UTF-16", Utf16File(std::string(ManyStops)), L".ini"});
        break;
    case HostileKind::Mesh:
        addFiles(source + L"\\Wallpapers", {L".skvw"}, 4u << 20);
        addFiles(source + L"\\ScrSsc", {L".skv"}, 4u << 20);
        addFiles(source + L"\\tests\\fixtures", {L".skvw"}, 1u << 20);
        addFiles(assimp + L"\\X", {L".x"}, 4u << 20);
        addFiles(assimp + L"\\invalid", {L".x"}, 1u << 20);
        seeds.push_back({"cube with textures", CubeMeshText({{1, 0, 0, "a.png"}, {0, 1, 0, "b.bmp"}, {0, 0, 1, ""}}),
                         L".x"});
        break;
    case HostileKind::Image:
        addFiles(source + L"\\Wallpapers", {L".png"}, 20000);
        addFiles(source + L"\\ScrSsc", {L".png"}, 20000);
        addFiles(assimp + L"\\X", {L".png", L".tga"}, 256000);
        addFiles(assimp + L"\\LWO\\LWO2", {L".bmp"}, 65536);
        addFiles(assimp + L"\\OBJ", {L".jpg"}, 65536);
        break;
    // The one Settings seed has no bytes. Only its ".txt" extension is used, to name the work
    // file.
    case HostileKind::Settings: seeds.push_back({"registry values", "", L".txt"}); break;
    }
    return seeds;
}

// Big meshes are slow to load: they are picked a quarter as often.
size_t PickSeed(const std::vector<Seed>& seeds, std::mt19937& random)
{
    // Draws an index uniformly. An input under 200000 bytes is taken at once; a larger one is kept
    // only when random() % 4 == 0, otherwise the loop draws again. The list must not be empty.
    for (;;) {
        const size_t index = std::uniform_int_distribution<size_t>(0, seeds.size() - 1)(random);
        if (seeds[index].Bytes.size() < 200000 || random() % 4 == 0)
            return index;
    }
}

// Installed as the child's unhandled-exception filter. It prints one "crash" line, which RunBatch
// keeps as the finding's text, then ends the child with the exception code as its exit code.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    HMODULE module = nullptr;
    char name[MAX_PATH] = "?";
    // If no module holds the faulting address, module stays null, the name stays "?" and the
    // printed offset is the raw address.
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<const char*>(record->ExceptionAddress), &module))
        GetModuleFileNameA(module, name, MAX_PATH);
    std::printf("crash %08lx at %p (%s+%#llx)\n", static_cast<unsigned long>(record->ExceptionCode),
                record->ExceptionAddress, PathFindFileNameA(name),
                static_cast<unsigned long long>(static_cast<const char*>(record->ExceptionAddress) -
                                                reinterpret_cast<const char*>(module)));
    // Flushed before TerminateProcess, because terminating would discard any output still sitting
    // in stdout's buffer.
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), record->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// An exception that leaves the loaders would end the program: here it ends
// the child as a crash, with what it was.
[[noreturn]] void ReportEscapedException()
{
    // Kept when the rethrow produces something that is not a std::exception, or when no exception
    // is current (for example, a direct std::terminate call).
    std::string what = "not a std::exception";
    try {
        if (std::current_exception())
            std::rethrow_exception(std::current_exception());
    } catch (const std::exception& exception) {
        what = exception.what();
    } catch (...) {
    }
    std::printf("crash uncaught exception: %s\n", what.c_str());
    std::fflush(stdout);
    // Exit code 3 marks an escaped exception. std::abort only follows to satisfy [[noreturn]],
    // since TerminateProcess on the current process does not return.
    TerminateProcess(GetCurrentProcess(), 3);
    std::abort();
}

// Each kind keeps one work file per extension, overwritten by every input. After a child dies,
// that file still holds the input that was running, and RunBatch copies it from there.
std::wstring InputPath(const std::wstring& out, HostileKind kind, const std::wstring& extension)
{
    return out + L"\\work\\" + Wide(HostileKindName(kind)) + L"\\input" + extension;
}

// Runs inputs [from, to) of one kind inside this process. Each input is written to disk, announced
// with an "input" line, run, then confirmed with a "done" line. Both lines are flushed at once, so
// the parent always knows which input was underway when the child died.
int RunChild(const Options& options, HostileKind kind, int from, int to)
{
    SetUnhandledExceptionFilter(ReportCrash);
    std::set_terminate(ReportEscapedException);
    // Keeps the system from showing its own dialogs for critical errors and faults. A crash then
    // reaches ReportCrash instead of waiting on a window no one answers.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    MessageBoxWatcher boxes(GetCurrentProcessId());
    const std::vector<Seed> seeds = SeedsFor(kind, options.Source);
    const std::vector<std::string> dictionary = DictionaryFor(kind);
    const std::wstring work = options.Out + L"\\work\\" + Wide(HostileKindName(kind));
    MakeFolders(work + L"\\run");
    for (int i = from; i < to; ++i) {
        // The generator is seeded from the seed, the kind and the index alone, never from earlier
        // inputs. A new child starting at input i therefore rebuilds exactly the input a crashed
        // child would have made.
        std::mt19937 random(options.Seed * 1000003u + static_cast<unsigned>(kind) * 7919u + static_cast<unsigned>(i));
        const Seed& seed = seeds[PickSeed(seeds, random)];
        const std::string input =
            kind == HostileKind::Settings ? MakeRegistryInput(random) : MutateSeed(seed.Bytes, dictionary, random);
        const std::wstring path = InputPath(options.Out, kind, seed.Extension);
        WriteTextFile(path, input);
        std::printf("input %d %ls %s\n", i, seed.Extension.c_str(), seed.Name.c_str());
        std::fflush(stdout);
        const HostileOutcome outcome = RunHostileInput(kind, path, work + L"\\run");
        std::printf("done %d %d %s\n", i, outcome.Loaded ? 1 : 0, outcome.Note.c_str());
        std::fflush(stdout);
    }
    // Reached only when every input in the range has run; a crash ends the process before this
    // point.
    EndHostileRuns();
    return 0;
}

// Running counts for one kind across all its children. Refused inputs are not counted here:
// RunDriver derives them as Tried - Loaded - Crashes - Hangs.
struct KindFigures {
    int Tried = 0;
    int Loaded = 0;
    int Crashes = 0;
    int Hangs = 0;
};

struct Finding {
    HostileKind Kind;
    int Index;
    std::string Seed;
    std::string What;
    std::wstring Kept;
};

// Runs a child for inputs [from, to) of `kind`; returns the index it stopped
// at (`to` when it finished) and records a crash or a hang there.
int RunBatch(const Options& options, HostileKind kind, int from, KindFigures& figures, std::vector<Finding>& findings)
{
    // The pipe is created inheritable. Its read end is then made non-inheritable, so that after
    // CloseHandle(writeEnd) the child holds the only write end.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    CreatePipe(&readEnd, &writeEnd, &inherit, 0);
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --child " + Wide(HostileKindName(kind)) + L" --from " +
                           std::to_wstring(from) + L" --iterations " + std::to_wstring(options.Iterations) +
                           L" --seed " + std::to_wstring(options.Seed) + L" --source \"" + options.Source +
                           L"\" --out \"" + options.Out + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    // If the child cannot start, the kind's remaining inputs are skipped: returning Iterations
    // ends RunDriver's loop for this kind.
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("cannot start the child (%lu)\n", GetLastError());
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return options.Iterations;
    }
    CloseHandle(writeEnd);
    std::string pending, crashText, seedName;
    int current = -1, finished = from - 1;
    std::wstring extension;
    DWORD lastLine = GetTickCount();
    bool hung = false;
    // Polls roughly every 50 ms. It drains whatever bytes are waiting, splits them into complete
    // lines, and leaves any partial line in pending for the next pass.
    for (;;) {
        DWORD available = 0;
        while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            char buffer[4096];
            DWORD read = 0;
            if (!ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) || read == 0)
                break;
            pending.append(buffer, read);
        }
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lastLine = GetTickCount();
            char word[16] = {}, text[512] = {};
            int index = 0, loaded = 0;
            // An "input" line sets the current index and extension. The seed name is optional:
            // with it missing, sscanf returns 2 and text stays empty.
            if (std::sscanf(line.c_str(), "input %d %15s %511[^\n]", &index, word, text) >= 2) {
                current = index;
                extension = Wide(word);
                seedName = text;
                ++figures.Tried;
            } else if (std::sscanf(line.c_str(), "done %d %d", &index, &loaded) == 2) {
                finished = index;
                figures.Loaded += loaded;
            } else if (line.compare(0, 6, "crash ") == 0) {
                crashText = line;
            }
        }
        // After the child exits, the loop goes round again while the pipe still holds bytes, so a
        // final "crash" line is read before the loop breaks.
        if (WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) {
            DWORD available2 = 0;
            if (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available2, nullptr) && available2 > 0)
                continue;
            break;
        }
        // Unsigned tick subtraction keeps this test correct even when GetTickCount wraps around.
        if (GetTickCount() - lastLine > QuietLimitMs) {
            hung = true;
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, 10000);
            break;
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(readEnd);
    // A clean run: not hung, exit code 0, and the last index confirmed with "done".
    if (!hung && code == 0 && finished == options.Iterations - 1)
        return options.Iterations;
    // With no input announced, or the last announced input already done, there is no input to
    // blame. Only a message is printed, and the kind's remaining inputs are dropped.
    if (current < 0 || finished == current) {
        std::printf("the %s child ended (code %08lx) outside any input\n", HostileKindName(kind), code);
        return options.Iterations;
    }
    // The recorded reason, chosen in order: a hang first, then the child's own "crash" line, then
    // the bare exit code.
    char what[128];
    if (hung)
        snprintf(what, sizeof(what), "no answer for %lu s", QuietLimitMs / 1000);
    else if (!crashText.empty())
        snprintf(what, sizeof(what), "%s", crashText.c_str());
    else
        snprintf(what, sizeof(what), "ended with code %08lx", code);
    (hung ? figures.Hangs : figures.Crashes) += 1;
    const std::wstring crashes = options.Out + L"\\crashes";
    MakeFolders(crashes);
    // Named KIND-INDEX plus the seed's extension. For a crash at input 57 of a seed ending in .x,
    // this gives crashes\KIND-57.x.
    const std::wstring kept =
        crashes + L"\\" + Wide(HostileKindName(kind)) + L"-" + std::to_wstring(current) + extension;
    // The FALSE argument lets a later run overwrite an earlier copy of the same name.
    CopyFileW(InputPath(options.Out, kind, extension).c_str(), kept.c_str(), FALSE);
    findings.push_back({kind, current, seedName, what, kept});
    std::printf("CRASH %s input %d (from %s): %s; input kept as %s\n", HostileKindName(kind), current,
                seedName.c_str(), what, Utf8(kept).c_str());
    std::fflush(stdout);
    // The next child starts just past the failing input. For a crash at 57 with from 0, RunDriver
    // calls again from 58. Input 57 counted once in Tried and is not counted again.
    return current + 1;
}

// Runs the kinds in order. Each kind is run through batches until it reaches Iterations, after
// which one summary row is printed per kind, followed by every finding. The exit code is 1 when
// any crash or hang occurred, otherwise 0.
int RunDriver(const Options& options)
{
    std::map<HostileKind, KindFigures> figures;
    std::vector<Finding> findings;
    const DWORD start = GetTickCount();
    for (HostileKind kind : options.Kinds) {
        std::printf("== %s: %d inputs\n", HostileKindName(kind), options.Iterations);
        std::fflush(stdout);
        for (int from = 0; from < options.Iterations;)
            from = RunBatch(options, kind, from, figures[kind], findings);
    }
    std::printf("\n%-11s %7s %7s %8s %8s %6s\n", "kind", "inputs", "loaded", "refused", "crashes", "hangs");
    int crashes = 0;
    for (HostileKind kind : options.Kinds) {
        const KindFigures& f = figures[kind];
        std::printf("%-11s %7d %7d %8d %8d %6d\n", HostileKindName(kind), f.Tried, f.Loaded,
                    f.Tried - f.Loaded - f.Crashes - f.Hangs, f.Crashes, f.Hangs);
        crashes += f.Crashes + f.Hangs;
    }
    std::printf("seed %u, %lu s, %d crash%s\n", options.Seed, (GetTickCount() - start) / 1000, crashes,
                crashes == 1 ? "" : "es");
    for (const Finding& finding : findings)
        std::printf("  %s #%d (%s): %s -> %s\n", HostileKindName(finding.Kind), finding.Index, finding.Seed.c_str(),
                    finding.What.c_str(), Utf8(finding.Kept).c_str());
    return crashes == 0 ? 0 : 1;
}

// Splits on commas and keeps the names HostileKindFromName accepts. An unknown or empty name, as
// from "mesh,," or an empty list, is printed and dropped, so the result may be empty.
std::vector<HostileKind> ParseKinds(const std::string& list)
{
    std::vector<HostileKind> kinds;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string name = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        HostileKind kind;
        if (HostileKindFromName(name, kind))
            kinds.push_back(kind);
        else
            std::printf("unknown kind: %s\n", name.c_str());
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return kinds;
}

}  // namespace

// Three modes, from the arguments: --replay runs one file once, --child runs a range of inputs as
// a child process, and otherwise the driver runs the children and reports.
int wmain(int argc, wchar_t** argv)
{
    Options options;
    options.Kinds.assign(std::begin(AllKinds), std::end(AllKinds));
    std::string child, replayKind;
    std::wstring replayFile;
    int from = 0;
    // Any unknown flag, or a flag missing its value, prints the usage and returns 2. Numbers are
    // read with _wtoi, so a non-number becomes 0; --iterations 0 runs no inputs.
    for (int i = 1; i < argc; ++i) {
        const std::wstring argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == L"--source" && hasValue)
            options.Source = argv[++i];
        else if (argument == L"--out" && hasValue)
            options.Out = argv[++i];
        else if (argument == L"--iterations" && hasValue)
            options.Iterations = _wtoi(argv[++i]);
        else if (argument == L"--seed" && hasValue)
            options.Seed = static_cast<unsigned>(_wtoi(argv[++i]));
        else if (argument == L"--kinds" && hasValue)
            options.Kinds = ParseKinds(Utf8(argv[++i]));
        else if (argument == L"--child" && hasValue)
            child = Utf8(argv[++i]);
        else if (argument == L"--from" && hasValue)
            from = _wtoi(argv[++i]);
        else if (argument == L"--replay" && i + 2 < argc) {
            replayKind = Utf8(argv[++i]);
            replayFile = argv[++i];
        } else {
            std::printf("usage: fuzz_driver --source REPO --out DIR [--iterations N] [--seed S] [--kinds a,b]\n"
                        "       fuzz_driver --out DIR --replay KIND FILE\n");
            return 2;
        }
    }
    if (options.Out.empty()) {
        std::printf("--out is needed\n");
        return 2;
    }
    MakeFolders(options.Out);
    HostileKind kind;
    // Replay runs the kept file directly, in this process, under folder replay. A crash here is
    // not caught and reported the way it is in a child.
    if (!replayKind.empty()) {
        if (!HostileKindFromName(replayKind, kind))
            return 2;
        MessageBoxWatcher boxes(GetCurrentProcessId());
        const HostileOutcome outcome = RunHostileInput(kind, replayFile, options.Out + L"\\replay");
        std::printf("%s: %s\n", outcome.Loaded ? "loaded" : "refused", outcome.Note.c_str());
        EndHostileRuns();
        return 0;
    }
    // A --child whose kind name is not recognized exits with 2. RunBatch then sees no input
    // announced and drops that kind.
    if (!child.empty())
        return HostileKindFromName(child, kind) ? RunChild(options, kind, from, options.Iterations) : 2;
    return RunDriver(options);
}
