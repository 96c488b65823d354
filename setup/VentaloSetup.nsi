; VentaloSetup.exe: installs the service, its installer, the manager and the
; texts into one directory, creates the shared registry key with the setup's
; values, registers and starts the service, and adds a Start-menu shortcut and
; an entry in the installed-programs list. Over an installed copy it replaces
; the programs while keeping every value the service and the user have set.
;
; Silent roll-out: VentaloSetup.exe /S [/D=<directory>] (/D= last and without
; quotes); the exit code is 0 on success and 2 when the setup failed, in which
; case an earlier installation is left as it was, with its service running.
;
; setup/CMakeLists.txt builds it with makensis and these definitions:
;   VENTALO_BITS          32 (the shipped setup) or 64
;   VENTALO_VERSION       the product version, major.minor.patch
;   VENTALO_OUTFILE       the setup to write
;   VENTALO_SRV_EXE, VENTALO_INST_EXE, VENTALO_MGR_EXE, VENTALO_UNIVERSE_INI
;                         the files it carries, from the build tree

!if ${VENTALO_BITS} == 64
  Target amd64-unicode
!else
  Target x86-unicode
!endif
Unicode true
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"
!include "MUI2.nsh"

!define PRODUCT_NAME "Norvik Ventalo"
!define PUBLISHER "Norvik"
; Where the programs read their values; they expect the key in the registry
; view of their own bitness.
!define PRODUCT_KEY "Software\Norvik\Norvik Ventalo"
!define VENDOR_KEY "Software\Norvik"
!define LIST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvik Ventalo"
!define UNINSTALLER "Uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\Norvik Ventalo.lnk"
; A running manager is found by its hidden main frame; WM_CLOSE to it ends
; the process without telling the service anything.
!define MANAGER_FRAME_CLASS "Afx:00400000:0"
!define MANAGER_FRAME_TITLE "Norvik Ventalo Manager MainFrm"
!define SYNCHRONIZE 0x00100000
; How long the setup waits for a manager to end, and for a program file that
; a just-ended process still holds to become writable.
!define MANAGER_END_WAIT_MS 3000
!define REPLACE_TRIES 15
!define REPLACE_RETRY_MS 200
; Exit code of a failed setup.
!define SETUP_FAILED 2

!if ${VENTALO_BITS} == 64
  !define PROGRAMS_ROOT "$PROGRAMFILES64"
  !define REG_VIEW 64
!else
  !define PROGRAMS_ROOT "$PROGRAMFILES"
  !define REG_VIEW 32
!endif

Name "${PRODUCT_NAME}"
OutFile "${VENTALO_OUTFILE}"
InstallDir "${PROGRAMS_ROOT}\Norvik\Norvik Ventalo"
; An upgrade goes where the earlier copy is, unless /D says otherwise. The
; installer reads its own registry view here, which is the programs' one.
InstallDirRegKey HKLM "${PRODUCT_KEY}" "InstalledDir"
BrandingText " "
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VENTALO_VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT_NAME} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VENTALO_VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VENTALO_VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; The earlier installation's directory, with a trailing backslash, or empty.
Var PreviousDir
; 1 once a step of replacing the program files failed.
Var ReplaceFailed

; Runs FUNCTION once for each file the setup puts into the directory, the
; file's name on the stack.
!macro ForEachInstalledFile FUNCTION
  Push "VentaloSrv.exe"
  Call ${FUNCTION}
  Push "InstVentaloSrv.exe"
  Call ${FUNCTION}
  Push "VentaloMgr.exe"
  Call ${FUNCTION}
  Push "universe.ini"
  Call ${FUNCTION}
  Push "${UNINSTALLER}"
  Call ${FUNCTION}
!macroend

; Closes every manager running on this desktop through its main frame and
; waits until its process has ended, so that VentaloMgr.exe is free.
!macro DEFINE_CLOSE_MANAGERS PREFIX
Function ${PREFIX}CloseManagers
  Push $R0
  Push $R1
  Push $R2
  Push $R3
  StrCpy $R3 0
  ${Do}
    FindWindow $R0 "${MANAGER_FRAME_CLASS}" "${MANAGER_FRAME_TITLE}"
    ${If} $R0 = 0
      ${ExitDo}
    ${EndIf}
    StrCpy $R1 0
    System::Call 'user32::GetWindowThreadProcessId(p R0, *i .R1)'
    System::Call 'kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i R1) p .R2'
    SendMessage $R0 ${WM_CLOSE} 0 0 /TIMEOUT=${MANAGER_END_WAIT_MS}
    ${If} $R2 P<> 0
      System::Call 'kernel32::WaitForSingleObject(p R2, i ${MANAGER_END_WAIT_MS})'
      System::Call 'kernel32::CloseHandle(p R2)'
    ${Else}
      Sleep ${MANAGER_END_WAIT_MS}
    ${EndIf}
    IntOp $R3 $R3 + 1
  ${LoopUntil} $R3 >= 3
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
!insertmacro DEFINE_CLOSE_MANAGERS ""
!insertmacro DEFINE_CLOSE_MANAGERS "un."

; Removes DIR (no trailing backslash) when it is empty, and then its
; "Norvik" parent when that is empty too.
!macro RemoveEmptyDirectories DIR
  Push $R0
  Push $R1
  StrCpy $R0 "${DIR}"
  RMDir $R0
  ${GetParent} $R0 $R0
  ${GetFileName} $R0 $R1
  ${If} $R1 == "${PUBLISHER}"
    RMDir $R0
  ${EndIf}
  Pop $R1
  Pop $R0
!macroend

; Deletes the files the setup wrote into DIR (no trailing backslash), and
; the directories that are then empty; nothing else.
!macro RemoveProductFiles DIR
  Delete "${DIR}\VentaloSrv.exe"
  Delete "${DIR}\InstVentaloSrv.exe"
  Delete "${DIR}\VentaloMgr.exe"
  Delete "${DIR}\universe.ini"
  Delete "${DIR}\${UNINSTALLER}"
  !insertmacro RemoveEmptyDirectories "${DIR}"
!macroend

; Copies FROM to TO, overwriting; DWORD result in $R8 (0 on failure). Paths
; travel in registers so that no character of a path is parsed as syntax.
!macro CopyFile FROM TO
  StrCpy $R6 "${FROM}"
  StrCpy $R7 "${TO}"
  System::Call 'kernel32::CopyFileW(w R6, w R7, i 0) i .R8'
!macroend

; Keeps a copy of the installed file in $PLUGINSDIR\previous, so that a failed
; replacement can be undone. A file that cannot even be read fails the setup
; before anything has changed.
Function BackUpFile
  Exch $R0
  Push $R6
  Push $R7
  Push $R8
  ${If} $ReplaceFailed = 0
  ${AndIf} ${FileExists} "$INSTDIR\$R0"
    !insertmacro CopyFile "$INSTDIR\$R0" "$PLUGINSDIR\previous\$R0"
    ${If} $R8 = 0
      StrCpy $ReplaceFailed 1
    ${EndIf}
  ${EndIf}
  Pop $R8
  Pop $R7
  Pop $R6
  Pop $R0
FunctionEnd

; Copies the new file over the installed one. A process that has just ended
; (the old service, a closed manager) may hold its program file a moment
; longer, so a failed copy is tried again for a while. A file that was not
; there before is noted in $PLUGINSDIR\created, so that undoing removes it and
; nothing else.
Function ReplaceFile
  Exch $R0
  Push $R6
  Push $R7
  Push $R8
  Push $R9
  ${If} $ReplaceFailed = 0
    ${IfNot} ${FileExists} "$INSTDIR\$R0"
      FileOpen $R9 "$PLUGINSDIR\created\$R0" w
      FileClose $R9
    ${EndIf}
    StrCpy $R9 0
    ${Do}
      !insertmacro CopyFile "$PLUGINSDIR\new\$R0" "$INSTDIR\$R0"
      ${If} $R8 <> 0
      ${OrIf} $R9 >= ${REPLACE_TRIES}
        ${ExitDo}
      ${EndIf}
      Sleep ${REPLACE_RETRY_MS}
      IntOp $R9 $R9 + 1
    ${Loop}
    ${If} $R8 = 0
      StrCpy $ReplaceFailed 1
    ${EndIf}
  ${EndIf}
  Pop $R9
  Pop $R8
  Pop $R7
  Pop $R6
  Pop $R0
FunctionEnd

; Puts the backed-up file back, or removes the file the setup created.
Function RestoreFile
  Exch $R0
  Push $R6
  Push $R7
  Push $R8
  ${If} ${FileExists} "$PLUGINSDIR\previous\$R0"
    !insertmacro CopyFile "$PLUGINSDIR\previous\$R0" "$INSTDIR\$R0"
  ${ElseIf} ${FileExists} "$PLUGINSDIR\created\$R0"
    Delete "$INSTDIR\$R0"
  ${EndIf}
  Pop $R8
  Pop $R7
  Pop $R6
  Pop $R0
FunctionEnd

; Writes a number only where none is stored yet: the service and the user
; own these values once they exist.
!macro WriteDwordIfMissing NAME VALUE
  ClearErrors
  ReadRegDWORD $R0 HKLM "${PRODUCT_KEY}" "${NAME}"
  ${If} ${Errors}
    ClearErrors
    WriteRegDWORD HKLM "${PRODUCT_KEY}" "${NAME}" "${VALUE}"
    ${If} ${Errors}
      StrCpy $R9 1
    ${EndIf}
  ${EndIf}
!macroend

!macro WriteChecked TYPE NAME VALUE
  ClearErrors
  WriteReg${TYPE} HKLM "${PRODUCT_KEY}" "${NAME}" "${VALUE}"
  ${If} ${Errors}
    StrCpy $R9 1
  ${EndIf}
!macroend

; The shared values. A first install (no usage time stored yet) starts the
; usage at 0:00 with the reminder point at the threshold; an upgrade keeps the
; usage, the reminder point, the switch and any threshold and postponement
; already set. $R9 becomes 1 when a value cannot be written.
Function WriteSharedValues
  StrCpy $R9 0
  ClearErrors
  ReadRegDWORD $R0 HKLM "${PRODUCT_KEY}" "PassedHours"
  ${If} ${Errors}
    StrCpy $R1 1
  ${Else}
    StrCpy $R1 0
  ${EndIf}

  !insertmacro WriteChecked Str "InstalledDir" "$INSTDIR\"
  !insertmacro WriteDwordIfMissing "RemindingHours" 1500
  !insertmacro WriteDwordIfMissing "RemindingMinutes" 0
  !insertmacro WriteDwordIfMissing "DeferredHours" 5
  !insertmacro WriteDwordIfMissing "DeferredMinutes" 0
  !insertmacro WriteDwordIfMissing "AllowReminding" 1

  ${If} $R1 = 1
    ReadRegDWORD $R2 HKLM "${PRODUCT_KEY}" "RemindingHours"
    ReadRegDWORD $R3 HKLM "${PRODUCT_KEY}" "RemindingMinutes"
    !insertmacro WriteChecked DWORD "PassedHours" 0
    !insertmacro WriteChecked DWORD "PassedMinutes" 0
    !insertmacro WriteChecked DWORD "CheckedHours" $R2
    !insertmacro WriteChecked DWORD "CheckedMinutes" $R3
  ${EndIf}
FunctionEnd

Function WriteListEntry
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $R0 $R1 $R2
  WriteRegStr HKLM "${LIST_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKLM "${LIST_KEY}" "DisplayVersion" "${VENTALO_VERSION}"
  WriteRegStr HKLM "${LIST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegDWORD HKLM "${LIST_KEY}" "EstimatedSize" $R0
  WriteRegStr HKLM "${LIST_KEY}" "DisplayIcon" "$INSTDIR\VentaloMgr.exe"
  WriteRegStr HKLM "${LIST_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${LIST_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${LIST_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${LIST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${LIST_KEY}" "NoRepair" 1
FunctionEnd

Function Fail
  Exch $R0
  DetailPrint "$R0"
  MessageBox MB_OK|MB_ICONSTOP "$R0" /SD IDOK
  SetErrorLevel ${SETUP_FAILED}
  Pop $R0
  Abort
FunctionEnd

; The directory a silent roll-out asked for with /D=: the rest of the command
; line, without trailing backslashes; empty when none was given. $CMDLINE
; has the /D= part cut off, so the process's own command line is read.
Function RequestedDirectory
  Push $R0
  Push $R1
  Push $R2
  Push $R3
  StrCpy $R0 ""
  System::Call 'kernel32::GetCommandLineW() w .R3'
  StrLen $R1 $R3
  IntOp $R1 $R1 - 4
  ${DoWhile} $R1 >= 0
    StrCpy $R2 $R3 4 $R1
    ${If} $R2 S== " /D="
      IntOp $R1 $R1 + 4
      StrCpy $R0 $R3 "" $R1
      ${ExitDo}
    ${EndIf}
    IntOp $R1 $R1 - 1
  ${Loop}
  ${Do}
    StrCpy $R2 "$R0" 1 -1
    ${If} $R2 != "\"
      ${ExitDo}
    ${EndIf}
    StrCpy $R0 "$R0" -1
  ${Loop}
  Pop $R3
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd

Function .onInit
  SetRegView ${REG_VIEW}
  SetShellVarContext all
FunctionEnd

Section "${PRODUCT_NAME}"
  SectionIn RO
  SetRegView ${REG_VIEW}
  SetShellVarContext all
  InitPluginsDir

  ; The directory without a trailing backslash, however it was given.
  ${Do}
    StrCpy $R0 "$INSTDIR" 1 -1
    ${If} $R0 != "\"
      ${ExitDo}
    ${EndIf}
    StrCpy $INSTDIR "$INSTDIR" -1
  ${Loop}

  ; A directory given with /D= that is no valid place to install (relative,
  ; or below a file) is silently replaced by the default one; a roll-out
  ; must learn that its directory was not used instead.
  ${If} ${Silent}
    Call RequestedDirectory
    Pop $R0
    ${If} $R0 != ""
    ${AndIf} $R0 != $INSTDIR
      Push "$R0 is no directory to install into."
      Call Fail
    ${EndIf}
  ${EndIf}

  ; The earlier installation: where the programs were told they live, or a
  ; copy found in the target directory. Only an absolute directory counts:
  ; what a relative one runs would depend on the setup's working directory.
  ClearErrors
  ReadRegStr $PreviousDir HKLM "${PRODUCT_KEY}" "InstalledDir"
  ${If} ${Errors}
    StrCpy $PreviousDir ""
  ${EndIf}
  StrCpy $R0 "$PreviousDir" 2 1
  StrCpy $R1 "$PreviousDir" 2
  ${If} $R0 != ":\"
  ${AndIf} $R1 != "\\"
    StrCpy $PreviousDir ""
  ${EndIf}
  ${If} $PreviousDir == ""
  ${OrIfNot} ${FileExists} "$PreviousDirInstVentaloSrv.exe"
    StrCpy $PreviousDir ""
    ${If} ${FileExists} "$INSTDIR\InstVentaloSrv.exe"
      StrCpy $PreviousDir "$INSTDIR\"
    ${EndIf}
  ${EndIf}

  ; The running service holds VentaloSrv.exe: the installed installer stops
  ; and removes it (the shared key is no business of it, so every value
  ; stays). Stopped first, it cannot start a manager while the setup runs.
  ${If} $PreviousDir != ""
    ExecWait '"$PreviousDirInstVentaloSrv.exe" -u'
  ${EndIf}
  Call CloseManagers

  ; The new files are unpacked beside the setup first; the directory is
  ; touched only by plain copies that can be undone. (No SetOutPath there:
  ; it would make the folder the setup's working directory, which then
  ; could not be removed with the rest of $PLUGINSDIR.)
  CreateDirectory "$PLUGINSDIR\new"
  File "/oname=$PLUGINSDIR\new\VentaloSrv.exe" "${VENTALO_SRV_EXE}"
  File "/oname=$PLUGINSDIR\new\InstVentaloSrv.exe" "${VENTALO_INST_EXE}"
  File "/oname=$PLUGINSDIR\new\VentaloMgr.exe" "${VENTALO_MGR_EXE}"
  File "/oname=$PLUGINSDIR\new\universe.ini" "${VENTALO_UNIVERSE_INI}"
  WriteUninstaller "$PLUGINSDIR\new\${UNINSTALLER}"
  CreateDirectory "$PLUGINSDIR\previous"
  CreateDirectory "$PLUGINSDIR\created"

  StrCpy $ReplaceFailed 0
  !insertmacro ForEachInstalledFile BackUpFile
  ${If} $ReplaceFailed = 0
    CreateDirectory "$INSTDIR"
    ${IfNot} ${FileExists} "$INSTDIR\*.*"
      StrCpy $ReplaceFailed 1
    ${EndIf}
  ${EndIf}
  !insertmacro ForEachInstalledFile ReplaceFile

  ${If} $ReplaceFailed = 1
    ; Undo, and give the earlier installation its service back.
    !insertmacro ForEachInstalledFile RestoreFile
    !insertmacro RemoveEmptyDirectories "$INSTDIR"
    ${If} $PreviousDir != ""
      ExecWait '"$PreviousDirInstVentaloSrv.exe" -i'
    ${EndIf}
    Push "The files could not be copied to $INSTDIR. Nothing was changed."
    Call Fail
  ${EndIf}

  Call WriteSharedValues
  StrCpy $R5 $R9

  ; The shortcut opens the manager without options: its settings page.
  SetOutPath "$INSTDIR"
  CreateShortCut "${SHORTCUT}" "$INSTDIR\VentaloMgr.exe" "" "$INSTDIR\VentaloMgr.exe" 0
  Call WriteListEntry

  ExecWait '"$INSTDIR\InstVentaloSrv.exe" -i'

  ; Installed somewhere else this time: the earlier directory goes.
  ${If} $PreviousDir != ""
  ${AndIf} $PreviousDir != "$INSTDIR\"
    StrCpy $R4 "$PreviousDir" -1
    !insertmacro RemoveProductFiles $R4
  ${EndIf}

  ${If} $R5 = 1
    Push "The settings could not be written to the registry."
    Call Fail
  ${EndIf}
SectionEnd

Function un.onInit
  SetRegView ${REG_VIEW}
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  SetRegView ${REG_VIEW}
  SetShellVarContext all

  ExecWait '"$INSTDIR\InstVentaloSrv.exe" -u'
  Call un.CloseManagers

  !insertmacro RemoveProductFiles $INSTDIR
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${LIST_KEY}"
  DeleteRegKey HKLM "${PRODUCT_KEY}"
  DeleteRegKey /ifempty HKLM "${VENDOR_KEY}"
SectionEnd
