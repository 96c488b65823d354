; VentaloSetup.exe: installs the service, its installer, the manager and the
; texts into one directory, creates the shared registry key with the setup's
; values, registers and starts the service, and adds a Start-menu shortcut and
; an entry in the installed-programs list. Over an installed copy it replaces
; the programs while keeping every value the service and the user have set.
;
; Silent roll-out:
;   VentaloSetup.exe /S [/LOG=<file>] [/THRESHOLD=<hours>] [/POSTPONE=<hours>]
;                       [/DISABLED] [/FORCE] [/D=<directory>]
; /D= comes last and without quotes; any other form of it is refused. Every
; run appends what it did to the log (by default setup.log in the product's
; folder under ProgramData). The exit codes are the EXIT_ values below; a
; failure leaves an earlier installation as it was, with its service running.
;
; Run as SYSTEM, the setup works beside ordinary users' files: the Windows
; temporary folder, ProgramData and drive roots are theirs to write too. So
; it runs nothing from a place a user can write or name in advance, and it
; writes the installation directory, the log and their folders only where no
; link and no folder of another owner lies on the way (the helper checks).
;
; setup/CMakeLists.txt builds it with makensis and these definitions:
;   VENTALO_BITS          32 (the shipped setup) or 64
;   VENTALO_VERSION       the product version, major.minor.patch
;   VENTALO_OUTFILE       the setup to write
;   VENTALO_SRV_EXE, VENTALO_INST_EXE, VENTALO_MGR_EXE, VENTALO_UNIVERSE_INI
;                         the files it carries, from the build tree
;   VENTALO_HELPER_EXE    VentaloSetupHelper.exe, carried but never installed
;   VENTALO_SIGN_COMMAND  optional: a command that signs the file named by %1,
;                         run on the setup and on its uninstaller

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
!include "WordFunc.nsh"
!include "x64.nsh"
!include "MUI2.nsh"

!ifdef VENTALO_SIGN_COMMAND
  !finalize '${VENTALO_SIGN_COMMAND} "%1"' = 0
  !uninstfinalize '${VENTALO_SIGN_COMMAND} "%1"' = 0
!endif

!define PRODUCT_NAME "Norvik Ventalo"
!define PUBLISHER "Norvik"
; Where the programs read their values; they expect the key in the registry
; view of their own bitness.
!define PRODUCT_KEY "Software\Norvik\Norvik Ventalo"
!define VENDOR_KEY "Software\Norvik"
!define LIST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Norvik Ventalo"
!define UNINSTALLER "Uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\Norvik Ventalo.lnk"
; A process that has just ended (the old service, a closed manager) may hold
; its program file a moment longer.
!define REPLACE_TRIES 15
!define REPLACE_RETRY_MS 200
!define SYNCHRONIZE 0x00100000
; How long the uninstaller's copy waits for the uninstaller to end.
!define FINISH_WAIT_MS 60000

; Exit codes. 0 is success.
!define EXIT_FAILED 2                   ; nothing changed, or all undone
!define EXIT_BAD_COMMAND_LINE 3
!define EXIT_NEWER_INSTALLED 4          ; unless /FORCE
!define EXIT_OTHER_BITNESS_INSTALLED 5
!define EXIT_NOT_STARTED 6              ; a program the setup runs could not start
!define EXIT_UNSAFE_DIRECTORY 7         ; a link or another owner's folder on the way
!define EXIT_NOT_ELEVATED 740           ; ERROR_ELEVATION_REQUIRED
!define EXIT_RESTART_NEEDED 3010        ; ERROR_SUCCESS_REBOOT_REQUIRED

; Accepted range of /THRESHOLD= and /POSTPONE=, in hours.
!define MAX_OPTION_HOURS 100000

; The helper's results the script tells apart, from the helper's own list.
!searchparse /file "${__FILEDIR__}/helper/HelperResult.h" "HELPER_DONE = " HELPER_DONE ","
!searchparse /file "${__FILEDIR__}/helper/HelperResult.h" "HELPER_SERVICE_MISSING = " HELPER_SERVICE_MISSING ","
!searchparse /file "${__FILEDIR__}/helper/HelperResult.h" "HELPER_SERVICE_MARKED_FOR_DELETION = " HELPER_SERVICE_MARKED_FOR_DELETION ","
!searchparse /file "${__FILEDIR__}/helper/HelperResult.h" "HELPER_PATH_NOT_TRUSTED = " HELPER_PATH_NOT_TRUSTED ","
!searchparse /file "${__FILEDIR__}/helper/HelperResult.h" "HELPER_NOT_STARTED = " HELPER_NOT_STARTED ","
!define HELPER "$PLUGINSDIR\VentaloSetupHelper.exe"
; This run's lines, appended to the log at the end of the run (FlushLog).
!define RUN_LOG "$PLUGINSDIR\run.log"

!searchparse "${VENTALO_VERSION}" "" VERSION_MAJOR "." VERSION_MINOR "."

!if ${VENTALO_BITS} == 64
  !define PROGRAMS_ROOT "$PROGRAMFILES64"
  !define REG_VIEW 64
  !define OTHER_REG_VIEW 32
  !define OTHER_BITS 32
!else
  !define PROGRAMS_ROOT "$PROGRAMFILES"
  !define REG_VIEW 32
  !define OTHER_REG_VIEW 64
  !define OTHER_BITS 64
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
; 1 once this run has registered the service where there was none.
Var ServiceCreated
; The options of the command line; empty or 0 when not given.
Var LogFile
Var ThresholdHours
Var PostponeHours
Var Disabled
Var Force
; The uninstaller's copy that finishes for it: the uninstaller's process id.
Var FinishAfter
; What a rollback could not put back, as a sentence to add to a message.
Var RollBackNote
; 1 once this run's lines have gone to the log.
Var LogFlushed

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

; Runs FUNCTION once for each shared value the setup may write, the value's
; name on the stack. InstalledDir is the one string among them.
!macro ForEachSharedValue FUNCTION
  !insertmacro ForEachSharedNumber ${FUNCTION}
  Push "InstalledDir"
  Call ${FUNCTION}
!macroend
!macro ForEachSharedNumber FUNCTION
  Push "RemindingHours"
  Call ${FUNCTION}
  Push "RemindingMinutes"
  Call ${FUNCTION}
  Push "DeferredHours"
  Call ${FUNCTION}
  Push "DeferredMinutes"
  Call ${FUNCTION}
  Push "AllowReminding"
  Call ${FUNCTION}
  Push "PassedHours"
  Call ${FUNCTION}
  Push "PassedMinutes"
  Call ${FUNCTION}
  Push "CheckedHours"
  Call ${FUNCTION}
  Push "CheckedMinutes"
  Call ${FUNCTION}
!macroend

; Appends a line with the date and time to this run's lines, and shows it in
; the details. The message on the stack.
!macro DEFINE_LOG PREFIX SOURCE
Function ${PREFIX}Log
  Exch $R0
  Push $R1
  Push $R2
  Push $R3
  Push $R4
  Push $R5
  Push $R6
  Push $R7
  Push $R8
  DetailPrint "$R0"
  ${If} $LogFile != ""
    ClearErrors
    FileOpen $R1 "${RUN_LOG}" a
    ${IfNot} ${Errors}
      FileSeek $R1 0 END $R2
      ; UTF-16 with its byte-order mark, so that every path reads right.
      ${If} $R2 = 0
        FileWriteWord $R1 0xFEFF
      ${EndIf}
      ${GetTime} "" "L" $R2 $R3 $R4 $R5 $R6 $R7 $R8
      FileWriteUTF16LE $R1 "$R4-$R3-$R2 $R6:$R7:$R8 ${SOURCE}: $R0$\r$\n"
      FileClose $R1
    ${EndIf}
  ${EndIf}
  Pop $R8
  Pop $R7
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
!insertmacro DEFINE_LOG "" "setup"
!insertmacro DEFINE_LOG "un." "uninstall"

; Runs the helper the setup carries with ARGUMENTS; its result in RESULT.
; ExecWait leaves RESULT as it was when the program cannot be started, so it
; is preset to a result that means failure.
!macro RunHelper ARGUMENTS RESULT
  ClearErrors
  StrCpy ${RESULT} ${HELPER_NOT_STARTED}
  ExecWait '"${HELPER}" ${ARGUMENTS}' ${RESULT}
  ${If} ${Errors}
    StrCpy ${RESULT} ${HELPER_NOT_STARTED}
  ${EndIf}
!macroend

; Runs the installed InstVentaloSrv.exe with VERB; its exit code in RESULT,
; HELPER_NOT_STARTED when it could not be started.
!macro RunServiceInstaller VERB RESULT
  ClearErrors
  StrCpy ${RESULT} ${HELPER_NOT_STARTED}
  ExecWait '"$INSTDIR\InstVentaloSrv.exe" ${VERB}' ${RESULT}
  ${If} ${Errors}
    StrCpy ${RESULT} ${HELPER_NOT_STARTED}
  ${EndIf}
!macroend

; Appends this run's lines to the log, once, at the end of the run. The
; helper checks the log and every folder on its way first; where that fails
; nothing is written, and the run says so here instead.
!macro DEFINE_FLUSH_LOG PREFIX GUI_END
Function ${PREFIX}FlushLog
  ${If} $LogFile != ""
  ${AndIf} $LogFlushed != 1
  ${AndIf} ${FileExists} "${RUN_LOG}"
    StrCpy $LogFlushed 1
    Push $R0
    !insertmacro RunHelper 'append-log "${RUN_LOG}" "$LogFile"' $R0
    ${If} $R0 <> ${HELPER_DONE}
      DetailPrint "The log could not be written to $LogFile (helper result $R0)."
      MessageBox MB_OK|MB_ICONEXCLAMATION "The log could not be written to $LogFile: a folder on its way or the file itself is a link or belongs to another user." /SD IDOK
    ${EndIf}
    Pop $R0
  ${EndIf}
FunctionEnd
; A run the user ends on a page of the interactive setup.
Function ${GUI_END}
  Call ${PREFIX}FlushLog
FunctionEnd
!macroend
!insertmacro DEFINE_FLUSH_LOG "" .onGUIEnd
!insertmacro DEFINE_FLUSH_LOG "un." un.onGUIEnd

!macro Log MESSAGE
  Push "${MESSAGE}"
  Call Log
!macroend
!macro un.Log MESSAGE
  Push "${MESSAGE}"
  Call un.Log
!macroend

; Logs the message, shows it unless silent, and ends the run with the exit
; code. Never returns.
!macro DEFINE_FAIL PREFIX
Function ${PREFIX}Fail
  Pop $R1
  Pop $R0
  Push "Failed with exit code $R1: $R0"
  Call ${PREFIX}Log
  Call ${PREFIX}FlushLog
  MessageBox MB_OK|MB_ICONSTOP "$R0" /SD IDOK
  SetErrorLevel $R1
  Quit
FunctionEnd
!macroend
!insertmacro DEFINE_FAIL ""
!insertmacro DEFINE_FAIL "un."

!macro FailWith CODE MESSAGE
  Push "${MESSAGE}"
  Push ${CODE}
  Call Fail
!macroend

; Fails after a step whose helper or installer result is RESULT: with its own
; exit code when the program could not even be started, else with CODE.
!macro DEFINE_FAIL_AFTER PREFIX
Function ${PREFIX}FailAfter
  Pop $R1
  Pop $R0
  Exch $R2
  ${If} $R2 = ${HELPER_NOT_STARTED}
    Push "A program the setup runs could not be started. $R0"
    Push ${EXIT_NOT_STARTED}
  ${Else}
    Push "$R0"
    Push $R1
  ${EndIf}
  Call ${PREFIX}Fail
FunctionEnd
!macroend
!insertmacro DEFINE_FAIL_AFTER ""
!insertmacro DEFINE_FAIL_AFTER "un."
!macro FailAfter RESULT CODE MESSAGE
  Push ${RESULT}
  Push "${MESSAGE}"
  Push ${CODE}
  Call FailAfter
!macroend
!macro un.FailAfter RESULT CODE MESSAGE
  Push ${RESULT}
  Push "${MESSAGE}"
  Push ${CODE}
  Call un.FailAfter
!macroend

; Whether $R0 is a whole number of hours from 1 to MAX_OPTION_HOURS, written
; plainly (no sign, no leading zero: IntOp would read "010" as octal); $R1
; becomes 1 or 0.
Function IsHoursOption
  IntOp $R1 $R0 + 0
  ${If} "$R1" S== "$R0"
  ${AndIf} $R1 >= 1
  ${AndIf} $R1 <= ${MAX_OPTION_HOURS}
    StrCpy $R1 1
  ${Else}
    StrCpy $R1 0
  ${EndIf}
FunctionEnd

; Takes one argument of the command line, in $R2 without its quotes. $R9
; becomes the argument when it is none this setup knows. NSIS itself knows /S
; (in capitals), /NCRC and a trailing /D=, which it has cut off already; any
; other form of /D= is refused here rather than silently ignored.
!macro DEFINE_TAKE_ARGUMENT PREFIX
Function ${PREFIX}TakeArgument
  StrCpy $R3 $R2 5
  StrCpy $R4 $R2 11
  StrCpy $R5 $R2 10
  StrCpy $R6 $R2 8
  ${If} $R2 S== "/S"
  ${OrIf} $R2 S== "/NCRC"
    ; Taken by NSIS itself.
  ${ElseIf} $R3 == "/LOG="
    StrCpy $LogFile $R2 "" 5
    ${If} $LogFile == ""
      StrCpy $R9 $R2
    ${EndIf}
!ifndef __UNINSTALL__
  ${ElseIf} $R4 == "/THRESHOLD="
    StrCpy $R0 $R2 "" 11
    Call IsHoursOption
    ${If} $R1 = 1
      StrCpy $ThresholdHours $R0
    ${Else}
      StrCpy $R9 $R2
    ${EndIf}
  ${ElseIf} $R5 == "/POSTPONE="
    StrCpy $R0 $R2 "" 10
    Call IsHoursOption
    ${If} $R1 = 1
      StrCpy $PostponeHours $R0
    ${Else}
      StrCpy $R9 $R2
    ${EndIf}
  ${ElseIf} $R2 == "/DISABLED"
    StrCpy $Disabled 1
  ${ElseIf} $R2 == "/FORCE"
    StrCpy $Force 1
!else
  ${ElseIf} $R6 == "/FINISH="
    StrCpy $FinishAfter $R2 "" 8
!endif
  ${Else}
    StrCpy $R9 $R2
  ${EndIf}
FunctionEnd
!macroend

; Splits the command line's arguments as Windows programs do (blanks outside
; double quotes separate, the quotes themselves go) and takes each. $R9 is
; the first argument refused, or empty.
!macro DEFINE_PARSE_COMMAND_LINE PREFIX
!insertmacro DEFINE_TAKE_ARGUMENT "${PREFIX}"
Function ${PREFIX}ParseCommandLine
  ${GetParameters} $R8
  StrCpy $R9 ""
  ${Do}
    ${Do}
      StrCpy $R1 $R8 1
      ${If} $R1 != " "
      ${AndIf} $R1 != "$\t"
        ${ExitDo}
      ${EndIf}
      StrCpy $R8 $R8 "" 1
    ${Loop}
    ${If} $R8 == ""
    ${OrIf} $R9 != ""
      ${ExitDo}
    ${EndIf}
    StrCpy $R2 ""
    StrCpy $R7 0
    ${Do}
      StrCpy $R1 $R8 1
      ${If} $R1 == ""
        ${ExitDo}
      ${ElseIf} $R7 = 0
        ${If} $R1 == " "
        ${OrIf} $R1 == "$\t"
          ${ExitDo}
        ${EndIf}
      ${EndIf}
      StrCpy $R8 $R8 "" 1
      ${If} $R1 == '"'
        IntOp $R7 1 - $R7
      ${Else}
        StrCpy $R2 "$R2$R1"
      ${EndIf}
    ${Loop}
    Call ${PREFIX}TakeArgument
  ${Loop}
FunctionEnd
!macroend
!insertmacro DEFINE_PARSE_COMMAND_LINE ""
!insertmacro DEFINE_PARSE_COMMAND_LINE "un."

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

; Deletes the file whose path is on the stack. A process that has just ended
; (the stopped service, an ended manager) may hold its file a moment longer,
; so a failed deletion is tried again for a while before the file is left
; for the next restart.
!macro DEFINE_DELETE_FILE PREFIX
Function ${PREFIX}DeleteFile
  Exch $R0
  Push $R1
  Push $R2
  StrCpy $R1 0
  ${Do}
    ClearErrors
    Delete "$R0"
    ; Testing the error flag clears it: the outcome goes into $R2.
    StrCpy $R2 1
    ${If} ${Errors}
      StrCpy $R2 0
    ${EndIf}
    ${If} $R2 = 1
    ${OrIf} $R1 >= ${REPLACE_TRIES}
      ${ExitDo}
    ${EndIf}
    Sleep ${REPLACE_RETRY_MS}
    IntOp $R1 $R1 + 1
  ${Loop}
  ${If} $R2 = 0
    Delete /REBOOTOK "$R0"
  ${EndIf}
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
!insertmacro DEFINE_DELETE_FILE ""
!insertmacro DEFINE_DELETE_FILE "un."

; Deletes the programs and texts the setup wrote into DIR (no trailing
; backslash); the uninstaller is left to the caller, who may be running it.
!macro DeleteProgramFiles DIR
  !ifdef __UNINSTALL__
    !define /redef DELETE_FILE un.DeleteFile
  !else
    !define /redef DELETE_FILE DeleteFile
  !endif
  Push "${DIR}\VentaloSrv.exe"
  Call ${DELETE_FILE}
  Push "${DIR}\InstVentaloSrv.exe"
  Call ${DELETE_FILE}
  Push "${DIR}\VentaloMgr.exe"
  Call ${DELETE_FILE}
  Push "${DIR}\universe.ini"
  Call ${DELETE_FILE}
!macroend

; Removes DIR once what is in it has been deleted: at the next restart if a
; file goes only then, and with its empty "Norvik" parent.
!macro RemoveDirectoryOnceDeleted DIR
  ${If} ${RebootFlag}
    RMDir /REBOOTOK "${DIR}"
  ${EndIf}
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

; Copies the new file over the installed one. A read-only or hidden file
; cannot be overwritten by a copy, so its attributes go first. A file that
; was not there before is noted in $PLUGINSDIR\created, so that undoing
; removes it and nothing else.
Function ReplaceFile
  Exch $R0
  Push $R6
  Push $R7
  Push $R8
  Push $R9
  ${If} $ReplaceFailed = 0
    ${If} ${FileExists} "$INSTDIR\$R0"
      SetFileAttributes "$INSTDIR\$R0" NORMAL
    ${Else}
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
      Push "$R0 could not be copied to $INSTDIR."
      Call Log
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
    SetFileAttributes "$INSTDIR\$R0" NORMAL
    !insertmacro CopyFile "$PLUGINSDIR\previous\$R0" "$INSTDIR\$R0"
  ${ElseIf} ${FileExists} "$PLUGINSDIR\created\$R0"
    Delete "$INSTDIR\$R0"
  ${EndIf}
  Pop $R8
  Pop $R7
  Pop $R6
  Pop $R0
FunctionEnd

; Notes in $PLUGINSDIR\values.ini whether the shared value exists and what
; it holds, so that a failed setup can put every value back.
Function BackUpValue
  Exch $R0
  Push $R1
  ClearErrors
  ${If} $R0 == "InstalledDir"
    ReadRegStr $R1 HKLM "${PRODUCT_KEY}" "$R0"
  ${Else}
    ReadRegDWORD $R1 HKLM "${PRODUCT_KEY}" "$R0"
  ${EndIf}
  ${IfNot} ${Errors}
    WriteINIStr "$PLUGINSDIR\values.ini" "$R0" "Value" "$R1"
  ${EndIf}
  Pop $R1
  Pop $R0
FunctionEnd

Function RestoreValue
  Exch $R0
  Push $R1
  ClearErrors
  ReadINIStr $R1 "$PLUGINSDIR\values.ini" "$R0" "Value"
  ${If} ${Errors}
    DeleteRegValue HKLM "${PRODUCT_KEY}" "$R0"
  ${ElseIf} $R0 == "InstalledDir"
    WriteRegStr HKLM "${PRODUCT_KEY}" "$R0" "$R1"
  ${Else}
    WriteRegDWORD HKLM "${PRODUCT_KEY}" "$R0" "$R1"
  ${EndIf}
  Pop $R1
  Pop $R0
FunctionEnd

; Writes a number only where none is stored yet: the service and the user
; own these values once they exist.
!macro WriteDwordIfMissing NAME VALUE
  ClearErrors
  ReadRegDWORD $R0 HKLM "${PRODUCT_KEY}" "${NAME}"
  ${If} ${Errors}
    !insertmacro WriteChecked DWORD "${NAME}" "${VALUE}"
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
; already set. What the command line sets is written on both. $R9 becomes 1
; when a value cannot be written.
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
  ${If} $ThresholdHours != ""
    !insertmacro WriteChecked DWORD "RemindingHours" $ThresholdHours
    !insertmacro WriteChecked DWORD "RemindingMinutes" 0
  ${EndIf}
  ${If} $PostponeHours != ""
    !insertmacro WriteChecked DWORD "DeferredHours" $PostponeHours
    !insertmacro WriteChecked DWORD "DeferredMinutes" 0
  ${EndIf}
  ${If} $Disabled = 1
    !insertmacro WriteChecked DWORD "AllowReminding" 0
  ${EndIf}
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
  ${GetTime} "" "L" $R1 $R2 $R3 $R4 $R5 $R6 $R7
  WriteRegStr HKLM "${LIST_KEY}" "DisplayName" "${PRODUCT_NAME}"
  WriteRegStr HKLM "${LIST_KEY}" "DisplayVersion" "${VENTALO_VERSION}"
  WriteRegDWORD HKLM "${LIST_KEY}" "VersionMajor" ${VERSION_MAJOR}
  WriteRegDWORD HKLM "${LIST_KEY}" "VersionMinor" ${VERSION_MINOR}
  WriteRegStr HKLM "${LIST_KEY}" "InstallDate" "$R3$R2$R1"
  WriteRegStr HKLM "${LIST_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegDWORD HKLM "${LIST_KEY}" "EstimatedSize" $R0
  WriteRegStr HKLM "${LIST_KEY}" "DisplayIcon" "$INSTDIR\VentaloMgr.exe"
  WriteRegStr HKLM "${LIST_KEY}" "InstallLocation" "$INSTDIR"
  ; Run in place (_?=), the uninstaller does its work before it returns;
  ; started without it, it would hand the work to a copy of itself and
  ; return at once, and a roll-out waiting on it would learn nothing.
  WriteRegStr HKLM "${LIST_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" _?=$INSTDIR'
  WriteRegStr HKLM "${LIST_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${LIST_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${LIST_KEY}" "NoRepair" 1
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

; The log of every run, unless /LOG= names another; ProgramData as the
; all-users context gives it.
!macro DEFINE_INIT PREFIX NAME
Function ${NAME}
  SetRegView ${REG_VIEW}
  SetShellVarContext all
  StrCpy $Disabled 0
  StrCpy $Force 0
  Call ${PREFIX}ParseCommandLine
!ifdef __UNINSTALL__
  ${If} $FinishAfter != ""
    Call un.FinishForUninstaller
    Quit
  ${EndIf}
!endif
  ; Everything the setup runs comes from its own private folder, which
  ; NSIS makes where only administrators can write: no program found in the
  ; target runs before the setup has replaced it.
  InitPluginsDir
  File "/oname=${HELPER}" "${VENTALO_HELPER_EXE}"
  ${If} $LogFile == ""
    StrCpy $LogFile "$APPDATA\${PUBLISHER}\${PRODUCT_NAME}\setup.log"
  ${EndIf}
  System::Call 'kernel32::GetCommandLineW() w .R0'
  Push "${PRODUCT_NAME} ${VENTALO_VERSION} (${VENTALO_BITS}-bit) started: $R0"
  Call ${PREFIX}Log
  ${If} $R9 != ""
    Push "Unknown or malformed option: $R9"
    Push ${EXIT_BAD_COMMAND_LINE}
    Call ${PREFIX}Fail
  ${EndIf}
  UserInfo::GetAccountType
  Pop $R0
  ${If} $R0 != "Admin"
    Push "Administrator rights are needed."
    Push ${EXIT_NOT_ELEVATED}
    Call ${PREFIX}Fail
  ${EndIf}
FunctionEnd
!macroend
!insertmacro DEFINE_INIT "" .onInit
!insertmacro DEFINE_INIT "un." un.onInit

; Before anything changes: the other bitness's product must not be there, an
; installed newer version stays unless forced, and the postponement cannot
; exceed the threshold that will be in force.
Function FailIfOtherBitnessInstalled
  SetRegView ${OTHER_REG_VIEW}
  ClearErrors
  ReadRegStr $R0 HKLM "${LIST_KEY}" "DisplayName"
  ${IfNot} ${Errors}
    SetRegView ${REG_VIEW}
    !insertmacro FailWith ${EXIT_OTHER_BITNESS_INSTALLED} "The ${OTHER_BITS}-bit ${PRODUCT_NAME} is installed. Uninstall it first: both cannot be installed at once."
  ${EndIf}
  SetRegView ${REG_VIEW}
FunctionEnd

Function CheckInstalledProduct
  ; Only 64-bit Windows has the other view (and runs a 64-bit setup).
!if ${VENTALO_BITS} == 32
  ${If} ${RunningX64}
    Call FailIfOtherBitnessInstalled
  ${EndIf}
!else
  Call FailIfOtherBitnessInstalled
!endif

  ClearErrors
  ReadRegStr $R0 HKLM "${LIST_KEY}" "DisplayVersion"
  ${IfNot} ${Errors}
  ${AndIf} $Force = 0
    ${VersionCompare} "$R0" "${VENTALO_VERSION}" $R1
    ${If} $R1 = 1
      !insertmacro FailWith ${EXIT_NEWER_INSTALLED} "${PRODUCT_NAME} $R0 is installed, which is newer than ${VENTALO_VERSION}. Give /FORCE to install this version instead."
    ${EndIf}
  ${EndIf}

  ${If} $PostponeHours != ""
    StrCpy $R0 $ThresholdHours
    ${If} $R0 == ""
      ClearErrors
      ReadRegDWORD $R0 HKLM "${PRODUCT_KEY}" "RemindingHours"
      ${If} ${Errors}
        StrCpy $R0 1500
      ${EndIf}
    ${EndIf}
    ${If} $PostponeHours > $R0
      !insertmacro FailWith ${EXIT_BAD_COMMAND_LINE} "The postponement of $PostponeHours hours is longer than the threshold of $R0 hours."
    ${EndIf}
  ${EndIf}
FunctionEnd

; After a helper step whose result ($R0) matters only when the helper could
; not even start: then nothing it should have done was done.
Function FailIfHelperNotStarted
  ${If} $R0 = ${HELPER_NOT_STARTED}
    Call RollBack
    !insertmacro FailWith ${EXIT_NOT_STARTED} "A program the setup runs could not be started. Nothing was changed.$RollBackNote"
  ${EndIf}
FunctionEnd

; Undoes the run's changes to the directory and the values, and gives the
; earlier installation its service back. $RollBackNote tells what could not
; be put back, for the failure message.
Function RollBack
  StrCpy $RollBackNote ""
  ${If} $ServiceCreated = 1
    !insertmacro RunServiceInstaller -u $R1
    ${If} $R1 <> 0
      StrCpy $RollBackNote " The service registered by this run could not be removed (InstVentaloSrv result $R1)."
    ${EndIf}
  ${EndIf}
  !insertmacro ForEachInstalledFile RestoreFile
  !insertmacro RemoveEmptyDirectories "$INSTDIR"
  !insertmacro ForEachSharedValue RestoreValue
  DeleteRegKey /ifempty HKLM "${PRODUCT_KEY}"
  DeleteRegKey /ifempty HKLM "${VENDOR_KEY}"
  ${If} $PreviousDir != ""
    StrCpy $R0 "$PreviousDir" -1
    !insertmacro RunHelper 'start-service "$R0"' $R1
    ${If} $R1 = ${HELPER_DONE}
      !insertmacro Log "The earlier installation's service runs again from $R0."
    ${Else}
      StrCpy $RollBackNote "$RollBackNote The earlier installation's service could not be started again (helper result $R1): restart Windows."
    ${EndIf}
  ${EndIf}
FunctionEnd

; Starts the service from the new files: an existing registration is pointed
; at them and started, never deleted (a program holding the service open
; would make a deleted one vanish later); only where there is none does the
; product's installer register it. $R0 becomes the helper's result, or the
; installer's where that failed ($R1 then says which).
Function StartNewService
  StrCpy $R1 "helper"
  !insertmacro RunHelper 'start-service "$INSTDIR"' $R0
  ${If} $R0 = ${HELPER_SERVICE_MISSING}
    StrCpy $ServiceCreated 1
    !insertmacro RunServiceInstaller -i $R0
    ${If} $R0 <> 0
      StrCpy $R1 "InstVentaloSrv"
      Return
    ${EndIf}
    !insertmacro RunHelper 'start-service "$INSTDIR"' $R0
  ${EndIf}
FunctionEnd

Section "${PRODUCT_NAME}"
  SectionIn RO
  SetRegView ${REG_VIEW}
  SetShellVarContext all
  InitPluginsDir
  StrCpy $ServiceCreated 0

  ; The directory without a trailing backslash, however it was given.
  ${Do}
    StrCpy $R0 "$INSTDIR" 1 -1
    ${If} $R0 != "\"
      ${ExitDo}
    ${EndIf}
    StrCpy $INSTDIR "$INSTDIR" -1
  ${Loop}

  ; A directory given with /D= that is no valid place to install (relative,
  ; below a file, or with an option after it) is silently replaced by the
  ; default one; a roll-out must learn that its directory was not used.
  ${If} ${Silent}
    Call RequestedDirectory
    Pop $R0
    ${If} $R0 != ""
    ${AndIf} $R0 != $INSTDIR
      !insertmacro FailWith ${EXIT_BAD_COMMAND_LINE} "$R0 is no directory to install into."
    ${EndIf}
  ${EndIf}
  Call CheckInstalledProduct

  ; The earlier installation: where the programs were told they live, or a
  ; copy found in the target directory. Only an absolute directory counts.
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
  !insertmacro Log "Installing into $INSTDIR; earlier installation: $PreviousDir"

  ; Every rollback puts the values back as they are now, so they are noted
  ; before anything else happens.
  !insertmacro ForEachSharedValue BackUpValue

  ; The running service holds VentaloSrv.exe, and a stopped one cannot start
  ; a manager while the setup runs. Stopped, not removed: every value stays.
  !insertmacro RunHelper "stop-service" $R0
  ${If} $R0 <> ${HELPER_DONE}
    StrCpy $R5 $R0
    Call RollBack
    !insertmacro FailAfter $R5 ${EXIT_FAILED} "The service could not be stopped (helper result $R5). Nothing was changed.$RollBackNote"
  ${EndIf}
  ; Managers in every session hold VentaloMgr.exe. One still running makes
  ; its file's replacement fail further on, which undoes everything.
  ${If} $PreviousDir != ""
    !insertmacro RunHelper 'end-processes "$PreviousDirVentaloMgr.exe"' $R0
    Call FailIfHelperNotStarted
  ${EndIf}
  !insertmacro RunHelper 'end-processes "$INSTDIR\VentaloMgr.exe"' $R0
  Call FailIfHelperNotStarted

  ; The directory before anything is read from or written to it: made with
  ; rights of its own where missing, refused where a part of its path is a
  ; link or belongs to someone else (whoever owns it could re-point the
  ; service's program later). Nobody but administrators may change what the
  ; LocalSystem service runs.
  !insertmacro RunHelper 'secure-directory "$INSTDIR"' $R0
  ${If} $R0 <> ${HELPER_DONE}
    StrCpy $R5 $R0
    Call RollBack
    ${If} $R5 = ${HELPER_PATH_NOT_TRUSTED}
      !insertmacro FailWith ${EXIT_UNSAFE_DIRECTORY} "$INSTDIR cannot be used: a folder on its path is a link, or it or a folder above it belongs to another user. Nothing was changed.$RollBackNote"
    ${EndIf}
    !insertmacro FailAfter $R5 ${EXIT_FAILED} "The access rights of $INSTDIR could not be set (helper result $R5). Nothing was changed.$RollBackNote"
  ${EndIf}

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
  !insertmacro ForEachInstalledFile ReplaceFile
  ${If} $ReplaceFailed = 1
    Call RollBack
    !insertmacro FailWith ${EXIT_FAILED} "The files could not be copied to $INSTDIR. Nothing was changed.$RollBackNote"
  ${EndIf}

  ; The key names the program the service starts in users' sessions: rights
  ; of its own before the setup's values go in.
  !insertmacro RunHelper "secure-settings-key" $R0
  ${If} $R0 <> ${HELPER_DONE}
    StrCpy $R5 $R0
    Call RollBack
    !insertmacro FailAfter $R5 ${EXIT_FAILED} "The access rights of the settings key could not be set (helper result $R5). Nothing was changed.$RollBackNote"
  ${EndIf}
  Call WriteSharedValues
  ${If} $R9 = 1
    Call RollBack
    !insertmacro FailWith ${EXIT_FAILED} "The settings could not be written to the registry. Nothing was changed.$RollBackNote"
  ${EndIf}

  Call StartNewService
  ; RollBack uses $R0 and $R1.
  StrCpy $R5 $R0
  StrCpy $R6 $R1
  ${If} $R6 == "InstVentaloSrv"
    Call RollBack
    !insertmacro FailAfter $R5 ${EXIT_FAILED} "The service could not be registered (InstVentaloSrv result $R5). Nothing was changed.$RollBackNote"
  ${ElseIf} $R5 = ${HELPER_SERVICE_MARKED_FOR_DELETION}
    Call RollBack
    !insertmacro FailWith ${EXIT_FAILED} "Windows is still removing the service, because another program (such as the Services console) holds it open. Close that program or restart Windows, then run the setup again. Nothing was changed.$RollBackNote"
  ${ElseIf} $R5 <> ${HELPER_DONE}
    Call RollBack
    !insertmacro FailAfter $R5 ${EXIT_FAILED} "The service could not be started from $INSTDIR (helper result $R5). Nothing was changed.$RollBackNote"
  ${EndIf}

  ; The shortcut opens the manager without options: its settings page.
  SetOutPath "$INSTDIR"
  CreateShortCut "${SHORTCUT}" "$INSTDIR\VentaloMgr.exe" "" "$INSTDIR\VentaloMgr.exe" 0
  Call WriteListEntry

  ; Installed somewhere else this time: the earlier directory goes.
  ${If} $PreviousDir != ""
  ${AndIf} $PreviousDir != "$INSTDIR\"
    StrCpy $R4 "$PreviousDir" -1
    !insertmacro DeleteProgramFiles $R4
    Push "$R4\${UNINSTALLER}"
    Call DeleteFile
    !insertmacro RemoveDirectoryOnceDeleted $R4
  ${EndIf}

  ${If} ${RebootFlag}
    !insertmacro Log "Installed; files of the earlier directory are removed at the next restart."
    SetErrorLevel ${EXIT_RESTART_NEEDED}
  ${Else}
    !insertmacro Log "Installed."
  ${EndIf}
  Call FlushLog
SectionEnd

; Run in place (_?= as the installed-programs entry gives it), the uninstaller
; does all the work before it returns, but cannot delete its own file, which
; it holds open. A copy of it waits for it to end and then removes that file
; and the emptied directories; the copy and its folder go at the next
; restart, as the copy NSIS makes without _?= does. Run as SYSTEM, the
; temporary folder is one every user can write: the copy goes into a new
; folder of a name nobody can know in advance, which only administrators can
; write and which must not exist yet, and the copy must not exist either.
Function un.HandOverOwnFile
  ${If} "$EXEPATH" == "$INSTDIR\${UNINSTALLER}"
    System::Call 'kernel32::GetCurrentProcessId() i .R0'
    System::Call 'ole32::CoCreateGuid(g .R1)'
    StrCpy $R5 "$TEMP\~VentaloUninstall$R1"
    StrCpy $R8 0
    ${If} $R1 != ""
      !insertmacro RunHelper 'make-private-directory "$R5"' $R2
      ${If} $R2 = ${HELPER_DONE}
        StrCpy $R6 "$EXEPATH"
        StrCpy $R7 "$R5\${UNINSTALLER}"
        System::Call 'kernel32::CopyFileW(w R6, w R7, i 1) i .R8'
      ${EndIf}
    ${EndIf}
    ${If} $R8 <> 0
      Exec '"$R7" /S /FINISH=$R0 _?=$INSTDIR'
    ${Else}
      Delete /REBOOTOK "$INSTDIR\${UNINSTALLER}"
    ${EndIf}
  ${Else}
    Push "$INSTDIR\${UNINSTALLER}"
    Call un.DeleteFile
  ${EndIf}
FunctionEnd

; The copy's part: waits for the uninstaller (process id $FinishAfter) to
; end, removes its file and the emptied directories, and schedules its own
; file and then its folder for the next restart.
Function un.FinishForUninstaller
  System::Call 'kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i $FinishAfter) p .R0'
  ${If} $R0 P<> 0
    System::Call 'kernel32::WaitForSingleObject(p R0, i ${FINISH_WAIT_MS})'
    System::Call 'kernel32::CloseHandle(p R0)'
  ${EndIf}
  Delete "$INSTDIR\${UNINSTALLER}"
  !insertmacro RemoveEmptyDirectories "$INSTDIR"
  StrCpy $R7 "$EXEPATH"
  ${GetParent} "$EXEPATH" $R6
  ; MOVEFILE_DELAY_UNTIL_REBOOT with no target: deleted then, in this order.
  System::Call 'kernel32::MoveFileExW(w R7, p 0, i 4)'
  System::Call 'kernel32::MoveFileExW(w R6, p 0, i 4)'
FunctionEnd

Section "Uninstall"
  SetRegView ${REG_VIEW}
  SetShellVarContext all
  !insertmacro un.Log "Uninstalling from $INSTDIR"

  ; The service goes first, and must be gone (or going) before any file
  ; goes: a registration left behind would point at a missing program.
  !insertmacro RunHelper "stop-service" $R0
  ${If} $R0 = ${HELPER_NOT_STARTED}
    !insertmacro un.FailAfter $R0 ${EXIT_FAILED} "Nothing was removed."
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\InstVentaloSrv.exe"
    !insertmacro RunServiceInstaller -u $R0
    ${If} $R0 = ${HELPER_NOT_STARTED}
      StrCpy $R5 $R0
      !insertmacro RunHelper 'start-service "$INSTDIR"' $R0
      !insertmacro un.FailAfter $R5 ${EXIT_FAILED} "Nothing was removed."
    ${ElseIf} $R0 <> 0
      !insertmacro un.Log "InstVentaloSrv ended with $R0."
    ${EndIf}
  ${EndIf}
  !insertmacro RunHelper "check-service-removed" $R0
  ${If} $R0 = ${HELPER_SERVICE_MARKED_FOR_DELETION}
    !insertmacro un.Log "Another program (such as the Services console) holds the service open: Windows removes it when that program closes it, at the latest at the next restart."
    SetRebootFlag true
  ${ElseIf} $R0 <> ${HELPER_DONE}
    StrCpy $R5 $R0
    !insertmacro RunHelper 'start-service "$INSTDIR"' $R0
    !insertmacro un.FailAfter $R5 ${EXIT_FAILED} "The service could not be removed (helper result $R5). Nothing was removed."
  ${EndIf}
  !insertmacro RunHelper 'end-processes "$INSTDIR\VentaloMgr.exe"' $R0
  ${If} $R0 <> ${HELPER_DONE}
    !insertmacro un.Log "A manager could not be ended; its program is removed at the next restart."
  ${EndIf}

  !insertmacro DeleteProgramFiles $INSTDIR
  Call un.HandOverOwnFile
  !insertmacro RemoveDirectoryOnceDeleted $INSTDIR
  Delete "${SHORTCUT}"
  DeleteRegKey HKLM "${LIST_KEY}"
  DeleteRegKey HKLM "${PRODUCT_KEY}"
  DeleteRegKey /ifempty HKLM "${VENDOR_KEY}"

  ${If} ${RebootFlag}
    !insertmacro un.Log "Uninstalled; what was still in use is removed at the next restart."
    SetErrorLevel ${EXIT_RESTART_NEEDED}
  ${Else}
    !insertmacro un.Log "Uninstalled."
  ${EndIf}
  Call un.FlushLog
SectionEnd
