/*
 * Building blocks the windows are drawn with: sizes and places within the display, labels, hover
 * texts, key checks, and a notice with its answers. The code keeps no variables of its own between
 * frames; a fitted region's measured size waits in ImGui's storage for the next frame. Font sizes
 * and margins follow the monitor through ui.px(). name_control and hover_text refer to the item
 * submitted last, so they have to follow it before another item is drawn.
 */
#include <algorithm>
#include <cfloat>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/questions.h"
#include "app/text_with_numbers.h"
#include "ui/windows.h"

namespace morvane {

namespace {

constexpr float kWindowMargin = 8.0f;  // between a secondary window and the main window's edge

}  // namespace

// The margin comes off both sides: at scale 1, a display of 800 by 600 leaves 784 by 584. The
// floor of 1 keeps the size positive when the display is smaller than its margins, or has no size
// yet.
ImVec2 largest_window_size(const UiContext& ui) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const float margin = ui.px(kWindowMargin);
  return ImVec2(std::max(display.x - 2.0f * margin, 1.0f), std::max(display.y - 2.0f * margin, 1.0f));
}

// Applies to the next Begin, so it has to come before it. The minimum gives way to the room: a
// least width of 900 on a display 800 wide becomes 784, since a minimum above the maximum would
// contradict it.
void fit_next_window(const UiContext& ui, ImVec2 min_size) {
  const ImVec2 largest = largest_window_size(ui);
  ImGui::SetNextWindowSizeConstraints(ImVec2(std::min(min_size.x, largest.x), std::min(min_size.y, largest.y)),
                                      largest);
}

// Works on the current window, so it belongs between Begin and End. The far edge is applied first
// and the near one last: a window 300 wide at x 600 on a display 800 wide moves to 492.
void keep_window_inside(const UiContext& ui) {
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const float margin = ui.px(kWindowMargin);
  // A window too large for the room keeps its top left corner in view, title bar and all.
  const ImVec2 pos(std::max(std::min(window->Pos.x, display.x - margin - window->Size.x), margin),
                   std::max(std::min(window->Pos.y, display.y - margin - window->Size.y), margin));
  if (pos.x != window->Pos.x || pos.y != window->Pos.y) ImGui::SetWindowPos(pos);
}

// A child window needs its size before its content is drawn, so this uses what end_fitted_region
// measured in the last frame; the first frame has 1 by 1 and the next one fits. The pushed ID
// stays until end_fitted_region pops it, so the two must be called as a pair.
void begin_fitted_region(const char* id, ImVec2 room) {
  ImGui::PushID(id);
  ImGuiStorage* storage = ImGui::GetStateStorage();
  const ImVec2 content(storage->GetFloat(ImGui::GetID("content width"), 1.0f),
                       storage->GetFloat(ImGui::GetID("content height"), 1.0f));
  ImVec2 size(content.x, std::min(content.y, room.y));
  // Content too high will scroll, and the bar takes its width from the inside. Content of 200 by
  // 500 in a room of 300 by 400, with a bar of 14, gets 214 by 400.
  if (content.y > room.y) size.x += ImGui::GetStyle().ScrollbarSize;
  size.x = std::max(std::min(size.x, room.x), 1.0f);
  // BeginChild reads a size of zero or less as "use the remaining space", hence the floor of 1.
  size.y = std::max(size.y, 1.0f);
  ImGui::BeginChild("##region", size);
}

void end_fitted_region() {
  // Measured while the child is still the current window. Scrolling shifts both cursor positions
  // alike, so their difference stays the content's full size.
  const ImGuiWindow* region = ImGui::GetCurrentWindow();
  const ImVec2 content(region->DC.CursorMaxPos.x - region->DC.CursorStartPos.x,
                       region->DC.CursorMaxPos.y - region->DC.CursorStartPos.y);
  ImGui::EndChild();
  // Fetched after EndChild, when the parent is current again: begin_fitted_region reads from the
  // parent's storage, under the same pushed ID.
  ImGuiStorage* storage = ImGui::GetStateStorage();
  storage->SetFloat(ImGui::GetID("content width"), content.x);
  storage->SetFloat(ImGui::GetID("content height"), content.y);
  ImGui::PopID();
}

namespace {

// The area two rectangles share. Both sides are tested because two negative ones, from rectangles
// apart in both directions, would multiply to a positive area.
float overlap(const ImRect& a, const ImRect& b) {
  const float width = std::min(a.Max.x, b.Max.x) - std::max(a.Min.x, b.Min.x);
  const float height = std::min(a.Max.y, b.Max.y) - std::max(a.Min.y, b.Min.y);
  return width > 0.0f && height > 0.0f ? width * height : 0.0f;
}

}  // namespace

// Tries four places, each pushed inside the display, and takes the one that covers least of avoid.
// With avoid from x 100 to 600, a display 1000 wide and a window 500 wide, the right place moves
// from 608 back to 492 and covers 108 across, the left one from -408 to 8 and covers 408.
ImVec2 place_beside(const ImRect& avoid, ImVec2 size, const UiContext& ui) {
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const float margin = ui.px(kWindowMargin);
  const auto inside = [&](float at, float extent, float room) {
    return std::max(std::min(at, room - margin - extent), margin);
  };
  // Right of the board first (over the record panel), then left, below and above; at the
  // side, level with the board's top.
  const ImVec2 candidates[] = {
      ImVec2(avoid.Max.x + margin, avoid.Min.y),
      ImVec2(avoid.Min.x - margin - size.x, avoid.Min.y),
      ImVec2(avoid.Min.x, avoid.Max.y + margin),
      ImVec2(avoid.Min.x, avoid.Min.y - margin - size.y),
  };
  ImVec2 best;
  float least = FLT_MAX;
  for (const ImVec2& candidate : candidates) {
    const ImVec2 at(inside(candidate.x, size.x, display.x), inside(candidate.y, size.y, display.y));
    const float covered = overlap(avoid, ImRect(at, ImVec2(at.x + size.x, at.y + size.y)));
    // Strictly less, so on a tie the earlier candidate wins.
    if (covered < least) {
      least = covered;
      best = at;
    }
  }
  return best;
}

// Asks about the current window, so it is called between its Begin and End. A waiting question or
// the open text edit keeps Escape from closing the windows that ask here.
bool escape_closes_window(const ViewerApp& app, const UiContext& ui) {
  if (question_waiting(app.questions) || app.text_edit.open) return false;
  if (!ImGui::IsWindowFocused(ImGuiFocusedFlags_RootAndChildWindows)) return false;
  // A field gives the key to its own editing, a drop-down closes by itself.
  if (ImGui::IsAnyItemActive() || ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId)) return false;
  return escape_pressed(ui);
}

bool begin_dialog_window(const char* title, UiContext& ui) {
  // Set in every frame, with the pivot at the window's middle, so it stays centred as its
  // automatic size changes. ImGui::End is due whatever this function returns.
  ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  fit_next_window(ui);
  constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_AlwaysAutoResize |
                                     ImGuiWindowFlags_NoSavedSettings;
  ImGui::SetNextWindowBgAlpha(1.0f);
  const bool visible = ImGui::Begin(title, nullptr, flags);
  // It sits over everything without taking the keyboard from the field the user is in.
  ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
  return visible;
}

// ImGui takes the ID from "###" onwards and shows only what precedes it. "Save###save_menu"
// therefore stays the same control when the language changes its words.
const char* labelled(std::string_view shown, std::string_view name, UiContext& ui) {
  std::string label(shown);
  label += "###";
  label += name;
  return ui.fonts.text(label);
}

void name_control(std::string_view name, UiContext& ui, std::string_view shown) {
  if (ui.control_rects != nullptr) {
    (*ui.control_rects)[std::string(name)] = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  }
  // Without words of its own, a control leaves any text stored earlier under its name untouched.
  if (ui.control_texts != nullptr && !shown.empty()) (*ui.control_texts)[std::string(name)] = shown;
}

bool named_button(const char* label, const char* name, UiContext& ui) {
  const bool clicked = ImGui::Button(labelled(label, name, ui));
  name_control(name, ui, label);
  return clicked;
}

void hover_text(const char* text, UiContext& ui) {
  // A button greyed out still says what it would do.
  if (!ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
  ImGui::BeginTooltip();
  // The caller may have another font pushed, as the toolbar does, and the tooltip would inherit
  // it.
  ImGui::PushFont(ui.fonts.font(ui.px(FontStack::kBaseSize)));
  ImGui::TextUnformatted(ui.fonts.text(text));
  ImGui::PopFont();
  ImGui::EndTooltip();
}

void heading(const char* text, UiContext& ui) {
  ImGui::PushFont(ui.fonts.font(ui.px(FontStack::kLabelSize)));
  ImGui::TextUnformatted(ui.fonts.text(text));
  ImGui::PopFont();
}

void hyperlink(const char* label, const std::string& url, UiContext& ui) {
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.40f, 0.65f, 1.00f, 1.00f));
  ImGui::TextUnformatted(ui.fonts.text(label));
  ImGui::PopStyleColor();
  name_control(label, ui);
  if (ImGui::IsItemHovered()) {
    ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    // The underline has the label's blue: 0.40, 0.65 and 1.00 of 255 are 102, 166 and 255.
    ImGui::GetWindowDrawList()->AddLine(ImVec2(min.x, max.y), max, IM_COL32(102, 166, 255, 255));
    ImGui::SetTooltip("%s", url.c_str());
  }
  if (ImGui::IsItemClicked(ImGuiMouseButton_Left)) ui.desktop.open_url(url);
}

// Either source is enough. The raw count also catches a press and release between two frames,
// which ImGui's key state can miss; false keeps ImGui from reporting repeats of a held key.
bool key_pressed(int raw_presses, ImGuiKey key) {
  return raw_presses > 0 || ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false);
}

bool enter_pressed(const UiContext& ui) {
  return key_pressed(ui.keys.enter_presses, ImGuiKey_Enter) || key_pressed(0, ImGuiKey_KeyPadEnter);
}

bool escape_pressed(const UiContext& ui) { return key_pressed(ui.keys.escape_presses, ImGuiKey_Escape); }

std::string unencodable_notice_words(const ViewerApp& app, const std::string& characters) {
  const Texts text{app.settings.ui_language};
  const std::string said =
      fill_text(text(Text::UnencodableNotice), "encoding", text(encoding_short_text(document_encoding(app))));
  // The characters go in last, so nothing in them can be taken for the encoding's placeholder.
  return fill_text(said.c_str(), "characters", characters);
}

// A width of 0 means up to the window's content edge, for the wrapped words and the buttons alike.
void notice_beside_field(const std::string& words, std::span<const Answer> choices, UiContext& ui, float width) {
  const float right = width > 0.0f ? ImGui::GetCursorPosX() + width : ImGui::GetWindowContentRegionMax().x;
  ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(176, 88, 0, 255));
  ImGui::PushTextWrapPos(width > 0.0f ? right : 0.0f);
  ImGui::TextUnformatted(ui.fonts.text(words));
  ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  const Answer* given = nullptr;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const char* label = labelled(choices[i].label, choices[i].name, ui);
    if (i > 0) {
      ImGui::SameLine();
      const float width = ImGui::CalcTextSize(label, nullptr, true).x + 2.0f * ImGui::GetStyle().FramePadding.x;
      // NewLine takes back the SameLine above. With right at 300, a button 90 wide at 220 would
      // end at 310, so it starts the next row.
      if (ImGui::GetCursorPosX() + width > right) ImGui::NewLine();
    }
    if (ImGui::Button(label) && given == nullptr) given = &choices[i];
    name_control(choices[i].name, ui, choices[i].label);
  }
  // Called after the loop, so the whole row is drawn and named before the answer changes anything.
  if (given != nullptr) given->give();
}

}  // namespace morvane
