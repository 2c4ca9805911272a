#pragma once
// Rules of the template editor that need no window.

// The highest random checkout after one spin step: the nearest value above
// (up) or below the current one that three darts can finish, kept within
// 20..170.
int NextCheckoutStep(int value, bool up);
