#include "ui/DocumentWindow.h"

// The interface has a signal: its meta-object code is generated here.
#include "moc_DocumentWindow.cpp"
