# The Windows installer of vorl Updater. makensis -DPROGRAMS=FOLDER -DOUTFILE=SETUP.exe updater.nsi
# packs FOLDER's updater.exe, vorlnet.exe and vorl-install.exe; only a build for users makes it
# (installer/CMakeLists.txt).
#
# It installs beside the suite's components, under the root the program itself looks in, adds the
# shortcut "vorl Updater" to the all-users Start-menu group "TKR & PLX", starting in the install
# folder (Quick Support is looked for in the current folder, so an administrator can put it beside
# the program), registers its uninstaller in Add/Remove Programs and records the install folder for
# the machine, where the program looks for its install helper. /S installs silently. The
# uninstaller takes away exactly what the installer added: its files, the shortcut, the entry, the
# record of the folder and the folders the installer had to make, once they are empty. The user's
# settings stay, and so do the helper's records of the builds it installed.
Unicode true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include LogicLib.nsh
!include FileFunc.nsh

!ifndef PROGRAMS
  !error "Name the folder that holds updater.exe, vorlnet.exe and vorl-install.exe: makensis -DPROGRAMS=FOLDER"
!endif
!ifndef OUTFILE
  !error "Name the installer to make: makensis -DOUTFILE=SETUP.exe"
!endif

# The version the entry shows is the program's own, from the one file that says what the build is
# (makensis works in the folder of this script).
!searchparse /file "../res/version.rc" `VALUE "FileVersion", "` VERSION `"`

!define PRODUCT "vorl Updater"
!define PUBLISHER "vorl Software"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define GROUP "$SMPROGRAMS\TKR & PLX"
!define SHORTCUT "${GROUP}\${PRODUCT}.lnk"
# The folders the installer made, innermost first, each followed by "|", which no path holds.
!define MADE_FOLDERS "MadeFolders"
# What the machine keeps for the program (src/install/machine_record.h): the install folder, which
# the window starts the elevated helper from, and the helper's own records, which outlive the
# program.
!define MACHINE_KEY "Software\vorl\Updater"
!define INSTALL_FOLDER_VALUE "InstallFolder"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
# The suite's install root is fixed: the program looks for the components under it.
InstallDir "C:\Program Files (x86)\vorl\Updater"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (C) ${PUBLISHER}. All rights reserved."

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Var made  # the folders this run made, as MADE_FOLDERS holds them
Var earlier  # those an earlier install made

# A program file that cannot be opened for writing is in use (a running updater.exe, say): replacing
# or removing the files then would leave a program half installed or half removed, so nothing is
# touched and the run ends with status 2.
!macro RefuseWhileInUse FILE
  ${If} ${FileExists} "${FILE}"
    ClearErrors
    FileOpen $0 "${FILE}" a
    ${If} ${Errors}
      MessageBox MB_OK|MB_ICONSTOP "${FILE} is in use. Close ${PRODUCT}, then try again." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    FileClose $0
  ${EndIf}
!macroend

!macro RefuseWhileProgramInUse
  !insertmacro RefuseWhileInUse "$INSTDIR\updater.exe"
  !insertmacro RefuseWhileInUse "$INSTDIR\vorlnet.exe"
  !insertmacro RefuseWhileInUse "$INSTDIR\vorl-install.exe"
!macroend

!include "protect_folder.nsh"

# Makes a folder and its missing parents, and records each one it made in $made, innermost first.
Function MakeFolder
  Exch $1
  Push $2
  StrCpy $2 $1
  ${Do}
    ${If} $2 == ""
    ${OrIf} ${FileExists} "$2\*.*"
      ${ExitDo}
    ${EndIf}
    StrCpy $made "$made$2|"
    ${GetParent} $2 $2
  ${Loop}
  CreateDirectory $1
  Pop $2
  Pop $1
FunctionEnd

# Removes, innermost first, the folders of a list as MADE_FOLDERS holds it, each only when it is
# empty: what others put there since (a component, Quick Support) keeps its folder.
!macro RemoveFoldersFunction UN
  Function ${UN}RemoveFolders
    Exch $0
    Push $1
    Push $2
    ${DoWhile} $0 != ""
      StrCpy $1 0
      ${Do}
        StrCpy $2 $0 1 $1
        ${IfThen} $2 == "|" ${|} ${ExitDo} ${|}
        ${IfThen} $2 == "" ${|} ${ExitDo} ${|}
        IntOp $1 $1 + 1
      ${Loop}
      StrCpy $2 $0 $1
      IntOp $1 $1 + 1
      StrCpy $0 $0 "" $1
      RMDir $2
    ${Loop}
    Pop $2
    Pop $1
    Pop $0
  FunctionEnd
!macroend
!insertmacro RemoveFoldersFunction ""
!insertmacro RemoveFoldersFunction "un."

# Before anything is written into the install folder. Where it cannot be closed to users, nothing
# is installed: the helper must never run from a folder users write. The run ends with status 2 and
# takes back the folders it made.
Function ProtectInstallFolder
  Push $0
  Push $INSTDIR
  Call ProtectFolder
  Pop $0
  ${If} $0 <> 0
    MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} cannot be installed in $INSTDIR: the folder cannot be made one that only \
      administrators change (Windows error $0). Nothing was installed." /SD IDOK
    Push $made
    Call RemoveFolders
    SetErrorLevel 2
    Quit
  ${EndIf}
  Pop $0
FunctionEnd

# A folder that is there already, with anything in it, is refused unless an earlier install put
# the program there: closing it to users would take from others what they own, and a drive or a
# shared folder chosen with /D= would lose its security whole. The run ends with status 2.
Function RefuseOthersFolder
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
  ${OrIf} ${FileExists} "$INSTDIR\updater.exe"
    Return
  ${EndIf}
  FindFirst $0 $1 "$INSTDIR\*.*"
  ${DoWhile} $1 != ""
    ${If} $1 != "."
    ${AndIf} $1 != ".."
      FindClose $0
      MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} cannot be installed in $INSTDIR: the folder holds files of its own. \
        Choose a new or empty folder." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    FindNext $0 $1
  ${Loop}
  FindClose $0
FunctionEnd

Function .onInit
  SetShellVarContext all
FunctionEnd

Section
  !insertmacro RefuseWhileProgramInUse
  # A reinstall keeps what the first install made, which is still the installer's to take away.
  ReadRegStr $earlier HKLM "${UNINSTALL_KEY}" "${MADE_FOLDERS}"
  Call RefuseOthersFolder
  StrCpy $made ""
  Push $INSTDIR
  Call MakeFolder
  Call ProtectInstallFolder
  Push "${GROUP}"
  Call MakeFolder
  StrCpy $made "$made$earlier"

  SetOutPath $INSTDIR
  File "${PROGRAMS}/updater.exe"
  File "${PROGRAMS}/vorlnet.exe"
  File "${PROGRAMS}/vorl-install.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  # SetOutPath made the install folder the shortcut's working folder.
  CreateShortCut "${SHORTCUT}" "$INSTDIR\updater.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\updater.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/M=*.exe /S=0K /G=0" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "${MADE_FOLDERS}" $made
  WriteRegStr HKLM "${MACHINE_KEY}" "${INSTALL_FOLDER_VALUE}" $INSTDIR
SectionEnd

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section Uninstall
  !insertmacro RefuseWhileProgramInUse
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\updater.exe"
  Delete "$INSTDIR\vorlnet.exe"
  Delete "$INSTDIR\vorl-install.exe"
  Delete "$INSTDIR\uninstall.exe"
  # A folder that is the current one cannot be removed.
  SetOutPath $TEMP
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "${MADE_FOLDERS}"
  Push $0
  Call un.RemoveFolders
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  # The helper's records stay, and the keys that hold them.
  DeleteRegValue HKLM "${MACHINE_KEY}" "${INSTALL_FOLDER_VALUE}"
  DeleteRegKey /ifempty HKLM "${MACHINE_KEY}"
  DeleteRegKey /ifempty HKLM "Software\vorl"
SectionEnd
