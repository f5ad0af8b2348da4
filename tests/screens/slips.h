#pragma once
// screens: the receipt-printer form's documents and its preview window, written into out.
#include <QDir>

// True when every picture was written; a missing one is named on the error output.
bool ShowSlips(const QDir& out);
