; The Windows installer (scripts/package-windows.sh): per machine into Program Files, a
; Start-menu shortcut that starts the game in its install folder (it reads its assets from the
; working folder), an entry in Apps & features, and an uninstaller that removes all of it.
; Defined by the caller: VERSION, VERSION4 (four numbers), STAGE (the files), ICON, OUTFILE,
; FILES and UNFILES (the File and Delete lines of the staged files).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!define GAME "Skarnholt"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${GAME}"

Name "${GAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${GAME}"
Icon "${ICON}"
UninstallIcon "${ICON}"

VIProductVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "${GAME}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${GAME} installer"
VIAddVersionKey /LANG=1033 "CompanyName" "The Skarnholt developers"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 The Skarnholt developers"

Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles
LicenseData "${STAGE}\LICENSE.txt"

Section "${GAME}"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; A shortcut starts in the output path set last: the install folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\${GAME}.lnk" "$INSTDIR\skarnholt.exe" "" "$INSTDIR\skarnholt.exe" 0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${GAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Skarnholt developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\skarnholt.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\${GAME}.lnk"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The messages the game wrote for the player who uninstalls (app/WindowsMain.cpp).
  SetShellVarContext current
  Delete "$LOCALAPPDATA\${GAME}\output.txt"
  Delete "$LOCALAPPDATA\${GAME}\errors.txt"
  RMDir "$LOCALAPPDATA\${GAME}"
SectionEnd
