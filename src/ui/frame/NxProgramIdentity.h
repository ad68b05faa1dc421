#pragma once
// The program's identity on the desktop: its application and organisation names, the name of
// its desktop entry (which a Wayland desktop matches windows to) and its window icon, the
// program icon (resource 128), which every window without an icon of its own shows.

inline constexpr const char* kProgramName = "Zel Control";
inline constexpr const char* kOrganisationName = "Velkor";
// The desktop entry "zelcontrol.desktop" that the install puts under share/applications.
inline constexpr const char* kDesktopEntryName = "zelcontrol";

// Gives the running application the identity; called once the application object exists.
void NxSetProgramIdentity();
