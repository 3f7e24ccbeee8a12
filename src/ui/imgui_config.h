// Dear ImGui's compile-time options for this program; every file that includes imgui.h
// sees them through IMGUI_USER_CONFIG, so the library and its users agree on ImWchar.
#pragma once

// One ImWchar per code point: stored texts may hold characters beyond U+FFFF (emoji, CJK
// Extension B), which 16-bit characters would turn into U+FFFD on the first edit.
#define IMGUI_USE_WCHAR32

#define IMGUI_DISABLE_OBSOLETE_FUNCTIONS
