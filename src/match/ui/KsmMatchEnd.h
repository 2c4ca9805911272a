#pragma once
// How a scoring window ends its match on screen: the end-of-match statistics
// board, or the message when the board is not wanted or cannot be shown.

struct TMatchEndSource;

// The board of the window's figures; "GAME SHOT AND THE MATCH..." when no
// board is registered or the match's figures cannot be read.
void ShowMatchEndBoardOrMessage(const TMatchEndSource& source);
// The information box "GAME SHOT AND THE MATCH...".
void ShowMatchEndMessage();
