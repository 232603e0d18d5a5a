// Shared geometry of the main window: where the settings pages and the display pages sit.
#pragma once

namespace layout {
inline constexpr int kMainWidth = 940;
inline constexpr int kMainHeight = 716;
// Settings pages (tabs) sit at top 119, left 8 inside the main panel.
inline constexpr int kTabTop = 119, kTabLeft = 8, kTabWidth = 272, kTabHeight = 520;
// Display pages sit at top 63, left 288.
inline constexpr int kDispTop = 63, kDispLeft = 288, kDispWidth = 644, kDispHeight = 642;
// Standard control sizes.
inline constexpr int kRowHeight = 24;  // numeric, ring, string
inline constexpr int kButtonHeight = 26;
}  // namespace layout
