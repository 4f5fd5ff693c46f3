#pragma once

// The buttons and answers of a message box, with the values Windows gives them.
enum MessageBoxButtons { kMessageBoxOk = 0, kMessageBoxYesNo = 4 };

enum DialogResult { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };
