; The Kivanor installer for 64-bit Windows, built on Linux by makensis
; (installer/CMakeLists.txt passes the defines):
;   OUTFILE  the installer to write
;   CHECKER  kivanor-check.exe
;   ICON     kivanor.ico
;   DESKTOP  kivanor.exe, the desktop program (left out when not built)
; Installs into Program Files, adds Start-menu entries with the icon and
; registers the uninstaller with Windows. /S installs and uninstalls silently.
Unicode true
; A 64-bit installer: it runs where only 64-bit Wine is installed, and it
; writes the 64-bit registry and Program Files without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define PRODUCT "Kivanor"
!define VERSION "1.1"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kivanor"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
ShowInstDetails show
ShowUninstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  ; $PROGRAMFILES64 is only right once the 64-bit view is set.
  StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
FunctionEnd

Section "Kivanor"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=kivanor-check.exe" "${CHECKER}"
  File "/oname=kivanor.ico" "${ICON}"
!ifdef DESKTOP
  File "/oname=kivanor.exe" "${DESKTOP}"
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
!ifdef DESKTOP
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\kivanor.exe" "" "$INSTDIR\kivanor.ico" 0
!endif
  ; The checker is a console program: its entry opens a console in the
  ; installation folder that shows its usage and stays open for commands.
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT} check.lnk" "$SYSDIR\cmd.exe" \
    '/k "$INSTDIR\kivanor-check.exe" --help' "$INSTDIR\kivanor.ico" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kivanor.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Uninstall"
  ; The folder goes last: once it is gone, everything else is.
  SetShellVarContext all
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT} check.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  Delete "$INSTDIR\kivanor.exe"
  Delete "$INSTDIR\kivanor-check.exe"
  Delete "$INSTDIR\kivanor.ico"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd
