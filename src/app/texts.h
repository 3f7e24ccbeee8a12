// Every text the interface shows, in one table: a row per text, a column per interface
// language (in UiLanguage order), keyed by `Text`. texts.cpp checks at compile time that
// every row has every language and that the rows follow the enumeration, so a text is
// added as one enumerator and one row, and a language as one column.
//
// Drawing code names its texts and never spells one out:
//
//   const Texts text{app.settings.ui_language};
//   ImGui::TextUnformatted(text(Text::SettingsBoard));
//
// Some texts carry a place for a number or a name ("{count} matches"); fill_number and
// fill_text (app/text_with_numbers.h) fill it, and the words that follow a number's
// plural ("{count} {count:match|matches}"). Texts that every language writes alike
// (symbols, standard names) are rows like the others, with the same words in every column.
#pragma once

#include <cstdint>

#include "app/settings.h"
#include "core/openings.h"
#include "core/text_codec.h"

namespace morvane {

struct FileType;  // formats/file_kinds.h

enum class Text : std::uint16_t {
  // [SECTION] The numbered slots: the first 45 texts, in the translators' numbering, so
  // static_cast<Text>(n) is slot n.
  RecordComment,              // 0
  RecordNotation,
  RecordSgf,
  RecordPortalV1,
  RecordPortalV2,
  RecordCopy,                 // 5
  SettingsShowNumbers,
  ToolbarSettings,
  ToolbarOpen,
  ToolbarSave,
  ToolbarUndoAll,             // 10
  ToolbarUndoOne,
  ToolbarRedoOne,
  ToolbarRedoAll,
  ToolbarSettingsHover,
  ToolbarOpenHover,           // 15
  ToolbarSaveHover,
  ToolbarUndoAllHover,
  ToolbarUndoOneHover,
  ToolbarRedoOneHover,
  ToolbarRedoAllHover,        // 20
  SettingsTitle,
  SettingsBoard,
  SettingsBoardColor,
  SettingsEncoding,
  SettingsDecoding,           // 25
  SettingsUiLanguage,
  SettingsLanguage,
  SettingsMaxNodes,
  SettingsFont,
  SettingsFontPath,           // 30
  SettingsSelectFont,
  SettingsSave,
  SettingsShadedStones,
  SettingsShowBranches,
  SettingsShowBranchText,     // 35
  SettingsShowBranchCount,
  DeleteTitle,                // also the toolbar's delete button
  DeleteQuestion,
  DeleteYes,
  DeleteNo,                   // 40
  SaveMenuSave,
  SaveMenuSaveAs,
  SaveMenuSaveBranch,
  SettingsTopBranchCount,     // 44

  // [SECTION] The toolbar
  ToolbarDelete,
  ToolbarTextEdit,
  ToolbarTextEditHover,
  ToolbarImage,
  ToolbarImageHover,
  ToolbarGif,
  ToolbarGifHover,
  ToolbarAbout,
  ToolbarAboutHover,
  ToolbarSearch,
  ToolbarSearchHover,
  ToolbarAddLibrary,
  ToolbarAddLibraryHover,
  ToolbarRecentFilesHover,
  RecentFilesNone,
  ImageMenuWholeBoard,        // also the GIF settings' buttons
  ImageMenuSelectedArea,

  // [SECTION] File dialogs: the names of the file types
  DialogRenjuFiles,           // every kind that opens
  DialogRenLibFiles,          // from here the types Save As offers, in file_types() order
  DialogYixinDatabase,
  DialogCompressedDatabase,
  DialogPngImage,
  DialogGifImage,

  // [SECTION] Opening files: the unsaved-changes question, a refused drop, a file that
  // does not look like a library
  UnsavedTitle,
  UnsavedQuestion,
  UnsavedSave,
  UnsavedDiscard,
  UnsavedCancel,
  DropRefused,                // {extensions}, followed by the file's name
  UnsavedSaveAs,              // offered once Save failed
  NotLibraryTitle,
  NotLibraryQuestion,         // {file}
  NotLibraryOpen,
  NotLibraryCancel,
  OutcomeOpenCancelled,       // {file}

  // [SECTION] The search window
  SearchWindowTitle,
  SearchQueryHint,
  SearchMatchCount,           // {count}
  SearchListedFirst,          // {count}
  SearchCommentField,
  SearchBoardTextField,
  SearchSearching,
  SearchCancel,
  SearchCancelled,
  SearchElsewhereHeading,
  SearchNodesBelow,           // {count}
  SearchStartOfLine,
  SearchPositionNotStored,
  SearchShownMarker,

  // [SECTION] Adding a library
  MergeReport,                // {nodes}, {texts}
  MergeUnencodable,           // {count}, {encoding}, {characters}: follows the report

  // [SECTION] The rules on the board
  RulesHeading,
  RulesShowForbiddenPoints,
  RulesOpeningPrefix,         // followed by the opening's name
  RulesBlackWins,
  RulesWhiteWins,
  RulesForbiddenOverline,
  RulesForbiddenDoubleFour,
  RulesForbiddenDoubleThree,

  // [SECTION] The openings' names, direct 1..13 then indirect 1..13; opening_text() finds a
  // row by the English column, the Latin name core gives the opening
  OpeningKansei,
  OpeningKeigetsu,
  OpeningSosei,
  OpeningKagetsu,
  OpeningZangetsu,
  OpeningUgetsu,
  OpeningKinsei,
  OpeningShogetsu,
  OpeningKyugetsu,
  OpeningShingetsu,
  OpeningZuisei,
  OpeningSangetsu,
  OpeningYusei,
  OpeningChosei,
  OpeningKyogetsu,
  OpeningKosei,
  OpeningSuigetsu,
  OpeningRyusei,
  OpeningUngetsu,
  OpeningHogetsu,
  OpeningRangetsu,
  OpeningGingetsu,
  OpeningMyojo,
  OpeningShagetsu,
  OpeningMeigetsu,
  OpeningSuisei,

  // [SECTION] Text encodings and interface languages, in their enumerations' order
  EncodingShiftJis,           // the settings' choice: "日本語 (Shift_JIS)", "Japanese (Shift_JIS)"
  EncodingUtf8,
  EncodingGbk,
  EncodingBig5,
  EncodingEucKr,
  EncodingWindows1251,        // chosen per file only: the settings file names the five above
  EncodingWindows1252,
  EncodingShortShiftJis,      // as the encoding's standard names it: "Shift_JIS"
  EncodingShortUtf8,
  EncodingShortGbk,
  EncodingShortBig5,
  EncodingShortEucKr,
  EncodingShortWindows1251,
  EncodingShortWindows1252,
  EncodingOffer,              // {encoding}: a short name
  LanguageJapanese,
  LanguageEnglish,
  LanguageChineseSimplified,
  LanguageChineseTraditional,
  LanguageKorean,
  LanguageRussian,

  // [SECTION] The status line
  StatusTotalNodes,           // {count}
  StatusLoadTime,             // {seconds}

  // [SECTION] The board-text window
  TextEditTitle,
  TextEditCoordinate,         // followed by the point
  TextEditOk,
  TextEditCancel,

  // [SECTION] The GIF settings window
  GifTitle,
  GifFirstMoveLabel,
  GifLastMoveLabel,
  GifNumberFromMoveLabel,
  GifFirstNumberLabel,
  GifIntervalLabel,
  GifFirstHoldLabel,
  GifLastHoldLabel,

  // [SECTION] The About window
  AboutTitle,
  AboutPurpose,
  AboutBestUse,
  AboutFileFormats,
  AboutLicenceHeading,
  AboutLicenceName,
  AboutLicenceFreedoms,
  AboutLicenceCondition,
  AboutThanks,
  AboutIconFont,
  AboutIconFontLicence,

  // [SECTION] Outcomes of the file commands, in the status line (app/status_line.h)
  OutcomeOpened,              // {file}
  OutcomeOpenedPartly,        // {file}, {count} records read of {total}
  OutcomeOpenedAtNodeLimit,   // {file}
  OutcomeOpenedNoSignature,   // {file}
  OutcomeOpenedEndsEarly,     // {file}
  OutcomeOpenFailed,          // {file}, {reason}
  OutcomeSaved,               // {file}
  OutcomeBranchSaved,         // {file}, {count}
  OutcomeSaveFailed,          // {file}, {reason}
  OutcomeMergeFailed,         // {file}, {reason}
  OutcomePictureSaved,        // {file}
  OutcomePictureFailed,       // {file}, {reason}
  OutcomeGifWriting,          // {file}
  OutcomeGifSaved,            // {file}
  OutcomeGifFailed,           // {file}, {reason}
  OutcomeSettingsSaved,
  OutcomeSettingsFailed,      // {file}, {reason}
  FontsLackLanguageAtStart,   // shown in English: no font draws the language set, kept for later
  FontsLackLanguage,          // shown in English: the same, for the language just chosen
  TitleUntitled,              // the window's title names a new record so once it is edited
  ReasonNotFound,             // the reasons, one per ErrorKind
  ReasonNoPermission,
  ReasonDiskFull,
  ReasonIsFolder,
  ReasonEndsEarly,
  ReasonNotALibrary,
  ReasonNodeLimit,
  ReasonSystem,
  ReasonUnknown,
  ReasonPictureType,          // a picture whose name has no extension the encoders know
  ReasonCountBeyondSize,      // a database's record count that its bytes cannot hold
  ReasonDamagedCompression,   // a compressed database whose frame does not decompress
  ReasonStopped,              // work the user stopped
  ReasonNotAFile,             // a device, a FIFO or a socket
  ReasonReadOnly,
  // [SECTION] Keyboard shortcuts, named under the hover texts of their buttons
  KeysOpen,
  KeysSave,
  KeysSaveAs,
  KeysSearch,
  KeysUndoAll,
  KeysUndoOne,
  KeysRedoOne,
  KeysRedoAll,
  KeysDelete,
  KeysUndoEdit,
  KeysRedoEdit,
  KeysAbout,
  AboutVersion,
  // [SECTION] Undo and Redo (app/document.h), lines typed or pasted (app/line_fields.h),
  // moves played and deleted (app/navigation.h)
  ToolbarUndoEdit,            // not the walk's "<": takes back an edit
  ToolbarUndoEditHover,
  ToolbarRedoEdit,
  ToolbarRedoEditHover,
  OutcomeUndone,              // {what}: one of the EditWhat texts
  OutcomeRedone,              // {what}
  OutcomeNothingToUndo,
  OutcomeNothingToRedo,
  EditWhatMove,               // {move}
  EditWhatMoves,              // {count}
  EditWhatDeletion,           // {move}
  EditWhatComment,
  EditWhatBoardText,
  EditWhatMerge,
  OutcomeLineNoMove,          // {field}: the field's heading
  OutcomeLinePointTwice,      // {field}, {move}
  OutcomeTypedLineAdded,      // {count}
  OutcomeAddedTransposition,  // {move}, {line}: a line of the same position up to symmetry
  DeleteQuestionMove,         // {move}, {count} moves below it
  DeleteQuestionMoveAlone,    // {move}, nothing below it
  // [SECTION] Engine analysis: the toolbar, the panel, the marks, the outcomes, the settings
  ToolbarAnalysis,           // the toolbar's analysis mode toggle
  ToolbarAnalysisHover,
  KeysAnalysis,
  AnalysisHeading,
  AnalysisStore,             // puts the verdict into the library
  AnalysisStoreHover,
  AnalysisBranch,
  AnalysisBranchHover,
  AnalysisStop,
  AnalysisStart,
  AnalysisCancel,
  AnalysisColumnMove,
  AnalysisColumnEval,
  AnalysisColumnDepth,
  AnalysisColumnSpeed,
  AnalysisColumnLine,
  AnalysisWinIn,             // {count} of the side to move's own moves
  AnalysisLossIn,            // {count}
  AnalysisChance,            // {count}: the side to move's winning chance
  AnalysisMarkWin,           // the board's marks, as the database writes evaluations
  AnalysisMarkLoss,
  AnalysisStarting,
  AnalysisThinking,
  AnalysisFinished,
  AnalysisStopped,
  AnalysisBranchProgress,    // {count} done, {total}
  AnalysisTimeLeft,          // {time} as minutes:seconds
  OutcomeEngineNotChosen,    // the engine's outcomes, in the status line
  OutcomeEngineCannotStart,  // {file}, {reason}
  OutcomeEngineNoAnswer,     // {file}
  OutcomeEngineExited,       // {file}
  OutcomeEngineGarbled,      // {file}
  OutcomeEngineRefused,      // {file}, {reason}: its own words
  OutcomeVerdictStored,      // {count}
  OutcomeVerdictKnown,
  OutcomeVerdictEmpty,
  OutcomeVerdictNoNode,
  OutcomeBranchAnalysed,     // {count}
  OutcomeBranchCancelled,    // {done} of {total}, {count} stored
  OutcomeBranchNothing,
  AnalysisAddLine,           // the button of a line that adds its moves to the library
  AnalysisAddLineHover,
  AnalysisSkipped,           // {count}: positions of the branch the engine failed on
  AnalysisTheEmptyBoard,     // a position named in a message
  AnalysisNoLine,            // {move}: the engine named it without telling a line
  AnalysisNoLineEmptyBoard,  // {move}
  AnalysisNoLineGameOver,
  OutcomeLineWalked,
  OutcomeLinePartWalked,     // {count} of {total}
  OutcomeLineNotInLibrary,
  OutcomeLineAdded,          // {count} of {total} new
  OutcomeLineKnown,
  OutcomeBranchSkipped,      // {line}, {reason}: one of the four below
  AnalysisSkipExited,
  AnalysisSkipGarbled,
  AnalysisSkipRefused,       // {reason}: its own words
  AnalysisSkipTimeout,
  OutcomeBranchAnalysedSkipping,  // {count} stored, {skipped}, {lines}
  OutcomeBranchStopped,      // {done} of {total}, {count} stored, {reason}: the engine's failure
  SettingsEngine,            // the settings window's engine section
  SettingsEnginePath,
  SettingsEngineBrowse,
  SettingsEngineThreads,
  SettingsEngineHash,
  SettingsEngineTime,
  SettingsEngineUntilStopped,
  SettingsEngineBestMoves,

  // [SECTION] Asking before a save (app/save_check.h)
  SaveCheckChangedTitle,
  SaveCheckChangedQuestion,   // {file}
  SaveCheckOverwrite,
  SaveCheckSaveAs,
  SaveCheckCancel,
  SaveCheckRecodingTitle,
  SaveCheckLooksLike,         // {file}, {likely}, {decoding}
  SaveCheckReplacements,      // {file}, {decoding}
  SaveCheckUse,               // {encoding}
  SaveCheckKeep,              // {encoding}
  OutcomeSaveCancelled,       // {file}
  OutcomeMergeCancelled,      // {file}

  // [SECTION] The journal of unsaved edits (app/journal.h)
  JournalTitle,
  JournalOffer,               // {file}, {count}, {time}
  JournalFileChanged,
  JournalFolder,              // {folder}
  JournalNoFile,              // a tree without a file, named in the offer
  JournalRestore,
  JournalDiscard,
  OutcomeJournalRestored,     // {file}, {count}
  OutcomeJournalPartly,       // {file}, {count} of {total}
  OutcomeJournalDiscarded,    // {file}, {count}
  OutcomeJournalKept,         // {file}

  // [SECTION] Long file work (app/file_work.h)
  FileWorkOpening,            // {file}
  FileWorkSaving,             // {file}
  FileWorkSavingBranch,       // {file}
  FileWorkAdding,             // {file}
  FileWorkCancel,
  FileWorkBusy,               // {file}

  // [SECTION] The web page (src/main_web.cpp)
  OutcomeWriteBackFailed,     // {file}: the browser would not let it be saved where it was picked
  // [SECTION] Characters a library's encoding cannot hold (app/document.h)
  UnencodableNotice,          // {encoding}, {characters}: beside the field
  UnencodableKeepUtf8,
  UnencodableSaveDatabase,
  UnencodableTakeOut,
  SaveCheckUnencodableTitle,
  SaveCheckUnencodableQuestion,  // {file}, {count}, {encoding}, {characters}
  OutcomeTextsKeptUtf8,
  OutcomeUnencodableTakenOut,  // {encoding}, {count}
  OutcomeBoardTextsLeftOut,    // {count}: follows the saved report
  // [SECTION] Adding games (app/add_games.h)
  ToolbarAddGames,
  ToolbarAddGamesHover,
  KeysAddGames,
  AddGamesFiles,
  AddGamesFolder,
  DialogGameFiles,
  AddGamesTitle,
  AddGamesProgress,
  AddGamesCancel,
  AddGamesReport,
  AddGamesCut,
  AddGamesSkipped,
  AddGamesSkipNoMoves,
  AddGamesSkipSetup,
  AddGamesUnreadable,
  AddGamesWithoutTexts,
  AddGamesNone,
  AddGamesBusy,
  AddGamesSourceFiles,
  AddGamesSourceList,
  // [SECTION] The opening explorer (app/explorer.h)
  ToolbarExplorer,
  ToolbarExplorerHover,
  ExplorerHeading,
  ExplorerAddFiles,
  ExplorerAddFolder,
  ExplorerRemoveHover,
  ExplorerBaseEmpty,
  ExplorerReading,
  ExplorerBaseSize,
  ExplorerTotals,
  ExplorerResults,
  ExplorerScore,
  ExplorerNoGames,
  ExplorerFilterHint,
  ExplorerColumnBlack,
  ExplorerColumnWhite,
  ExplorerColumnResult,
  ExplorerColumnEvent,
  ExplorerColumnDate,
  ExplorerAddToLibrary,
  ExplorerAddToLibraryHover,
  ExplorerGameNumber,
  ExplorerGameShown,
  ExplorerGameShownPart,
  ExplorerMarkScore,
  OutcomeGameBaseRead,
  // [SECTION] The open file's own encoding, in the settings window
  SettingsFileEncoding,

  Count
};

inline constexpr int kTextCount = static_cast<int>(Text::Count);
inline constexpr int kNumberedSlotCount = 45;
static_assert(static_cast<int>(Text::SettingsTopBranchCount) == kNumberedSlotCount - 1);

// Never fails: a language out of range gets Japanese, the first-start language, and a
// text out of range the empty text.
const char* text(Text id, UiLanguage language);

// The texts of one language, for a drawing function to name them by: text(Text::Board).
struct Texts {
  UiLanguage language;
  const char* operator()(Text id) const { return text(id, language); }
};

// The rows of things the interface names; a value out of range gets Text::Count (the
// empty text).
Text opening_text(const Opening& opening);
Text encoding_text(TextEncoding encoding);        // "日本語 (Shift_JIS)"
Text encoding_short_text(TextEncoding encoding);  // "Shift_JIS"
Text language_text(UiLanguage language);          // "日本語", "English", ..., "Русский"
Text file_type_text(FileType type);                // "Yixin database (LZ4 compressed)"

}  // namespace morvane
