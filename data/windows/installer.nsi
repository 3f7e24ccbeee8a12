; Morvane's installer for 64-bit Windows, built with makensis by the windows_installer target
; (cmake/windows/program.cmake), which passes: VERSION_FILE (the one version, as text),
; NUMERIC_VERSION (a.b.c.d for the version resource), PROGRAM, CLI, ICON, LICENSE, OUTPUT.
;
; For the user who runs it by default, in %LOCALAPPDATA%\Programs\Morvane with no
; administrator rights; "/ALLUSERS" (from an administrator's prompt) installs under Program
; Files for everyone. "/S" installs silently, and uninstall.exe /S uninstalls silently,
; keeping the user's settings unless "/REMOVESETTINGS" is given too.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel user

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define /file VERSION "${VERSION_FILE}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane"
!define LIB_PROGID "Morvane.RenLibLibrary"
!define DB_PROGID "Morvane.RenjuDatabase"
!define SHCNE_ASSOCCHANGED 0x08000000

Name "Morvane"
OutFile "${OUTPUT}"
InstallDir "$LOCALAPPDATA\Programs\Morvane"
BrandingText "Morvane ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\morvane.exe"
!define MUI_UNCOMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

; The program's interface languages; English, the first, serves every other system language.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "TradChinese"
!insertmacro MUI_LANGUAGE "Korean"

LangString RenLibLibrary ${LANG_ENGLISH} "RenLib library"
LangString RenLibLibrary ${LANG_JAPANESE} "RenLib 棋譜ライブラリ"
LangString RenLibLibrary ${LANG_SIMPCHINESE} "RenLib 棋谱库"
LangString RenLibLibrary ${LANG_TRADCHINESE} "RenLib 棋譜庫"
LangString RenLibLibrary ${LANG_KOREAN} "RenLib 기보 라이브러리"
LangString RenjuDatabase ${LANG_ENGLISH} "Renju database"
LangString RenjuDatabase ${LANG_JAPANESE} "連珠データベース"
LangString RenjuDatabase ${LANG_SIMPCHINESE} "连珠数据库"
LangString RenjuDatabase ${LANG_TRADCHINESE} "連珠資料庫"
LangString RenjuDatabase ${LANG_KOREAN} "렌주 데이터베이스"
LangString RemoveSettings ${LANG_ENGLISH} "Also remove my settings"
LangString RemoveSettings ${LANG_JAPANESE} "設定も削除する"
LangString RemoveSettings ${LANG_SIMPCHINESE} "同时删除我的设置"
LangString RemoveSettings ${LANG_TRADCHINESE} "同時刪除我的設定"
LangString RemoveSettings ${LANG_KOREAN} "내 설정도 삭제"
LangString NeedsAdministrator ${LANG_ENGLISH} "Installing for all users needs administrator rights: run the installer from a command prompt opened as administrator."
LangString NeedsAdministrator ${LANG_JAPANESE} "すべてのユーザー向けのインストールには管理者権限が必要です。管理者として開いたコマンド プロンプトからインストーラーを実行してください。"
LangString NeedsAdministrator ${LANG_SIMPCHINESE} "为所有用户安装需要管理员权限：请在以管理员身份打开的命令提示符中运行安装程序。"
LangString NeedsAdministrator ${LANG_TRADCHINESE} "為所有使用者安裝需要系統管理員權限：請在以系統管理員身分開啟的命令提示字元中執行安裝程式。"
LangString NeedsAdministrator ${LANG_KOREAN} "모든 사용자용으로 설치하려면 관리자 권한이 필요합니다. 관리자 권한으로 연 명령 프롬프트에서 설치 프로그램을 실행하세요."

VIProductVersion "${NUMERIC_VERSION}"
VIFileVersion "${NUMERIC_VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "Morvane"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "Morvane"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "Morvane installer"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "GPL-3.0-or-later"

Function .onInit
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    UserInfo::GetAccountType
    Pop $R2
    ${If} $R2 != "Admin"
      MessageBox MB_ICONSTOP "$(NeedsAdministrator)" /SD IDOK
      SetErrorLevel 740 ; ERROR_ELEVATION_REQUIRED
      Quit
    ${EndIf}
    ; A folder given with /D stays; the per-user default becomes Program Files.
    ${If} $INSTDIR == "$LOCALAPPDATA\Programs\Morvane"
      StrCpy $INSTDIR "$PROGRAMFILES64\Morvane"
    ${EndIf}
    SetShellVarContext all
  ${EndIf}
FunctionEnd

; A ProgID: the file type's name in Explorer, the program's icon, and "open" with Morvane.
!macro WriteProgId PROGID DESCRIPTION
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "${DESCRIPTION}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\morvane.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\morvane.exe" "%1"'
!macroend

Section
  SetOutPath "$INSTDIR"
  File "/oname=morvane.exe" "${PROGRAM}"
  File "/oname=morvane-cli.exe" "${CLI}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Morvane.lnk" "$INSTDIR\morvane.exe"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Morvane"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Morvane"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\morvane.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0

  !insertmacro WriteProgId "${LIB_PROGID}" "$(RenLibLibrary)"
  !insertmacro WriteProgId "${DB_PROGID}" "$(RenjuDatabase)"
  WriteRegStr SHCTX "Software\Classes\.lib\OpenWithProgids" "${LIB_PROGID}" ""
  WriteRegStr SHCTX "Software\Classes\.db\OpenWithProgids" "${DB_PROGID}" ""
  ; .lib opens in Morvane on a double click only where no other program has claimed it;
  ; .db, which many programs use, is never claimed.
  ReadRegStr $0 HKCR ".lib" ""
  ${If} $0 == ""
    WriteRegStr SHCTX "Software\Classes\.lib" "" "${LIB_PROGID}"
  ${EndIf}
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

; Takes Morvane out of an extension's key, and the key itself when nothing else is left in it.
!macro RemoveFromExtension EXTENSION PROGID
  DeleteRegValue SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}\OpenWithProgids"
  ReadRegStr $0 SHCTX "Software\Classes\${EXTENSION}" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue SHCTX "Software\Classes\${EXTENSION}" ""
  ${EndIf}
  DeleteRegKey /ifempty SHCTX "Software\Classes\${EXTENSION}"
!macroend

Section "-un.Program"
  Delete "$INSTDIR\morvane.exe"
  Delete "$INSTDIR\morvane-cli.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  Delete "$SMPROGRAMS\Morvane.lnk"
  DeleteRegKey SHCTX "Software\Classes\${LIB_PROGID}"
  DeleteRegKey SHCTX "Software\Classes\${DB_PROGID}"
  !insertmacro RemoveFromExtension ".lib" "${LIB_PROGID}"
  !insertmacro RemoveFromExtension ".db" "${DB_PROGID}"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

; The program keeps its settings beside itself where it may write, else in the user's
; application data: both places are cleared, with the journal of unsaved edits kept
; beside the settings.
Section /o "un.$(RemoveSettings)" RemoveSettings
  Delete "$INSTDIR\renju_settings.json"
  Delete "$INSTDIR\morvane_options.json"
  RMDir /r "$INSTDIR\morvane_journal"
  SetShellVarContext current
  Delete "$APPDATA\Morvane\renju_settings.json"
  Delete "$APPDATA\Morvane\morvane_options.json"
  RMDir /r "$APPDATA\Morvane\morvane_journal"
  RMDir "$APPDATA\Morvane"
SectionEnd

Section "-un.Folder"
  RMDir "$INSTDIR"
SectionEnd

Function un.onInit
  ; Installed for all users when the machine's entry names this folder.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    SetShellVarContext all
  ${EndIf}
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/REMOVESETTINGS" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${RemoveSettings}
  ${EndIf}
FunctionEnd
