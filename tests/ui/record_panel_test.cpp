// The record panel through whole frames: typing and pasting lines, the copy buttons, the
// comment of a position, and the status line under the board.

#include "app/text_edit.h"
#include "app/viewer_app.h"
#include "formats/line_text.h"
#include "ui/status_line.h"
#include "ui_harness.h"

namespace morvane::testing {
namespace {

void with_ctrl(UiHarness& ui, ImGuiKey key) {
  ImGui::GetIO().KeyCtrl = true;
  ui.press(key);
  ImGui::GetIO().KeyCtrl = false;
}

void select_all_and_erase(UiHarness& ui) {
  with_ctrl(ui, ImGuiKey_A);
  ui.press(ImGuiKey_Backspace);
}

// Keys typed into the field are the user's text until Enter: "h8k1" on the way to
// "h8k12" is no move of anybody's.
TEST(RecordPanel, ATypedLineAddsNothingUntilEnter) {
  UiHarness ui;
  ui.frames(2);  // the layout settles
  ui.click("##notation");
  for (const char* typed : {"h", "8", "k", "1", "2"}) {
    SCOPED_TRACE(typed);
    ui.type(typed);
    EXPECT_TRUE(ui.app.nav.board.moves().empty());
    EXPECT_EQ(ui.app.document.tree.node_count(), 1u);
  }
  EXPECT_EQ(ui.app.line_fields.notation, "h8k12");  // the user's text stays while typing
  ui.press(ImGuiKey_Enter);
  EXPECT_EQ(ui.app.nav.board.moves(), line({{7, 7}, {10, 3}}));
  EXPECT_EQ(ui.app.document.tree.node_count(), 3u);  // root, h8, k12
  ui.frame();
  const auto moves = ui.app.nav.board.moves();
  EXPECT_EQ(ui.app.line_fields.notation, "h8 k12");
  EXPECT_EQ(ui.app.line_fields.sgf, export_sgf(moves));
  EXPECT_EQ(ui.app.line_fields.portal_v1, export_portal_url(moves, PortalVersion::V1));
  EXPECT_EQ(ui.app.line_fields.portal_v2, export_portal_url(moves, PortalVersion::V2));

  // A text that is no line says so and leaves everything; so does leaving the field.
  ui.click("##notation");
  select_all_and_erase(ui);
  ui.type("zz");
  // An Enter only the window system saw (pressed and released between two frames).
  ui.keys.presses.push_back(KeyPress{ImGuiKey_Enter});
  ui.frame();
  EXPECT_EQ(ui.app.nav.board.moves(), moves);
  EXPECT_EQ(ui.app.document.tree.node_count(), 3u);
  ASSERT_TRUE(ui.app.status.message);
  EXPECT_EQ(ui.app.status.message->text, "Notation: the text holds no move, so the board stays as it was");
  ui.click("##notation");
  select_all_and_erase(ui);
  ui.type("h8 j10");
  EXPECT_EQ(ui.app.nav.board.moves(), moves);
  ui.click("##sgf");  // the notation field is left
  EXPECT_EQ(ui.app.nav.board.moves(), line({{7, 7}, {9, 5}}));
}

TEST(RecordPanel, APastedSgfRecordAddsItsNewMovesToTheTree) {
  UiHarness ui;
  ui.frames(2);  // the layout settles
  ViewerApp& app = ui.app;
  play_line(app, {{7, 7}, {8, 6}, {6, 8}});
  undo_all(app);
  const std::size_t nodes = app.document.tree.node_count();
  ui.frame();
  ui.click("##sgf");
  ImGui::SetClipboardText("(;GM[1]SZ[15];B[hh];W[ig];B[jj];W[kk])");
  select_all_and_erase(ui);
  with_ctrl(ui, ImGuiKey_V);
  EXPECT_EQ(app.nav.board.moves(), line({{7, 7}, {8, 6}, {9, 9}, {10, 10}}));
  EXPECT_EQ(app.document.tree.node_count(), nodes + 2);
  // The pasted line is a branch of the record now, beside the stored one.
  const NodeIndex i9 = *app.document.tree.find_child(*app.document.tree.find_child(kRootNode, 7, 7), 8, 6);
  EXPECT_TRUE(app.document.tree.find_child(i9, 6, 8).has_value());
  EXPECT_TRUE(app.document.tree.find_child(i9, 9, 9).has_value());
}

TEST(RecordPanel, ClearingAUrlFieldGoesBackToTheStart) {
  for (const char* field : {"##portal_v1", "##portal_v2"}) {
    SCOPED_TRACE(field);
    UiHarness ui;
    ui.frames(2);  // the layout settles
    play_line(ui.app, {{7, 7}, {8, 6}});
    ui.frame();
    ui.click(field);
    select_all_and_erase(ui);
    EXPECT_FALSE(ui.app.nav.board.moves().empty()) << "nothing applies before Enter";
    ui.press(ImGuiKey_Enter);
    EXPECT_TRUE(ui.app.nav.board.moves().empty());
  }
}

TEST(RecordPanel, CopyPutsTheFieldsTextOnTheClipboard) {
  UiHarness ui;
  ui.frames(2);  // the layout settles
  play_line(ui.app, {{7, 7}, {8, 6}});
  ui.frame();
  const std::vector<Point> moves = line({{7, 7}, {8, 6}});
  struct Case {
    const char* button;
    std::string text;
  };
  const Case cases[] = {
      {"copy##notation", "h8 i9"},
      {"copy##sgf", export_sgf(moves)},
      {"copy##portal_v1", export_portal_url(moves, PortalVersion::V1)},
      {"copy##portal_v2", export_portal_url(moves, PortalVersion::V2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ui.click(c.button);
    EXPECT_EQ(ui.desktop.clipboard, c.text);
  }
}

TEST(RecordPanel, ACommentBelongsToThePositionWhicheverWayItWasReached) {
  UiHarness ui;
  ui.frames(2);  // the layout settles
  ViewerApp& app = ui.app;
  app.settings.text_encoding = TextEncoding::UTF8;
  play_line(app, {{7, 7}, {8, 6}, {6, 8}});
  undo_all(app);
  play_line(app, {{6, 8}, {8, 6}, {7, 7}});  // the same three stones
  ui.frame();
  ui.click("##comment");
  ui.type("好");
  undo_all(app);
  play_line(app, {{7, 7}, {8, 6}, {6, 8}});
  ui.frame();
  EXPECT_EQ(shown_comment(app), "好");

  // Still typing, but on another position now: the field shows that position's comment
  // and the next keystroke goes to it alone.
  undo_one(app);
  ui.frame();
  ui.type("z");
  EXPECT_EQ(shown_comment(app), "z");
  redo_one(app);
  ui.frame();
  EXPECT_EQ(shown_comment(app), "好");

  select_all_and_erase(ui);
  const RecordNode& node = app.document.tree.nodes()[*app.nav.current_node];
  EXPECT_EQ(app.document.tree.text_pool().comment_text(node.texts, TextEncoding::UTF8), std::nullopt);
  undo_all(app);
  play_line(app, {{6, 8}, {8, 6}, {7, 7}});
  EXPECT_EQ(shown_comment(app), "");
}

TEST(RecordPanel, CharactersBeyondTheBasicPlaneSurviveAnEdit) {
  UiHarness ui;
  ui.frames(2);  // the layout settles
  ViewerApp& app = ui.app;
  app.settings.text_encoding = TextEncoding::UTF8;
  play_line(app, {{7, 7}});
  const std::string stored = "\xF0\xA0\x80\x8B ok";  // U+2000B, a CJK Extension B ideograph
  ASSERT_TRUE(edit_comment(app, stored));
  ui.frame();
  ui.click("##comment");
  ui.press(ImGuiKey_End);
  ui.type("!");
  const RecordNode& node = app.document.tree.nodes()[*app.nav.current_node];
  EXPECT_EQ(app.document.tree.text_pool().raw_bytes(comment_half(node.texts)), stored + "!");
  EXPECT_TRUE(ui.fonts.glyphs().contains(0x2000B)) << "the character is baked like any other";
}

// Hangul typed into a Shift_JIS library (the default) stays as typed, the caret where the
// user left it, and the notice under the field offers the choices at once.
TEST(RecordPanel, CharactersTheEncodingCannotHoldStayAsTypedAndAreToldOfAtOnce) {
  UiHarness ui;
  ui.frames(2);  // the layout settles
  ViewerApp& app = ui.app;
  play_line(app, {{7, 7}});
  ui.frame();
  ui.click("##comment");
  ui.type("黒");
  EXPECT_FALSE(ui.controls.contains("comment_take_out")) << "Shift_JIS holds 黒";
  ui.type("한");
  ui.type("국");
  EXPECT_EQ(shown_comment(app), "黒한국");
  const ImGuiInputTextState* state = ImGui::GetInputTextState(ImGui::GetActiveID());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->Stb.cursor, 3) << "the caret moved";
  ui.frame();
  ASSERT_TRUE(ui.controls.contains("comment_keep_utf8"));
  ASSERT_TRUE(ui.controls.contains("comment_save_database"));
  ui.click("comment_take_out");
  EXPECT_EQ(shown_comment(app), "黒");
  EXPECT_EQ(comment_unencodable(app), "");  // the notice goes

  // The board-text window tells while the text is typed, before it is applied.
  open_board_text_editor(app, 3, 3);
  ui.frames(2);
  ui.type("한");
  ui.frame();
  ASSERT_TRUE(ui.controls.contains("board_text_take_out"));
  EXPECT_FALSE(ui.controls.contains("board_text_save_database"));
  ui.click("board_text_keep_utf8");
  EXPECT_TRUE(app.document.keep_texts_utf8);
  EXPECT_EQ(board_text_unencodable(app), "");
  EXPECT_EQ(app.text_edit.buffer, "한");
}

// Until it is clicked, the comment is shown wrapped to the panel's width.
TEST(RecordPanel, ALongCommentWrapsInsideThePanel) {
  UiHarness ui;
  ui.app.settings.text_encoding = TextEncoding::UTF8;
  std::string comment = "Title\x08";
  for (int i = 0; i < 20; ++i) comment += "a long comment that goes on ";
  ASSERT_TRUE(edit_comment(ui.app, comment));
  ui.frames(2);
  const ImGuiWindow* view = nullptr;
  for (const ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
    if (std::string_view(window->Name).find("##comment_view") != std::string_view::npos) view = window;
  }
  ASSERT_NE(view, nullptr);
  EXPECT_LE(view->ContentSize.x, view->Size.x);
  EXPECT_GT(view->ContentSize.y, 4.0f * ImGui::GetTextLineHeight());  // the title, then lines of the body
}

// The comment takes the height the line fields leave in the panel, and at least its usual
// height where the panel is short (which then scrolls).
TEST(RecordPanel, TheCommentTakesThePanelsFreeHeight) {
  struct Case {
    ImVec2 display;
    bool fills;
  };
  for (const Case c : {Case{ImVec2(1920.0f, 1200.0f), true}, Case{ImVec2(1000.0f, 800.0f), true},
                       Case{ImVec2(800.0f, 400.0f), false}}) {
    SCOPED_TRACE(c.display.y);
    UiHarness ui(c.display);
    ui.frames(3);
    const ImRect comment = ui.controls.at("##comment");
    EXPECT_GE(comment.GetHeight(), 150.0f);
    const float last_field = ui.controls.at("##portal_v2").Max.y;
    if (c.fills) {
      EXPECT_NEAR(last_field, c.display.y, 2.0f * ImGui::GetStyle().WindowPadding.y + 1.0f);
    } else {
      EXPECT_GT(last_field, c.display.y) << "a short panel scrolls";
    }
  }
}

TEST(RecordPanel, TypingWhereNothingCanBeStoredLeavesNoTrace) {
  UiHarness ui;
  ui.frames(2);  // the layout settles
  ViewerApp& app = ui.app;
  app.document.kind = FileKind::Database;  // a position the database does not hold has no node
  play_move(app, 7, 7);
  ui.frame();
  ui.click("##comment");
  ui.type("a");
  ui.frame();
  ui.type("b");
  ui.frame();
  EXPECT_EQ(shown_comment(app), "");
  const ImGuiInputTextState* state = ImGui::GetInputTextState(ImGui::GetActiveID());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->CurLenW, 0);
}

TEST(StatusLine, NamesTheFileItsNodesAndTheLoadTimeInTheInterfaceLanguage) {
  struct Case {
    const char* name;
    std::size_t nodes;
    std::optional<double> load_time;
    UiLanguage language;
    const char* text;
  };
  const Case cases[] = {
      {"sample.lib", 321, 0.42, UiLanguage::English, "sample.lib (Total Nodes: 321) [Load time: 0.42s]"},
      {"sample.lib", 1, std::nullopt, UiLanguage::English, "sample.lib (Total Nodes: 1)"},
      {"定式.db", 5823, 12.3456, UiLanguage::English, "定式.db (Total Nodes: 5,823) [Load time: 12.35s]"},
      {"big.lib", 10000001, 0.0, UiLanguage::English, "big.lib (Total Nodes: 10,000,001) [Load time: 0.00s]"},
      {"定式.lib", 39886, 1.5, UiLanguage::Japanese, "定式.lib (総ノード数: 39,886) [読み込み時間: 1.50秒]"},
      {"a.lib", 39886, 1.5, UiLanguage::ChineseSimplified, "a.lib (节点总数: 39,886) [读取时间: 1.50秒]"},
      {"a.lib", 39886, 1.5, UiLanguage::ChineseTraditional, "a.lib (節點總數: 39,886) [讀取時間: 1.50秒]"},
      {"a.lib", 39886, std::nullopt, UiLanguage::Korean, "a.lib (전체 노드 수: 39,886)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(status_line_text(c.name, c.nodes, c.load_time, c.language), c.text);
  }
}

TEST(StatusLine, ShowsOnlyWhileAFileIsLoaded) {
  UiHarness ui;
  ui.frames(2);  // the layout settles
  auto grey_vertices = [] {
    const ImGuiWindow* board = ImGui::FindWindowByName("##board_area");
    std::size_t count = 0;
    for (const ImDrawVert& v : board->DrawList->VtxBuffer) count += v.col == IM_COL32(96, 96, 96, 255);
    return count;
  };
  ui.frame();
  EXPECT_EQ(grey_vertices(), 0u);
  ui.app.document.name = "sample.lib";
  ui.frame();
  EXPECT_GT(grey_vertices(), 0u);
}

}  // namespace
}  // namespace morvane::testing
