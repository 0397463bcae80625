#pragma once

#include <QString>

// Helpers over the desktop that the application shell and the dialogs call:
// other running copies of the product, the application's activation, keeping
// a window above others, and screen queries. The desktop here has no Dock and
// no global menu bar: the helpers that only concern those do nothing, and the
// menu bar is 0 points high.
namespace mac {

// True when another copy of the product runs for this user, or any
// development build or legacy partner edition.
bool isApplicationAlreadyLaunched();

void showDockIconAndActivate();
void hideDockIcon();
void uglyCocoaFocusStealingHack();
void hideDockAndMenuBar();
void restorePresentationOptions();
// `window` is a widget's native window id.
void setAlwaysOnTop(unsigned long long window, bool on);

// Sizes in points. The main screen is the one with the focused window (the
// primary one when no window has focus); the primary screen is the first
// in the list. A missing screen gives zeros.
void getScreenCount(int& count);
void getScreenSize(int index, int& height, int& width);
void getMainScreenResolution(int& width, int& height);
void getMainScreenVisibleResolution(int& width, int& height);
void getPrimaryScreenResolution(int& width, int& height);
void mainScreenPixelSize(int& width, int& height);
void getMenuBarHeight(int& height);

} // namespace mac
