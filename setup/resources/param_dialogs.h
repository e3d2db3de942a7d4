// The templates of the parameter dialogs 100..105, one per entry kind. They share one frame:
// 172 x 104 units, the value controls left of a divider at x = 133 and the buttons OK,
// "Abbruch" and the send button 500 right of it, which the large layout cuts off.
#pragma once

#include <win/dialog_template.h>

#include <span>

namespace orvialst {

const win::DialogTemplate& channelDialogTemplate();
const win::DialogTemplate& tuningDialogTemplate();
const win::DialogTemplate& drumDialogTemplate();
const win::DialogTemplate& assignDialogTemplate();
const win::DialogTemplate& reverbDialogTemplate();
const win::DialogTemplate& chorusDialogTemplate();
void registerParamDialogs(win::HINSTANCE instance);

} // namespace orvialst
