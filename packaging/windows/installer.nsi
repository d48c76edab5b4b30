; The Windows installer of Qel Stowix: per machine into Program Files\Qel
; Stowix, a Start menu shortcut, an uninstaller that Apps & Features lists,
; and (optional, chosen by default) .pak and .pk1 opened by Stowix.exe.
; The installer writes the registry; the program itself never does.
;   makensis -DVERSION=1.0.1.0 -DARCH=x86_64|i686 -DSTAGE=DIR -DOUTFILE=FILE -DICON=FILE installer.nsi
; /S installs silently, /D=FOLDER (last) chooses the folder.

!ifndef VERSION | ARCH | STAGE | OUTFILE | ICON
  !error "VERSION, ARCH, STAGE, OUTFILE and ICON are required"
!endif
!if "${ARCH}" == "x86_64"
  Target amd64-unicode
!else
  Target x86-unicode
!endif

!include "MUI2.nsh"
!include "x64.nsh"

!define NAME "Qel Stowix"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${NAME}"
!define PROG_ID "QelStowix.Archive"

Name "${NAME}"
OutFile "${OUTFILE}"
Unicode true
RequestExecutionLevel admin
SetCompressor /SOLID lzma
ManifestDPIAware true
!if "${ARCH}" == "x86_64"
  InstallDir "$PROGRAMFILES64\${NAME}"
!else
  InstallDir "$PROGRAMFILES\${NAME}"
!endif
BrandingText "${NAME} ${VERSION}"
VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "FileDescription" "${NAME} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "See LICENSE.txt"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\Stowix.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\readme.txt"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext all
!if "${ARCH}" == "x86_64"
  ${IfNot} ${RunningX64}
    MessageBox MB_OK|MB_ICONSTOP "This is the 64-bit ${NAME}; this Windows runs only 32-bit programs."
    Abort
  ${EndIf}
  SetRegView 64
!endif
FunctionEnd

Function un.onInit
  SetShellVarContext all
!if "${ARCH}" == "x86_64"
  SetRegView 64
!endif
FunctionEnd

Section "${NAME}" program
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\Stowix.exe"
  File "${STAGE}\stowix-cli.exe"
  File "${STAGE}\readme.txt"
  File "${STAGE}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\Stowix.exe" "" "$INSTDIR\Stowix.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$\"$INSTDIR\Stowix.exe$\",0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\Uninstall.exe$\""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\Uninstall.exe$\" /S"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${program} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Open .pak and .pk1 archives with ${NAME}" association
  WriteRegStr HKLM "Software\Classes\${PROG_ID}" "" "Dunmarrow PAK archive"
  WriteRegStr HKLM "Software\Classes\${PROG_ID}\DefaultIcon" "" "$\"$INSTDIR\Stowix.exe$\",0"
  WriteRegStr HKLM "Software\Classes\${PROG_ID}\shell\open\command" "" "$\"$INSTDIR\Stowix.exe$\" $\"%1$\""
  WriteRegStr HKLM "Software\Classes\.pak" "" "${PROG_ID}"
  WriteRegStr HKLM "Software\Classes\.pak\OpenWithProgids" "${PROG_ID}" ""
  WriteRegStr HKLM "Software\Classes\.pk1" "" "${PROG_ID}"
  WriteRegStr HKLM "Software\Classes\.pk1\OpenWithProgids" "${PROG_ID}" ""
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

; An extension's default is taken back only while it is still this program's.
!macro forget_extension extension
  DeleteRegValue HKLM "Software\Classes\${extension}\OpenWithProgids" "${PROG_ID}"
  DeleteRegKey /ifempty HKLM "Software\Classes\${extension}\OpenWithProgids"
  ReadRegStr $0 HKLM "Software\Classes\${extension}" ""
  StrCmp $0 "${PROG_ID}" 0 +2
    DeleteRegValue HKLM "Software\Classes\${extension}" ""
  DeleteRegKey /ifempty HKLM "Software\Classes\${extension}"
!macroend

Section "Uninstall"
  Delete "$INSTDIR\Stowix.exe"
  Delete "$INSTDIR\stowix-cli.exe"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  !insertmacro forget_extension ".pak"
  !insertmacro forget_extension ".pk1"
  DeleteRegKey HKLM "Software\Classes\${PROG_ID}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
