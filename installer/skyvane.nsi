; Skyvane's installer and uninstaller, for one architecture.
;
;   makensis -DVERSION=0.9.0 -DARCH=x64 -DPAYLOAD=<install folder> -DICONS=<resources> -DOUTFILE=<exe> skyvane.nsi
;
; ARCH x64 makes the 64-bit installer (a 64-bit process: the real system
; folder, the 64-bit registry), ARCH x86 the one for 32-bit Windows.
; PAYLOAD is the install folder as the build assembles it (dist/<arch>).
;
; Silent installs (/S) take the optional parts from the command line:
;   /AUTOSTART=yes|no /SCREENSAVER=yes|no /STARTMENU=yes|no /DESKTOP=yes|no
; and a running Skyvane is started again at the end, as in the dialog.

Unicode true
!if "${ARCH}" == "x64"
  Target amd64-unicode
!endif
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include WinMessages.nsh
!include x64.nsh
!include nsDialogs.nsh

!define PRODUCT "Skyvane"
!define PUBLISHER "Skyvane"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Skyvane"
!define PROGRAM_KEY "Software\Skyvane"
!define OPTIONS_KEY "Software\Skyvane\Options"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define DESKTOP_KEY "Control Panel\Desktop"
!define USERS_DESKTOP_KEY "Software\Skyvane\UserDesktop"
!define RESTORE_KEY "Software\Skyvane\Restore"
!define SLIDESHOW_KEY "Control Panel\Personalization\Desktop Slideshow"
!define SAVER_SHORT_NAME "DRIFTG~1.SCR"
!define D3DX_PAGE_URL "https://www.microsoft.com/download/details.aspx?id=35"
!define EXIT_COMMAND 1005
!define LOG_NAME "install.log"
!if "${ARCH}" == "x64"
  !define STARTUPINFOEX_SIZE 112
  !define ATTRIBUTE_LIST_OFFSET 104
  !define HANDLE_SIZE 8
!else
  !define STARTUPINFOEX_SIZE 72
  !define ATTRIBUTE_LIST_OFFSET 68
  !define HANDLE_SIZE 4
!endif

; The uninstaller's lines for every file and folder the installer copies
; from the payload's Wallpapers, ScrSsc and Lang, made from the payload.
!tempfile INSTALLED_LIST
!system '"${__FILEDIR__}/installed_files.sh" "${PAYLOAD}" "${INSTALLED_LIST}"' = 0

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
!if "${ARCH}" == "x64"
  InstallDir "$PROGRAMFILES64\${PRODUCT}"
  BrandingText "${PRODUCT} ${VERSION} for 64-bit Windows"
!else
  InstallDir "$PROGRAMFILES\${PRODUCT}"
  BrandingText "${PRODUCT} ${VERSION} for 32-bit Windows"
!endif
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} setup (${ARCH})"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}.0"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICONS}\skyvane\skyvane.ico"
!define MUI_UNICON "${ICONS}\skyvane\skyvane.ico"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC

Var SkyvaneWasRunning
Var D3dxMissing
Var D3dxDialog
Var LogFile
; 1 while the account running this program is the desktop's user (or no
; other user can be told apart); 0 when it is an administrator's account
; that elevated on another user's desktop, whose per-user settings are
; then left alone.
Var ForDesktopUser

; ---------------------------------------------------------------- pages

!insertmacro MUI_PAGE_WELCOME
Page custom D3dxPageShow
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE OwnFolder
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start Skyvane now"
!define MUI_FINISHPAGE_RUN_FUNCTION StartSkyvaneNow
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; ---------------------------------------------------------------- shared

; Ends a running Skyvane through its own exit command, so it gives the
; desktop back and saves its settings, then waits until its files are free
; (its guard process ends once the desktop is back). $SkyvaneWasRunning
; says whether it was running; ends the whole run, before anything has
; changed, when it will not end.
!macro EndRunningSkyvane un
Function ${un}EndRunningSkyvane
  StrCpy $SkyvaneWasRunning 0
  FindWindow $0 "WC_Skyvane" "Skyvane"
  ${If} $0 <> 0
    StrCpy $SkyvaneWasRunning 1
    DetailPrint "Ending the running Skyvane"
    System::Call "user32::GetWindowThreadProcessId(p r0, *i .r1)"
    System::Call "kernel32::OpenProcess(i 0x00100000, i 0, i r1) p .r1"
    SendMessage $0 ${WM_COMMAND} ${EXIT_COMMAND} 0 /TIMEOUT=5000
    ${If} $1 P<> 0
      System::Call "kernel32::WaitForSingleObject(p r1, i 30000) i .r0"
      System::Call "kernel32::CloseHandle(p r1)"
    ${EndIf}
  ${EndIf}
  ; The program or its guard may still hold the file for a moment.
  ${If} ${FileExists} "$INSTDIR\Skyvane.exe"
    StrCpy $1 0
    ${Do}
      ClearErrors
      FileOpen $0 "$INSTDIR\Skyvane.exe" a
      ${IfNot} ${Errors}
        FileClose $0
        ${Break}
      ${EndIf}
      IntOp $1 $1 + 1
      ${If} $1 >= 150
        MessageBox MB_OK|MB_ICONSTOP "Skyvane is still running and could not be ended. Close it from its tray icon and run this program again." /SD IDOK
        SetErrorLevel 2
        Quit
      ${EndIf}
      Sleep 200
    ${Loop}
  ${EndIf}
FunctionEnd
!macroend
!insertmacro EndRunningSkyvane ""
!insertmacro EndRunningSkyvane "un."

; The process of the desktop's shell, by its windows: the shell's window,
; else the desktop's "Progman", else the taskbar. $0: its id, 0 when no
; shell runs.
!macro DesktopShellProcess un
Function ${un}DesktopShellProcess
  System::Call "user32::GetShellWindow() p .r1"
  ${If} $1 P= 0
    FindWindow $1 "Progman"
  ${EndIf}
  ${If} $1 P= 0
    FindWindow $1 "Shell_TrayWnd"
  ${EndIf}
  StrCpy $0 0
  ${If} $1 P<> 0
    System::Call "user32::GetWindowThreadProcessId(p r1, *i .r0)"
  ${EndIf}
FunctionEnd
!macroend
!insertmacro DesktopShellProcess ""
!insertmacro DesktopShellProcess "un."

; The account (its SID as text) of the process with the id in $0, or of
; this process for 0. $1: the SID, "" when it cannot be read.
!macro ProcessAccount un
Function ${un}ProcessAccount
  StrCpy $1 ""
  ${If} $0 = 0
    System::Call "kernel32::GetCurrentProcess() p .r2"
  ${Else}
    ; PROCESS_QUERY_LIMITED_INFORMATION
    System::Call "kernel32::OpenProcess(i 0x1000, i 0, i r0) p .r2"
  ${EndIf}
  ${If} $2 P<> 0
    ; TOKEN_QUERY
    System::Call "advapi32::OpenProcessToken(p r2, i 8, *p .r3) i .r4"
    ${If} $4 <> 0
      ; TokenUser: a TOKEN_USER, whose first member points to the SID.
      System::Call "*(&i1024) p .r5"
      System::Call "advapi32::GetTokenInformation(p r3, i 1, p r5, i 1024, *i .r6) i .r4"
      ${If} $4 <> 0
        System::Call "*$5(p .r6)"
        System::Call "advapi32::ConvertSidToStringSidW(p r6, *p .r7) i .r4"
        ${If} $4 <> 0
          System::Call "*$7(&w${NSIS_MAX_STRLEN} .r1)"
          System::Call "kernel32::LocalFree(p r7)"
        ${EndIf}
      ${EndIf}
      System::Free $5
      System::Call "kernel32::CloseHandle(p r3)"
    ${EndIf}
    ${If} $0 <> 0
      System::Call "kernel32::CloseHandle(p r2)"
    ${EndIf}
  ${EndIf}
FunctionEnd
!macroend
!insertmacro ProcessAccount ""
!insertmacro ProcessAccount "un."

; Sets $ForDesktopUser: 0 only when the desktop's shell runs under another
; account than this program (an administrator who elevated on a standard
; user's desktop). HKCU and Documents are then the administrator's, not
; the user's: the user's settings are left to the user and the program.
!macro FindDesktopUser un
Function ${un}FindDesktopUser
  StrCpy $ForDesktopUser 1
  Call ${un}DesktopShellProcess
  ${If} $0 <> 0
    Call ${un}ProcessAccount
    StrCpy $8 $1
    StrCpy $0 0
    Call ${un}ProcessAccount
    ${If} $8 != ""
    ${AndIf} $1 != ""
    ${AndIf} $8 != $1
      StrCpy $ForDesktopUser 0
    ${EndIf}
  ${EndIf}
FunctionEnd
!macroend
!insertmacro FindDesktopUser ""
!insertmacro FindDesktopUser "un."

; The screen saver's path with the short name it has on systems with 8.3
; names; earlier installations may have registered it so.
!define SAVER_VALUE "$SYSDIR\${SAVER_SHORT_NAME}"

Function LogLine
  Exch $0
  DetailPrint "$0"
  ${If} $LogFile != ""
    FileWriteUTF16LE $LogFile "$0$\r$\n"
  ${EndIf}
  Pop $0
FunctionEnd
!define Log "!insertmacro LogLine"
!macro LogLine text
  Push "${text}"
  Call LogLine
!macroend

; d3dx9_43.dll of the installer's own bitness, asked for the way the
; programs ask for it: by loading it.
Function CheckD3dx
  StrCpy $D3dxMissing 1
  System::Call "kernel32::LoadLibraryW(w '$SYSDIR\d3dx9_43.dll') p .r0"
  ${If} $0 P<> 0
    StrCpy $D3dxMissing 0
    System::Call "kernel32::FreeLibrary(p r0)"
  ${EndIf}
FunctionEnd

; Starts Skyvane as a child of the desktop's shell, so it runs with the
; shell's rights (the desktop user's, not elevated) and never with this
; program's: the shell's process is given as the parent, whose token the
; new process takes. Where the shell's process cannot be opened (another
; account's), the shell itself is asked to start it through explorer.exe.
; Never started directly from here.
Function StartSkyvane
  FindWindow $0 "WC_Skyvane" "Skyvane"
  ${If} $0 <> 0
    Return
  ${EndIf}
  Call DesktopShellProcess
  ${If} $0 = 0
    ${Log} "Skyvane not started: no desktop shell to start it as the desktop's user"
    Return
  ${EndIf}
  ; PROCESS_CREATE_PROCESS
  System::Call "kernel32::OpenProcess(i 0x0080, i 0, i r0) p .r1"
  ${If} $1 P= 0
    ; The program takes its working folder for its install folder.
    SetOutPath "$INSTDIR"
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\Skyvane.exe"'
    ${Log} "Skyvane handed to the desktop's shell to start"
    Return
  ${EndIf}
  System::Call "kernel32::InitializeProcThreadAttributeList(p 0, i 1, i 0, *p .r2)"
  System::Alloc $2
  Pop $3
  System::Call "kernel32::InitializeProcThreadAttributeList(p r3, i 1, i 0, *p r2) i .r4"
  System::Call "*(p r1) p .r5"
  ; PROC_THREAD_ATTRIBUTE_PARENT_PROCESS
  System::Call "kernel32::UpdateProcThreadAttribute(p r3, i 0, p 0x00020000, p r5, p ${HANDLE_SIZE}, p 0, p 0) i .r4"
  System::Alloc ${STARTUPINFOEX_SIZE}
  Pop $6
  System::Call "*$6(i ${STARTUPINFOEX_SIZE})"
  IntPtrOp $7 $6 + ${ATTRIBUTE_LIST_OFFSET}
  System::Call "*$7(p r3)"
  System::Call "*(p 0, p 0, i 0, i 0) p .r7"
  StrCpy $8 "$INSTDIR\Skyvane.exe"
  StrCpy $9 '"$INSTDIR\Skyvane.exe"'
  ; EXTENDED_STARTUPINFO_PRESENT; the install folder as the working folder.
  System::Call "kernel32::CreateProcessW(w r8, w r9, p 0, p 0, i 0, i 0x00080000, p 0, w '$INSTDIR', p r6, p r7) i .r4 ?e"
  Pop $2
  ${If} $4 <> 0
    System::Call "*$7(p .r8, p .r9)"
    System::Call "kernel32::CloseHandle(p r8)"
    System::Call "kernel32::CloseHandle(p r9)"
    ${Log} "Skyvane started by the desktop's shell"
  ${Else}
    ${Log} "Skyvane not started: error $2"
  ${EndIf}
  System::Free $7
  System::Call "kernel32::DeleteProcThreadAttributeList(p r3)"
  System::Free $3
  System::Free $5
  System::Free $6
  System::Call "kernel32::CloseHandle(p r1)"
FunctionEnd

; A folder that exists and is not an installation of Skyvane (C:\Tools,
; say) gets a folder of Skyvane's own inside it, as a folder picked with
; Browse does: the program goes to C:\Tools\Skyvane, and the uninstaller
; then never meets other programs' files.
Function OwnFolder
  ${GetFileName} "$INSTDIR" $0
  ${If} $0 == "Skyvane"
    Return
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\Skyvane.exe"
    Return
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\*.*"
    StrCpy $INSTDIR "$INSTDIR\Skyvane"
  ${EndIf}
FunctionEnd

Function StartSkyvaneNow
  Call StartSkyvane
FunctionEnd

; ---------------------------------------------------------------- install


Function D3dxPageShow
  ${If} $D3dxMissing = 0
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "DirectX End-User Runtime" "Skyvane needs a part of DirectX that this computer does not have."
  nsDialogs::Create 1018
  Pop $D3dxDialog
  ${NSD_CreateLabel} 0 0 100% 60u "Skyvane and its screen saver Driftglass draw with Direct3D 9 and need d3dx9_43.dll from Microsoft's DirectX End-User Runtime, which is not installed on this computer.$\r$\n$\r$\nInstallation goes on without it; install the runtime before you start Skyvane. Microsoft offers it as the $\"DirectX End-User Runtime Web Installer$\"."
  Pop $0
  ${NSD_CreateLabel} 0 70u 100% 12u "${D3DX_PAGE_URL}"
  Pop $0
  ${NSD_CreateButton} 0 90u 50% 15u "Open the download page"
  Pop $0
  ${NSD_OnClick} $0 OpenD3dxPage
  nsDialogs::Show
FunctionEnd

Function OpenD3dxPage
  Pop $0
  ExecShell "open" "${D3DX_PAGE_URL}"
FunctionEnd

Section "Skyvane" SecProgram
  SectionIn RO
  ; A silent install's /D= folder, as the directory page takes a typed one.
  ${If} ${Silent}
    Call OwnFolder
  ${EndIf}
  Call EndRunningSkyvane

  SetOutPath "$INSTDIR"
  ClearErrors
  FileOpen $LogFile "$INSTDIR\${LOG_NAME}" w
  FileWriteUTF16LE /BOM $LogFile ""
  ${Log} "Skyvane ${VERSION} (${ARCH}) into $INSTDIR"
  ${If} $SkyvaneWasRunning = 1
    ${Log} "The running Skyvane was ended"
  ${EndIf}
  ${If} $ForDesktopUser = 0
    ${Log} "Installed by another account than the desktop's user: that user's settings (autostart, screen saver) are left to Skyvane's options"
  ${EndIf}
  ${If} $D3dxMissing = 1
    ${Log} "The DirectX End-User Runtime is missing: $SYSDIR\d3dx9_43.dll does not load. Skyvane needs it: ${D3DX_PAGE_URL}"
  ${Else}
    ${Log} "The DirectX End-User Runtime is installed"
  ${EndIf}

  File "${PAYLOAD}\Skyvane.exe"
  ; The console twin: "skyvane --status" at a prompt finds it first.
  File "${PAYLOAD}\Skyvane.com"
  File "${PAYLOAD}\SkyvaneImport.exe"
  File "${PAYLOAD}\Driftglass.scr"
  File /r "${PAYLOAD}\Wallpapers"
  File /r "${PAYLOAD}\ScrSsc"
  CreateDirectory "$INSTDIR\Lang"
  SetOutPath "$INSTDIR\Lang"
  File /nonfatal /r "${PAYLOAD}\Lang\*.*"

  ; The screen saver lives in the system folder, where Windows looks for
  ; screen savers. A 64-bit installer sees the real one.
  SetOutPath "$SYSDIR"
  File "${PAYLOAD}\Driftglass.scr"
  ${Log} "Screen saver $SYSDIR\Driftglass.scr"

  ; For the user who installs: where the program is, and its first start
  ; with the quick tour, the camera moving every 2 minutes afterwards. A user
  ; who has run Skyvane before keeps the settings as they are.
  ${If} $ForDesktopUser = 1
    WriteRegStr HKCU "${PROGRAM_KEY}" "Path" "$INSTDIR"
    ReadRegStr $0 HKCU "${PROGRAM_KEY}" "PathToLastWp"
    ${If} $0 == ""
      WriteRegStr HKCU "${OPTIONS_KEY}" "FirstStart" "1"
      WriteRegStr HKCU "${OPTIONS_KEY}" "ChangeCamPos" "2"
      ${Log} "First start prepared"
    ${EndIf}
  ${EndIf}

  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Skyvane"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Skyvane.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  ${Log} "Uninstall entry written"
SectionEnd

Section "Start with Windows" SecAutostart
  ${If} $ForDesktopUser = 0
    Return
  ${EndIf}
  ; As the options dialog writes it: start in shutdown mode.
  WriteRegStr HKCU "${RUN_KEY}" "Skyvane" '"$INSTDIR\Skyvane.exe" -z'
  ${Log} "Starts with Windows"
SectionEnd

Section "Use Driftglass as the screen saver" SecScreenSaver
  ${If} $ForDesktopUser = 0
    Return
  ${EndIf}
  ; As the options dialog registers it: the short path Windows gives the
  ; file in the system folder (...\DRIFTG~1.SCR where volumes keep 8.3
  ; names), so the value names the file that is really there.
  System::Call "kernel32::GetShortPathNameW(w '$SYSDIR\Driftglass.scr', w .r0, i ${NSIS_MAX_STRLEN}) i .r1"
  ${If} $1 = 0
    ${Log} "Screen saver not registered: $SYSDIR\Driftglass.scr has no path Windows can give"
  ${Else}
    WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$0"
    WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" "1"
    ${Log} "Screen saver registered as $0"
  ${EndIf}
SectionEnd

Section "Start menu shortcut" SecStartMenu
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Skyvane.lnk" "$INSTDIR\Skyvane.exe" "" "$INSTDIR\Skyvane.exe" 0
  ${Log} "Start menu shortcut"
SectionEnd

Section /o "Desktop shortcut" SecDesktop
  SetOutPath "$INSTDIR"
  CreateShortcut "$DESKTOP\Skyvane.lnk" "$INSTDIR\Skyvane.exe" "" "$INSTDIR\Skyvane.exe" 0
  ${Log} "Desktop shortcut"
SectionEnd

Section "-Finish"
  ${If} $SkyvaneWasRunning = 1
    Call StartSkyvane
    ${Log} "Skyvane started again"
  ${EndIf}
  ${Log} "Done"
  FileClose $LogFile
  StrCpy $LogFile ""
SectionEnd

!macro OptionalPart parameters option section
  ClearErrors
  ${GetOptions} "${parameters}" "${option}" $R1
  ${IfNot} ${Errors}
    ${If} $R1 == "no"
      !insertmacro UnselectSection ${section}
    ${Else}
      !insertmacro SelectSection ${section}
    ${EndIf}
  ${EndIf}
!macroend

Function .onInit
  SetShellVarContext all
!if "${ARCH}" == "x64"
  SetRegView 64
!else
  ${If} ${RunningX64}
    MessageBox MB_OK|MB_ICONEXCLAMATION "This installer is for 32-bit Windows, and this computer runs 64-bit Windows.$\r$\n$\r$\nPlease use the 64-bit installer, Skyvane-${VERSION}-x64-setup.exe." /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!endif
  Call CheckD3dx
  Call FindDesktopUser
  ${GetParameters} $R0
  !insertmacro OptionalPart $R0 "/AUTOSTART=" ${SecAutostart}
  !insertmacro OptionalPart $R0 "/SCREENSAVER=" ${SecScreenSaver}
  !insertmacro OptionalPart $R0 "/STARTMENU=" ${SecStartMenu}
  !insertmacro OptionalPart $R0 "/DESKTOP=" ${SecDesktop}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "Skyvane, its wallpapers and the Driftglass screen saver."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecAutostart} "Skyvane starts with Windows, switched off in the tray until you switch it on."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecScreenSaver} "Driftglass becomes the screen saver."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecStartMenu} "A Skyvane shortcut in the Start menu."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecDesktop} "A Skyvane shortcut on the desktop."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; ---------------------------------------------------------------- uninstall

Function un.onInit
  SetShellVarContext all
!if "${ARCH}" == "x64"
  SetRegView 64
!endif
  Call un.FindDesktopUser
  ; A second uninstall finds nothing and does nothing.
  ${IfNot} ${FileExists} "$INSTDIR\Skyvane.exe"
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "UninstallString"
    ${If} $0 == ""
      MessageBox MB_OK|MB_ICONINFORMATION "Skyvane is not installed in $INSTDIR." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

; A restore record left by a Skyvane that did not end well (a crash, a
; power cut while it had the desktop): the desktop as it was before that
; run took it, given back as the program's next start would. Only a record
; the program wrote whole (its colour is there) is applied; it is then
; deleted.
Function un.ApplyLeftoverRestoreRecord
  ; The program empties the record's key and writes "ProgManLayered" last:
  ; without it the record was cut short and says nothing reliable.
  ReadRegStr $1 HKCU "${RESTORE_KEY}" "ProgManLayered"
  ${If} $1 == ""
    Return
  ${EndIf}
  ReadRegStr $0 HKCU "${RESTORE_KEY}" "DesktopColour"
  ${If} $0 == ""
    Return
  ${EndIf}
  DetailPrint "Giving the desktop back from Skyvane's last run"
  ReadRegStr $2 HKCU "${RESTORE_KEY}" "TileWallpaper"
  ${If} $2 != ""
    WriteRegStr HKCU "${DESKTOP_KEY}" "TileWallpaper" $2
  ${EndIf}
  ReadRegStr $2 HKCU "${RESTORE_KEY}" "WallpaperStyle"
  ${If} $2 != ""
    WriteRegStr HKCU "${DESKTOP_KEY}" "WallpaperStyle" $2
  ${EndIf}
  ReadRegStr $2 HKCU "${RESTORE_KEY}" "SlideshowInterval"
  ${If} $2 != ""
    WriteRegDWORD HKCU "${SLIDESHOW_KEY}" "Interval" $2
  ${EndIf}
  System::Call "user32::SetSysColors(i 1, *i 1, *i r0)"
  ReadRegStr $2 HKCU "${RESTORE_KEY}" "Wallpaper"
  ; SPI_SETDESKWALLPAPER, written to the profile and announced.
  System::Call "user32::SystemParametersInfoW(i 0x14, i 0, w r2, i 3)"
  ReadRegStr $2 HKCU "${RESTORE_KEY}" "ProgManLayered"
  ${If} $2 == "1"
    FindWindow $3 "Progman"
    ${If} $3 P<> 0
      ; GWL_EXSTYLE without WS_EX_LAYERED.
      System::Call "user32::GetWindowLongW(p r3, i -20) i .r4"
      IntOp $4 $4 & 0xFFF7FFFF
      System::Call "user32::SetWindowLongW(p r3, i -20, i r4)"
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKCU "${RESTORE_KEY}"
FunctionEnd

; The user's own desktop, as Skyvane found it before it first changed it:
; the wallpaper, its layout values, the slideshow interval and the colour.
; Given back only while Skyvane's last frame is still the wallpaper; a
; wallpaper the user chose since stays.
Function un.GiveUsersDesktopBack
  ReadRegStr $0 HKCU "${USERS_DESKTOP_KEY}" "Snapshot"
  ${If} $0 != ""
    System::Call "user32::SystemParametersInfoW(i 0x73, i ${NSIS_MAX_STRLEN}, w .r1, i 0)"
    ${If} $1 == $0
      DetailPrint "Giving your own wallpaper back"
      ReadRegStr $2 HKCU "${USERS_DESKTOP_KEY}" "TileWallpaper"
      ${If} $2 != ""
        WriteRegStr HKCU "${DESKTOP_KEY}" "TileWallpaper" $2
      ${EndIf}
      ReadRegStr $2 HKCU "${USERS_DESKTOP_KEY}" "WallpaperStyle"
      ${If} $2 != ""
        WriteRegStr HKCU "${DESKTOP_KEY}" "WallpaperStyle" $2
      ${EndIf}
      ReadRegStr $2 HKCU "${USERS_DESKTOP_KEY}" "SlideshowInterval"
      ${If} $2 != ""
        WriteRegDWORD HKCU "${SLIDESHOW_KEY}" "Interval" $2
      ${EndIf}
      ReadRegStr $2 HKCU "${USERS_DESKTOP_KEY}" "DesktopColour"
      ${If} $2 != ""
        System::Call "user32::SetSysColors(i 1, *i 1, *i r2)"
      ${EndIf}
      ReadRegStr $2 HKCU "${USERS_DESKTOP_KEY}" "Wallpaper"
      ; SPI_SETDESKWALLPAPER, written to the profile and announced.
      System::Call "user32::SystemParametersInfoW(i 0x14, i 0, w r2, i 3)"
    ${EndIf}
  ${EndIf}
  DeleteRegKey HKCU "${USERS_DESKTOP_KEY}"
FunctionEnd

Section "Uninstall"
  Call un.EndRunningSkyvane
  ${If} $ForDesktopUser = 1
    Call un.ApplyLeftoverRestoreRecord
    Call un.GiveUsersDesktopBack
  ${Else}
    DetailPrint "Run by another account than the desktop's user: that user's settings and Documents are left alone"
  ${EndIf}
  ; The screen saver's short path while the file is still there, to know
  ; the value that names it.
  System::Call "kernel32::GetShortPathNameW(w '$SYSDIR\Driftglass.scr', w .r0, i ${NSIS_MAX_STRLEN}) i .r1"
  StrCpy $R9 $0

  Delete "$INSTDIR\Skyvane.exe"
  Delete "$INSTDIR\Skyvane.com"
  Delete "$INSTDIR\SkyvaneImport.exe"
  Delete "$INSTDIR\Driftglass.scr"
  Delete "$INSTDIR\${LOG_NAME}"
  ; Only the files this installer put there, and their folders once empty:
  ; whatever else is in the folder stays.
  !include "${INSTALLED_LIST}"
  !delfile "${INSTALLED_LIST}"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SYSDIR\Driftglass.scr"

  Delete "$SMPROGRAMS\Skyvane.lnk"
  Delete "$DESKTOP\Skyvane.lnk"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ${If} $ForDesktopUser = 0
    Return
  ${EndIf}

  DeleteRegValue HKCU "${RUN_KEY}" "Skyvane"
  ; Only when it names our screen saver; another one stays chosen.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${If} $0 == "${SAVER_VALUE}"
  ${OrIf} $0 == "$SYSDIR\Driftglass.scr"
  ${OrIf} $0 == $R9
    DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  ${EndIf}

  MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON1 "Keep your Skyvane settings, screenshots and wallpapers?$\r$\n$\r$\nThey stay for a later installation, in Documents\Skyvane. Choose No to delete them, your own and imported wallpapers included." /SD IDYES IDYES keep
    DeleteRegKey HKCU "${PROGRAM_KEY}"
    SetShellVarContext current
    RMDir /r "$DOCUMENTS\Skyvane"
    SetShellVarContext all
  keep:
SectionEnd
