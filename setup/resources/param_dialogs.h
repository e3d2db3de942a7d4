// The templates of the parameter dialogs built so far: 100 "Kanal" and 103 "Abstimmen". They
// share one frame: 172 x 104 units, the value controls left of a divider at x = 133 and the
// buttons OK, "Abbruch" and the send button 500 right of it, which the large layout cuts off.
#pragma once

#include <win/dialog_template.h>

#include <span>

const win::DialogTemplate& channelDialogTemplate();
const win::DialogTemplate& tuningDialogTemplate();
void registerParamDialogs(win::HINSTANCE instance);
